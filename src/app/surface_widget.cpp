/*
 * Draws the open form and turns mouse and key input into edits of it: selecting, dragging and
 * resizing elements, resizing or moving the form, and rubber-band selection on the empty surface.
 * mousePressEvent picks a Gesture from what lies under the pointer, and mouseMoveEvent carries it
 * out step by step. finishGesture commits it when the button is released, and cancelGesture puts a
 * half-done drag or resize back when the buttons turn out to be up or a context menu opens. The
 * pressed element is kept as a handle and looked up again on each use, so a gesture ends without
 * effect if the element has gone. While moving, elements change through moveTo and restoreBounds;
 * the change is committed once, at release.
 */
#include "app/surface_widget.h"

#include "document/flash_form.h"
#include "elements/bk_image.h"

#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

namespace {

// Resizing stops here, so an element keeps a client area to be selected and dragged by.
constexpr int kMinimumElementSize = 12;

// The pixels a band's outline covers.
QRegion bandOutline(const QRect& band) {
    // Worked example: a 10 by 10 band at (0, 0) becomes a 12 by 12 rectangle at (-1, -1) minus an
    // 8 by 8 one at (1, 1). That leaves a ring two pixels thick. A band 2 pixels or less across
    // has no inside to remove, so the whole grown rectangle is returned.
    QRegion outline(band.adjusted(-1, -1, 1, 1));
    return band.width() > 2 && band.height() > 2 ? outline - band.adjusted(1, 1, -1, -1) : outline;
}

} // namespace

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
    // Reached only for a value outside the enum's named zones.
    Q_UNREACHABLE();
}

// Worked example: start (10, 10, 50, 30), zone Left, delta x +45, minimum 12. left becomes min(55,
// 60 - 12) = 48, so the width stops at 12. With a start width of 8, minWidth is 8 and that side
// cannot move inward at all.
QRect resizedBounds(const QRect& start, HitZone zone, QPoint delta, int minimum) {
    // A side already nearer than the minimum stays where it is rather than jumping away.
    const int minWidth = std::min(minimum, start.width());
    const int minHeight = std::min(minimum, start.height());
    int left = start.left(), top = start.top();
    // right and bottom are exclusive edges (left + width), not QRect::right(), which is one less;
    // this makes the final width right - left exact.
    int right = start.left() + start.width(), bottom = start.top() + start.height();
    const bool movesLeft =
        zone == HitZone::Left || zone == HitZone::TopLeft || zone == HitZone::BottomLeft;
    const bool movesRight =
        zone == HitZone::Right || zone == HitZone::TopRight || zone == HitZone::BottomRight;
    const bool movesTop =
        zone == HitZone::Top || zone == HitZone::TopLeft || zone == HitZone::TopRight;
    const bool movesBottom =
        zone == HitZone::Bottom || zone == HitZone::BottomLeft || zone == HitZone::BottomRight;
    // Corner zones set two of these flags, so both of their sides move in the same call.
    if (movesLeft)
        left = std::min(left + delta.x(), right - minWidth);
    if (movesRight)
        right = std::max(right + delta.x(), left + minWidth);
    if (movesTop)
        top = std::min(top + delta.y(), bottom - minHeight);
    if (movesBottom)
        bottom = std::max(bottom + delta.y(), top + minHeight);
    return QRect(left, top, right - left, bottom - top);
}

FormSurface::FormSurface(ZXFlashForm& form, QWidget* parent) : QWidget(parent), form_(form) {
    // Mouse tracking delivers moves with no button held, which is how Gesture::None keeps the
    // cursor matched to the zone under the pointer.
    setMouseTracking(true);
    setFocusPolicy(Qt::ClickFocus);
    // paintSurface is expected to cover every exposed rectangle, so Qt skips clearing the
    // background first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    syncSize();
}

void FormSurface::syncSize() {
    // A form of zero or negative size still gets a 1 by 1 surface.
    resize(std::max(form_.width, 1), std::max(form_.height, 1));
}

void FormSurface::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    for (const QRect& exposed : event->region())
        form_.paintSurface(painter, exposed);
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
        // HitTest takes the point relative to the element's top-left corner.
        setCursor(cursorForZone(element->HitTest(point - element->bounds().topLeft())));
        return;
    }
    setCursor(cursorForZone(form_.borderHitTest(point)));
}

