#include "test_support.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QSize>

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

void RecordingHost::showCoordinates(int left, int top) {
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
        if (it.fileInfo().isDir())
            tree.insert(relative + u'/', {});
        else
            tree.insert(relative, file.open(QIODevice::ReadOnly) ? file.readAll() : "<unreadable>");
    }
    return tree;
}

bool writeFileBytes(const QString& path, const QByteArray& content) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(content) == content.size();
}

QByteArray readFileBytes(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}
