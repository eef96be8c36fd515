/*
 * Both dialog calls log the request and its kind, then hand out the next queued answer, or an
 * empty string once the queue runs out.
 */
#include "scripted_file_dialogs.h"

QString ScriptedFileDialogs::openFile(QWidget*, const FileDialogRequest& request) {
    return answer(QStringLiteral("open"), request);
}

QString ScriptedFileDialogs::saveFile(QWidget*, const FileDialogRequest& request) {
    return answer(QStringLiteral("save"), request);
}

QString ScriptedFileDialogs::answer(const QString& kind, const FileDialogRequest& request) {
    requests.append(request);
    kinds.append(kind);
    return answers.isEmpty() ? QString() : answers.takeFirst();
}