ZXFormBaseComponent* FormSurface::pressedElement() const {
    return pressedHandle_ ? form_.findByHandle(pressedHandle_) : nullptr;
}

void FormSurface::mousePressEvent(QMouseEvent* event) {
    const QPoint point = event->position().toPoint();
    pressPoint_ = point;
    globalPressPoint_ = event->globalPosition().toPoint();
    // The Control key is read at press time and later handed to finishMove, whatever is held at
    // release.
    ctrlAtStart_ = event->modifiers().testFlag(Qt::ControlModifier);
    ZXFormBaseComponent* pressed = elementAt(point);
    // A handle of 0 means nothing was pressed; pressedElement relies on that.
    pressedHandle_ = pressed ? pressed->handle() : 0;
    if (pressed) {
        // Only the client area selects; the edges resize whatever is selected.
        zone_ = pressed->HitTest(point - pressed->bounds().topLeft());
        startBounds_ = pressed->bounds();
        // Any button other than the left one arms no gesture, even on an element.
        gesture_ = event->button() != Qt::LeftButton ? Gesture::None
                   : zone_ == HitZone::Client        ? Gesture::ElementPressed
                                                     : Gesture::ResizeElement;
        return;
    }
    zone_ = form_.borderHitTest(point);
    // Dragging a border zone resizes the form only with the left button. Any other press, on the
    // border or inside it, starts a band through pressSurface.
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
    // The buttons were released where this widget did not see it, so the gesture is undone before
    // the move is handled.
    if (gesture_ != Gesture::None && event->buttons() == Qt::NoButton)
        cancelGesture();
    const bool moveKey = event->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier);
    switch (gesture_) {
    case Gesture::None:
        updateCursor(point);
        break;
    case Gesture::ElementPressed:
    case Gesture::DragElement:
    case Gesture::ResizeElement:
        if (ZXFormBaseComponent* pressed = pressedElement()) {
            if (gesture_ == Gesture::ResizeElement)
                resizeElement(*pressed, point);
            else
                dragElement(*pressed, point, event->modifiers());
        } else {
            cancelGesture();
        }
        break;
    case Gesture::ResizeForm:
        // Screen coordinates are used, so the delta does not depend on where the surface sits
        // while it changes size.
        resizeForm(event->globalPosition().toPoint());
        break;
    case Gesture::Band:
    case Gesture::MoveForm:
        if (moveKey || gesture_ == Gesture::MoveForm) {
            if (gesture_ == Gesture::Band) {
                // The form follows the pointer from here on; the band it began is dropped.
                form_.cancelBand();
                update(form_.band().adjusted(-1, -1, 1, 1));
                gesture_ = Gesture::MoveForm;
            }
            // The widget itself moves, so the press point stays under the pointer. For example,
            // pressing at (5, 5) and moving to (8, 5) asks for a move of 3 pixels to the right,
            // after which the same pointer is at (5, 5) again.
            emit formMoved(pos() + point - pressPoint_);
            return;
        }
        moveBand(point);
        break;
    }
}

// Repaints only the outlines of the band before and after: a band over a large form would
// otherwise repaint everything it covers at every step.
void FormSurface::moveBand(QPoint point) {
    QRegion outlines = bandOutline(form_.band());
    form_.dragOnSurface(point);
    outlines += bandOutline(form_.band());
    update(outlines);
}

void FormSurface::dragElement(ZXFormBaseComponent& pressed, QPoint point,
                              Qt::KeyboardModifiers modifiers) {
    const bool image = pressed.kind() == ElementKind::Image;
    // The first move after pressing an element selects it and turns the press into a drag.
    if (gesture_ == Gesture::ElementPressed) {
        // Pictures move only with the plain left button.
        if (image && modifiers != Qt::NoModifier)
            return;
        pressed.Select();
        update();
        gesture_ = Gesture::DragElement;
    }
    const QRect before = pressed.bounds();
    // The position is worked out from the start bounds and the total pointer movement, not from
    // the last step, so rounding never builds up.
    const QPoint to = startBounds_.topLeft() + point - pressPoint_;
    pressed.moveTo(to.x(), to.y());
    // The old and new bounds are repainted one pixel wider so that the outlines drawn just outside
    // them are covered too.
    update(before.united(pressed.bounds()).adjusted(-1, -1, 1, 1));
}

