/*
 * Picks the window that a new dialog should belong to, preferring windows that stay above the
 * others. execAbove runs a dialog modally under a borrowed parent and then gives it back its own
 * parent.
 */
#include "platform/widgets/dialog_owner.h"

#include <QApplication>
#include <QDialog>

namespace {

bool staysOnTop(const QWidget* window) {
    return window && window->windowFlags().testFlag(Qt::WindowStaysOnTopHint);
}

} // namespace

QWidget* dialogOwner() {
    if (QWidget* modal = QApplication::activeModalWidget())
        return modal;
    QWidget* active = QApplication::activeWindow();
    if (staysOnTop(active))
        return active;
    // When several visible windows stay on top, the order of topLevelWidgets decides which one is
    // picked.
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (window->isVisible() && staysOnTop(window))
            return window;
    }
    return active;
}

int execAbove(QDialog& dialog, QWidget* owner) {
    QWidget* parent = dialog.parentWidget();
    const Qt::WindowFlags flags = dialog.windowFlags();
    // Passing the dialog's own flags keeps it a top-level dialog window; setParent without flags
    // would drop its window type.
    dialog.setParent(owner, flags);
    const int result = dialog.exec();
    // The parent is put back whatever exec returned.
    dialog.setParent(parent, flags);
    return result;
}
