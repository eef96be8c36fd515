#include "app/surface_widget.h"

#include "document/flash_form.h"
#include "elements/bk_image.h"

#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

Qt::CursorShape cursorForZone(HitZone zone) {
    switch (zone) {
    case HitZone::Left:
    case HitZone::Right:
        return Qt::SizeHorCursor;
    case HitZone::Top:
    case HitZone::Bottom:
        return Qt::SizeVerCursor;
    case HitZone::TopLeft:
    case HitZone::BottomRight:
        return Qt::SizeFDiagCursor;
    case HitZone::TopRight:
    case HitZone::BottomLeft:
        return Qt::SizeBDiagCursor;
    case HitZone::Client:
        return Qt::ArrowCursor;
    }
    Q_UNREACHABLE();
}

QRect resizedBounds(const QRect& start, HitZone zone, QPoint delta) {
    int left = start.left(), top = start.top();
    int right = start.left() + start.width(), bottom = start.top() + start.height();
    const bool movesLeft =
        zone == HitZone::Left || zone == HitZone::TopLeft || zone == HitZone::BottomLeft;
    const bool movesRight =
        zone == HitZone::Right || zone == HitZone::TopRight || zone == HitZone::BottomRight;
    const bool movesTop =
        zone == HitZone::Top || zone == HitZone::TopLeft || zone == HitZone::TopRight;
    const bool movesBottom =
        zone == HitZone::Bottom || zone == HitZone::BottomLeft || zone == HitZone::BottomRight;
    if (movesLeft)
        left = std::min(left + delta.x(), right);
    if (movesRight)
        right = std::max(right + delta.x(), left);
    if (movesTop)
        top = std::min(top + delta.y(), bottom);
    if (movesBottom)
        bottom = std::max(bottom + delta.y(), top);
    return QRect(left, top, right - left, bottom - top);
}

FormSurface::FormSurface(ZXFlashForm& form, QWidget* parent) : QWidget(parent), form_(form) {
    setMouseTracking(true);
    setFocusPolicy(Qt::ClickFocus);
    setAttribute(Qt::WA_OpaquePaintEvent);
    syncSize();
}

void FormSurface::syncSize() {
    resize(std::max(form_.width, 1), std::max(form_.height, 1));
}

void FormSurface::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    form_.paintSurface(painter, event->rect());
}

ZXFormBaseComponent* FormSurface::elementAt(QPoint point) const {
    // Other elements lie above the pictures, later ones above earlier ones.
    const auto& elements = form_.elements();
    for (const bool pictures : {false, true})
        for (auto it = elements.rbegin(); it != elements.rend(); ++it)
            if (((*it)->kind() == ElementKind::Image) == pictures &&
                (*it)->bounds().contains(point))
                return it->get();
    return nullptr;
}

void FormSurface::updateCursor(QPoint point) {
    if (ZXFormBaseComponent* element = elementAt(point)) {
        setCursor(cursorForZone(element->HitTest(point - element->bounds().topLeft())));
        return;
    }
    setCursor(cursorForZone(form_.borderHitTest(point)));
}

void FormSurface::mousePressEvent(QMouseEvent* event) {
    const QPoint point = event->position().toPoint();
    pressPoint_ = point;
    globalPressPoint_ = event->globalPosition().toPoint();
    ctrlAtStart_ = event->modifiers().testFlag(Qt::ControlModifier);
    pressed_ = elementAt(point);
    if (pressed_) {
        zone_ = pressed_->HitTest(point - pressed_->bounds().topLeft());
        startBounds_ = pressed_->bounds();
        gesture_ = event->button() != Qt::LeftButton ? Gesture::None
                   : zone_ == HitZone::Client        ? Gesture::ElementPressed
                                                     : Gesture::ResizeElement;
        if (gesture_ == Gesture::ResizeElement)
            pressed_->Select();
        update();
        return;
    }
    zone_ = form_.borderHitTest(point);
    if (event->button() == Qt::LeftButton && zone_ != HitZone::Client) {
        startBounds_ = QRect(0, 0, form_.width, form_.height);
        gesture_ = Gesture::ResizeForm;
        return;
    }
    form_.pressSurface(point);
    gesture_ = Gesture::Band;
}