void FormSurface::resizeElement(ZXFormBaseComponent& pressed, QPoint point) {
    // Shown as it goes without recording; the resize is recorded once when the button is let go.
    const QRect before = pressed.bounds();
    const QRect r = resizedBounds(startBounds_, zone_, point - pressPoint_, kMinimumElementSize);
    pressed.restoreBounds(r.left(), r.top(), r.width(), r.height());
    update(before.united(pressed.bounds()).adjusted(-1, -1, 1, 1));
}

void FormSurface::resizeForm(QPoint globalPoint) {
    const QRect r = resizedBounds(startBounds_, zone_, globalPoint - globalPressPoint_, 1);
    form_.width = r.width();
    form_.height = r.height();
    syncSize();
    update();
    emit formResized();
}

void FormSurface::mouseReleaseEvent(QMouseEvent* event) {
    finishGesture(event->position().toPoint(), event->button());
    updateCursor(event->position().toPoint());
}

void FormSurface::finishGesture(QPoint point, Qt::MouseButton button) {
    // The gesture is reset before anything runs, so any call made from here sees Gesture::None.
    const Gesture gesture = std::exchange(gesture_, Gesture::None);
    ZXFormBaseComponent* pressed = pressedElement();
    pressedHandle_ = 0;
    switch (gesture) {
    case Gesture::ElementPressed:
        // A press on the client area with no movement just selects the element.
        if (pressed)
            pressed->Select();
        break;
    case Gesture::DragElement:
        // Pictures move without snapping or undo; they are painted behind the rest anyway.
        if (pressed && pressed->kind() != ElementKind::Image)
            pressed->finishMove(startBounds_.topLeft(), ctrlAtStart_);
        break;
    case Gesture::ResizeElement:
        if (pressed) {
            const QRect end = pressed->bounds();
            // The start bounds are put back first, so setBounds sees the whole resize from start
            // to end as one change.
            pressed->restoreBounds(startBounds_.left(), startBounds_.top(), startBounds_.width(),
                                   startBounds_.height());
            pressed->setBounds(end.left(), end.top(), end.width(), end.height());
            form_.setModified(true);
        }
        break;
    case Gesture::Band:
        // Only a left-button release inside the surface counts as a click. releaseSurface runs in
        // every case to end the band.
        if (button == Qt::LeftButton && rect().contains(point))
            form_.clickSurface();
        form_.releaseSurface();
        break;
    case Gesture::ResizeForm:
    // Form resizes and moves were already applied and announced on each move, so there is nothing
    // to commit.
    case Gesture::MoveForm:
    case Gesture::None:
        break;
    }
    update();
}

void FormSurface::cancelGesture() {
    const Gesture gesture = std::exchange(gesture_, Gesture::None);
    ZXFormBaseComponent* pressed = pressedElement();
    // A press with no movement yet changed nothing, so only drags and resizes are put back.
    if (pressed && (gesture == Gesture::ResizeElement || gesture == Gesture::DragElement)) {
        const QRect shown = pressed->bounds();
        pressed->restoreBounds(startBounds_.left(), startBounds_.top(), startBounds_.width(),
                               startBounds_.height());
        update(shown.united(startBounds_).adjusted(-1, -1, 1, 1));
    }
    pressedHandle_ = 0;
    // A band still being dragged is repainted over its old area and dropped.
    if (form_.bandDragging()) {
        update(form_.band().adjusted(-1, -1, 1, 1));
        form_.cancelBand();
    }
}

void FormSurface::keyPressEvent(QKeyEvent* event) {
    // Without a current element every key goes to QWidget's default handling.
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
    // Deleting or nudging can change any part of the form, so the whole surface is repainted.
    update();
}

void FormSurface::contextMenuEvent(QContextMenuEvent* event) {
    // The menu takes the mouse: this surface would never see the button go up.
    cancelGesture();
    emit contextMenuWanted(event->globalPos());
}
