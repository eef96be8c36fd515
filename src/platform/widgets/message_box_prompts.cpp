/*
 * Answers each Prompts call with Qt's standard message box or input box, captioned with caption_
 * and owned by the window that owner() picks.
 */
#include "platform/widgets/message_box_prompts.h"

#include "platform/widgets/dialog_owner.h"

#include <QInputDialog>
#include <QMessageBox>

QWidget* MessageBoxPrompts::owner() const {
    QWidget* owner = dialogOwner();
    // parent_ is used only when no window exists at all; it may be null, which gives an unowned
    // box.
    return owner ? owner : parent_;
}

bool MessageBoxPrompts::askYesNo(const QString& text) {
    return QMessageBox::question(owner(), caption_, text, QMessageBox::Yes | QMessageBox::No) ==
           QMessageBox::Yes;
}

Prompts::Answer MessageBoxPrompts::askYesNoCancel(const QString& text) {
    switch (QMessageBox::question(owner(), caption_, text,
                                  QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel)) {
    case QMessageBox::Yes:
        return Answer::Yes;
    case QMessageBox::No:
        return Answer::No;
    // Cancel, and closing the box with Escape or its close button, count as Cancel.
    default:
        return Answer::Cancel;
    }
}

void MessageBoxPrompts::notify(const QString& text) {
    QMessageBox::information(owner(), caption_, text);
}

std::optional<QString> MessageBoxPrompts::askPassword(const QString& text) {
    bool ok = false;
    const QString password =
        QInputDialog::getText(owner(), caption_, text, QLineEdit::Password, {}, &ok);
    // ok is false only when the dialog was called off; an empty password that was accepted is
    // still returned.
    if (!ok)
        return std::nullopt;
    return password;
}
