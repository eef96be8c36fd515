#pragma once

#include "platform/file_dialogs.h"

#include <QList>
#include <QString>
#include <QStringList>

// Answers file dialogs from a queue and remembers what each one was asked. An empty answer, or
// none left, is a cancelled dialog.
class ScriptedFileDialogs : public FileDialogs {
public:
    QString openFile(QWidget* parent, const FileDialogRequest& request) override;
    QString saveFile(QWidget* parent, const FileDialogRequest& request) override;

    QStringList answers;
    QList<FileDialogRequest> requests;
    QStringList kinds; // "open" or "save", one for each request

private:
    QString answer(const QString& kind, const FileDialogRequest& request);
};
