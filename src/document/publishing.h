#pragma once

#include <QRegularExpression>
#include <QString>
#include <QStringList>

class ZXFlashForm;

// The handler template text, read once at start-up; empty when the template could not be read.
inline QString handlerTemplateText;

// Reads php/vornform.php of the application folder into handlerTemplateText, every line ending
// with CR LF. Throws FormError when the template cannot be read; what was read stays.
void readHandlerTemplate();

// The characters a results file name may hold: no folder separator, no apostrophe (which would
// end the handler's quoted name) and no control character.
const QRegularExpression& resultsFileNamePattern();

// What the user chose beyond the form itself.
struct PublishOptions {
    // Also publish the browsers' Flash player, so the form runs where no player is installed.
    bool includeEmulator = false;
};

// The player's files in the application folder that a published form can be served with.
QStringList emulatorFiles();

// Writes the form's files into folder (ending with "/"): the movie copy, the handler, the
// description file, the page, the results file and copies of the pictures. Existing pictures are
// kept; the other files are replaced. Returns the files written. Throws FormError, before
// anything is written, for a results file name that is not a plain file name, and for a file
// that cannot be written or a movie, handler or player file that cannot be copied (the files of
// the earlier steps stay).
QStringList publish(ZXFlashForm& form, const QString& folder, const PublishOptions& options = {});

// The object/embed code that shows the movie; also offered to the user to paste elsewhere.
QString buildEmbedSnippet(ZXFlashForm& form);

// The files an upload sends, in order. When the results file leads the list, "-" follows it.
QStringList uploadList(const ZXFlashForm& form, const PublishOptions& options = {});
