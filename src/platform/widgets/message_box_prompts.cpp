#include "platform/widgets/message_box_prompts.h"

#include <QApplication>
#include <QMessageBox>

bool MessageBoxPrompts::askYesNo(const QString& text) {
    return QMessageBox::question(parent_, QApplication::applicationDisplayName(), text,
                                 QMessageBox::Yes | QMessageBox::No) == QMessageBox::Yes;
}

void MessageBoxPrompts::notify(const QString& text) {
    QMessageBox::information(parent_, QApplication::applicationDisplayName(), text);
}
