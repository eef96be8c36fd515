/*
 * Helpers for file names and folders: cutting at dots, taking the name after the last separator,
 * adding a trailing separator, and deleting or finding files in a folder by pattern or by name in
 * any case.
 */
#include "core/file_helpers.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>

namespace {

QString withTrailing(const QString& text, QChar separator) {
    // An empty text gets no separator, and either kind of separator already at the end counts.
    if (text.isEmpty() || text.endsWith(u'/') || text.endsWith(u'\\'))
        return text;
    return text + separator;
}

} // namespace

QString DesktopFolder() {
    return WithTrailingSlash(QStandardPaths::writableLocation(QStandardPaths::DesktopLocation));
}

QString ReplaceChar(const QString& text, QChar from, QChar to) {
    return QString(text).replace(from, to);
}

QString RemoveChar(const QString& text, QChar c) {
    return QString(text).remove(c);
}

QString CutAtFirstDot(const QString& text) {
    const qsizetype dot = text.indexOf(u'.');
    return dot < 0 ? text : text.left(dot);
}

QString StemBeforeFirstDot(const QString& text) {
    const qsizetype dot = text.indexOf(u'.');
    // A dot at index 0 keeps the whole text: ".hidden" stays ".hidden", where CutAtFirstDot gives
    // "".
    return dot < 1 ? text : text.left(dot);
}

QString WithTrailingSlash(const QString& text) {
    return withTrailing(text, u'/');
}

QString WithTrailingBackslash(const QString& text) {
    return withTrailing(text, u'\\');
}

QString FileNamePart(const QString& path) {
    // Whichever separator comes last wins; with neither, -1 + 1 takes the whole path.
    const qsizetype cut = std::max(path.lastIndexOf(u'/'), path.lastIndexOf(u'\\'));
    return path.mid(cut + 1);
}

void DeleteMatchingFiles(const QString& folder, const QString& mask) {
    // "*.*" means every file, as it does on the desktops the mask comes from.
    const QString pattern = mask == QLatin1String("*.*") ? QStringLiteral("*") : mask;
    const QDir dir(folder);
    const QStringList names =
        dir.entryList({pattern}, QDir::Files | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    for (const QString& name : names)
        QFile::remove(folder + name);
}

QString FindIgnoringCase(const QString& folder, const QString& name) {
    const QDir dir(folder);
    // Only files are compared, and the first case-insensitive match in listing order is returned.
    for (const QString& entry : dir.entryList(QDir::Files | QDir::Hidden))
        if (entry.compare(name, Qt::CaseInsensitive) == 0)
            return dir.filePath(entry);
    return {};
}
