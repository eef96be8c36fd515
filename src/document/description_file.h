#pragma once

#include <QByteArray>
#include <QString>

class ZXFlashForm;

// The form description file: the XML the movie reads and the designer reopens.

// The whole file text, lines ending with CR LF.
QString buildDescription(const ZXFlashForm& form);
// Writes folder + fileName lower-cased in one step: a failed write leaves the last good file and
// throws FormError.
void writeDescription(const ZXFlashForm& form, const QString& folder);

// Reads folder + fileName into a form just created. Returns false, after telling the user, when
// the file does not exist. Throws FormError when the file cannot be read; what was read before
// the fault stays in the form and the window is brought up to date all the same.
bool loadFromFile(ZXFlashForm& form, const QString& folder, const QString& fileName);

// The document part of reading: parses text and creates its settings and elements.
void readDescription(ZXFlashForm& form, const QByteArray& text);
