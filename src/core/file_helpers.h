#pragma once

#include <QString>

// The user's desktop folder with a trailing separator, or empty when the desktop is unknown.
QString DesktopFolder();

QString ReplaceChar(const QString& text, QChar from, QChar to);
QString RemoveChar(const QString& text, QChar c);

// "my.form.html" gives "my"; a text that starts with "." gives "".
QString CutAtFirstDot(const QString& text);
// As CutAtFirstDot, but a text that starts with "." stays whole.
QString StemBeforeFirstDot(const QString& text);

QString WithTrailingSlash(const QString& text);
QString WithTrailingBackslash(const QString& text);

// The part after the last "/" or "\": stored picture names never reach outside their folder.
QString FileNamePart(const QString& path);

// The path of the file in folder whose name equals name in any letter case, or empty. Some of the
// installation's names are spelt in more than one way.
QString FindIgnoringCase(const QString& folder, const QString& name);

// Deletes the plain files of folder that match mask; sub-folders and undeletable files stay.
void DeleteMatchingFiles(const QString& folder, const QString& mask);
