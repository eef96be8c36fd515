/*
 * Small file helpers, plus Prompts and DocumentHost implementations that answer from queues and
 * count or keep every call, so a test can drive a form and then check what it asked and showed.
 */
#include "test_support.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QSize>

QByteArray fileBytes(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

bool saveFileBytes(const QString& path, const QByteArray& bytes) {
    // The parent folder is made first; an unopenable file or a short write both count as failure.
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

bool ScriptedPrompts::askYesNo(const QString& text) {
    asked.append(text);
    return answers.isEmpty() ? false : answers.takeFirst();
}

Prompts::Answer ScriptedPrompts::askYesNoCancel(const QString& text) {
    asked.append(text);
    return choices.isEmpty() ? Answer::No : choices.takeFirst();
}

void ScriptedPrompts::notify(const QString& text) {
    notices.append(text);
}

std::optional<QString> ScriptedPrompts::askPassword(const QString& text) {
    passwordQuestions.append(text);
    return passwords.isEmpty() ? std::nullopt : passwords.takeFirst();
}

void RecordingHost::showCoordinates(int left, int top) {
    // Stored as the status bar text: left 10 and top 20 give "Left = 10|Top = 20".
    coordinates = QStringLiteral("Left = %1|Top = %2").arg(left).arg(top);
}

bool RecordingHost::save() {
    ++saves;
    return saveSucceeds;
}

QMap<QString, QByteArray> treeBelow(const QString& root) {
    QMap<QString, QByteArray> tree;
    QDirIterator it(root, QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const QString relative = QDir(root).relativeFilePath(path);
        QFile file(path);
        // Folders get a trailing '/' and no bytes, so an empty folder still appears in the map; a
        // file that can't be opened is recorded as "<unreadable>" rather than skipped.
        if (it.fileInfo().isDir())
            tree.insert(relative + u'/', {});
        else
            tree.insert(relative, file.open(QIODevice::ReadOnly) ? file.readAll() : "<unreadable>");
    }
    return tree;
}
