#include "platform/widgets/message_box_prompts.h"

#include <QMessageBox>

bool MessageBoxPrompts::askYesNo(const QString& text) {
    return QMessageBox::question(parent_, caption_, text, QMessageBox::Yes | QMessageBox::No) ==
           QMessageBox::Yes;
}

Prompts::Answer MessageBoxPrompts::askYesNoCancel(const QString& text) {
    switch (QMessageBox::question(parent_, caption_, text,
                                  QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel)) {
    case QMessageBox::Yes:
        return Answer::Yes;
    case QMessageBox::No:
        return Answer::No;
    default:
        return Answer::Cancel;
    }
}

void MessageBoxPrompts::notify(const QString& text) {
    QMessageBox::information(parent_, caption_, text);
}