void FormSurface::mouseMoveEvent(QMouseEvent* event) {
    const QPoint point = event->position().toPoint();
    const bool moveKey = event->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier);
    switch (gesture_) {
    case Gesture::None:
        updateCursor(point);
        break;
    case Gesture::ElementPressed:
    case Gesture::DragElement:
        dragElement(point, event->modifiers());
        break;
    case Gesture::ResizeElement:
        resizeElement(point);
        break;
    case Gesture::ResizeForm:
        resizeForm(event->globalPosition().toPoint());
        break;
    case Gesture::Band:
    case Gesture::MoveForm:
        if (moveKey || gesture_ == Gesture::MoveForm) {
            gesture_ = Gesture::MoveForm;
            emit formMoved(pos() + point - pressPoint_);
            return;
        }
        form_.dragOnSurface(point);
        update();
        break;
    }
}

void FormSurface::dragElement(QPoint point, Qt::KeyboardModifiers modifiers) {
    const bool image = pressed_->kind() == ElementKind::Image;
    if (gesture_ == Gesture::ElementPressed) {
        // Pictures move only with the plain left button.
        if (image && modifiers != Qt::NoModifier)
            return;
        pressed_->Select();
        gesture_ = Gesture::DragElement;
    }
    const QRect before = pressed_->bounds();
    const QPoint to = startBounds_.topLeft() + point - pressPoint_;
    pressed_->moveTo(to.x(), to.y());
    update(before.united(pressed_->bounds()).adjusted(-1, -1, 1, 1));
}

void FormSurface::resizeElement(QPoint point) {
    // Shown as it goes without recording; the resize is recorded once when the button is let go.
    const QRect before = pressed_->bounds();
    const QRect r = resizedBounds(startBounds_, zone_, point - pressPoint_);
    pressed_->restoreBounds(r.left(), r.top(), r.width(), r.height());
    update(before.united(pressed_->bounds()).adjusted(-1, -1, 1, 1));
}

void FormSurface::resizeForm(QPoint globalPoint) {
    const QRect r = resizedBounds(startBounds_, zone_, globalPoint - globalPressPoint_);
    form_.width = std::max(r.width(), 1);
    form_.height = std::max(r.height(), 1);
    syncSize();
    update();
    emit formResized();
}

void FormSurface::mouseReleaseEvent(QMouseEvent* event) {
    finishGesture(event->position().toPoint(), event->button());
    updateCursor(event->position().toPoint());
}

void FormSurface::finishGesture(QPoint point, Qt::MouseButton button) {
    const Gesture gesture = std::exchange(gesture_, Gesture::None);
    switch (gesture) {
    case Gesture::ElementPressed:
        pressed_->Select();
        break;
    case Gesture::DragElement:
        // Pictures move without snapping or undo; they are painted behind the rest anyway.
        if (pressed_->kind() != ElementKind::Image)
            pressed_->finishMove(startBounds_.topLeft(), ctrlAtStart_);
        break;
    case Gesture::ResizeElement: {
        const QRect end = pressed_->bounds();
        pressed_->restoreBounds(startBounds_.left(), startBounds_.top(), startBounds_.width(),
                                startBounds_.height());
        pressed_->setBounds(end.left(), end.top(), end.width(), end.height());
        form_.setModified(true);
        break;
    }
    case Gesture::Band:
        if (button == Qt::LeftButton && rect().contains(point))
            form_.clickSurface();
        form_.releaseSurface();
        break;
    case Gesture::ResizeForm:
    case Gesture::MoveForm:
    case Gesture::None:
        break;
    }
    pressed_ = nullptr;
    update();
}

void FormSurface::keyPressEvent(QKeyEvent* event) {
    if (!form_.currentElement()) {
        QWidget::keyPressEvent(event);
        return;
    }
    switch (event->key()) {
    case Qt::Key_Delete:
        form_.deleteSelected();
        break;
    case Qt::Key_Left:
        form_.nudgeSelected(-1, 0);
        break;
    case Qt::Key_Right:
        form_.nudgeSelected(1, 0);
        break;
    case Qt::Key_Up:
        form_.nudgeSelected(0, -1);
        break;
    case Qt::Key_Down:
        form_.nudgeSelected(0, 1);
        break;
    default:
        QWidget::keyPressEvent(event);
        return;
    }
    update();
}

void FormSurface::contextMenuEvent(QContextMenuEvent* event) {
    emit contextMenuWanted(event->globalPos());
}
