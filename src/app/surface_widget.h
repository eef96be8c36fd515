#pragma once

#include "elements/base_component.h"

#include <QPointer>
#include <QWidget>

class ZXFlashForm;

// Shows the open form and turns the mouse and keys into document operations: selecting,
// dragging with snapping, resizing elements from their edges, resizing the form by its border
// band, moving the form with Shift or Ctrl held, and the band selection.
class FormSurface : public QWidget {
    Q_OBJECT

public:
    FormSurface(ZXFlashForm& form, QWidget* parent);

    ZXFlashForm& form() const { return form_; }
    // The size of the widget follows the form's.
    void syncSize();

signals:
    // The form's width or height changed by a drag of its border band.
    void formResized();
    // The user dragged the whole form to another place with Shift or Ctrl held.
    void formMoved(QPoint topLeft);
    void contextMenuWanted(QPoint globalPosition);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    enum class Gesture {
        None,
        ElementPressed,
        DragElement,
        ResizeElement,
        ResizeForm,
        MoveForm,
        Band
    };

    // The element drawn on top at point, if any.
    ZXFormBaseComponent* elementAt(QPoint point) const;
    void updateCursor(QPoint point);
    void moveBand(QPoint point);
    void dragElement(ZXFormBaseComponent& pressed, QPoint point, Qt::KeyboardModifiers modifiers);
    void resizeElement(ZXFormBaseComponent& pressed, QPoint point);
    void resizeForm(QPoint globalPoint);
    void finishGesture(QPoint point, Qt::MouseButton button);
    // Ends the gesture without its effect: the button went up where the surface did not see it
    // (a menu or a message took the mouse), or the pressed element is gone.
    void cancelGesture();
    // The element the gesture began on, looked up again: a key may have deleted it since.
    ZXFormBaseComponent* pressedElement() const;

    ZXFlashForm& form_;
    Gesture gesture_ = Gesture::None;
    quint32 pressedHandle_ = 0;
    HitZone zone_ = HitZone::Client;
    QPoint pressPoint_;
    QPoint globalPressPoint_; // the form's own drags move the widget under the pointer
    QRect startBounds_;
    bool ctrlAtStart_ = false;
};

Qt::CursorShape cursorForZone(HitZone zone);
// The bounds after dragging the given side or corner by delta; sizes never go below minimum.
QRect resizedBounds(const QRect& start, HitZone zone, QPoint delta, int minimum);
