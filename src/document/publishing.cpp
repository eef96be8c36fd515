/*
 * Writes a published form into an output folder and lists the same files for uploads and for
 * pasted embed code. publish runs a Publisher, which derives the output names and checks the form
 * and results file names before writing, then replaces the movie, handler, description, page,
 * results file and runtime files, while picture copies keep existing files; each file written is
 * recorded for the returned list. The handler gets the results file name only from
 * handlerTemplateText, which readHandlerTemplate fills; when it is empty the handler is a plain
 * template copy.
 */
#include "document/publishing.h"

#include "core/attributes.h"
#include "core/file_writing.h"
#include "core/form_error.h"
#include "document/description_file.h"
#include "document/flash_form.h"
#include "document/form_pictures.h"
#include "document/player_addresses.h"
#include "platform/app_folders.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>
#include <QUrl>

namespace {

// Every text file publishing writes ends its lines with CR LF, the handler template included.
const QLatin1String kLineEnd("\r\n");

// The results file is written beside the form and uploaded first: a name with a folder part
// would reach outside the output folder, and one with an apostrophe would end the handler's
// quoted name early, so that no submission would work.
void checkResultsFileName(const FormSettings& settings) {
    if (!settings.savesResultsFile())
        return;
    const QString& name = settings.resultsFileName;
    // The pattern accepts "." and "..", which name folders, so they are refused here separately.
    if (!resultsFileNamePattern().match(name).hasMatch() || name == u"." || name == u"..")
        throw FormError(QStringLiteral("The results file name \"%1\" must be a plain file name "
                                       "without a folder or an apostrophe. Change it in the form "
                                       "settings.")
                            .arg(name));
}

// A percent sign, "#" and "?" change what a web address means, a backslash becomes a slash and a
// colon makes the name before it a scheme once the players decode the name, however the page
// encodes them; the movie and the handler would look for another file.
void checkFormFileName(const QString& name) {
    for (const QChar c : name)
        if (c.category() == QChar::Other_Control || QStringView(u"#?%\\:").contains(c))
            throw FormError(QStringLiteral("Web servers cannot serve a form whose file name holds "
                                           "#, ?, %, \\, : or control characters. Save the form "
                                           "under another name than \"%1\".")
                                .arg(name));
}

// A file name as a relative web address, which also keeps it plain inside an attribute: the
// page stays ASCII, true to the charset it declares, and "&" cannot split the FlashVars.
QString addressOf(const QString& name) {
    // Every byte of the UTF-8 form except letters, digits and -._~ is escaped, e.g. "My Form.xml"
    // becomes "My%20Form.xml", so the Latin-1 conversion only ever sees ASCII.
    return QString::fromLatin1(QUrl::toPercentEncoding(name));
}

class Publisher {
public:
    Publisher(ZXFlashForm& form, const QString& folder, const PublishOptions& options)
        : form_(form), folder_(folder), options_(options) {}

    QStringList run() {
        // The output names must be derived first: every check and write below uses them.
        form_.deriveOutputNames();
        checkFormFileName(form_.fileName);
        checkResultsFileName(form_.settings);
        replaceByCopy(appFolders().dataPath(QStringLiteral("vornform.swf")), form_.movieName);
        writeHandler();
        writeDescription(form_, folder_);
        written_ << folder_ + form_.fileName.toLower();
        writeText(form_.htmlName, htmlPage());
        if (form_.settings.savesResultsFile())
            writeText(form_.settings.resultsFileName, QString(kLineEnd));
        copyPictures();
        // Runtime files keep their own file names, matching the bare names the page's script line
        // loads.
        for (const QString& file : runtimeFiles(options_.runtime))
            replaceByCopy(file, QFileInfo(file).fileName());
        return written_;
    }

private:
    void writeText(const QString& name, const QString& text) {
        saveFileAtomically(folder_ + name, text.toUtf8());
        written_ << folder_ + name;
    }

    // Copies never overwrite: an existing target stays as it is.
    void copy(const QString& source, const QString& name) {
        // QFile::copy fails when the target exists, so only new copies are recorded, and a copy
        // that fails stops nothing.
        if (QFile::copy(source, folder_ + name))
            written_ << folder_ + name;
    }

    // The form cannot work without these copies: one that fails stops publishing.
    void replaceByCopy(const QString& source, const QString& name) {
        const QString target = folder_ + name;
        // The old file is removed first because QFile::copy will not overwrite; the removal's
        // result is not checked, so a target that cannot be removed shows up as the copy's error.
        QFile::remove(target);
        QFile file(source);
        if (!file.copy(target))
            throw FormError(QStringLiteral("Could not copy %1 to %2: %3")
                                .arg(QDir::toNativeSeparators(source),
                                     QDir::toNativeSeparators(target), file.errorString()));
        written_ << target;
    }

    void writeHandler() {
        const FormSettings& s = form_.settings;
        // Without the template text, or without a results file to name, the handler is a plain
        // copy of the template file the form names, written under the handler's address s.url.
        if (handlerTemplateText.isEmpty() || !s.savesResultsFile()) {
            replaceByCopy(appFolders().dataPath(QStringLiteral("php/") + form_.handlerTemplateName),
                          s.url);
            return;
        }
        // The pattern takes a whitespace character, "=", another whitespace character and
        // '[FILENAME] in any case; e.g. "$f = '[FILENAME]';" with results file res.txt becomes "$f
        // = 'res.txt';", and a tab around the "=" turns into a space because the whole match is
        // replaced.
        static const QRegularExpression placeholder(QStringLiteral(R"(\s=\s'\[FILENAME\])"),
                                                    QRegularExpression::CaseInsensitiveOption);
        QString handler;
        qsizetype copied = 0;
        for (const QRegularExpressionMatch& match : placeholder.globalMatch(handlerTemplateText)) {
            handler += QStringView(handlerTemplateText).mid(copied, match.capturedStart() - copied);
            handler += QStringLiteral(" = '") + s.resultsFileName; // literally, no \1 expansion
            copied = match.capturedEnd();
        }
        handler += QStringView(handlerTemplateText).mid(copied);
        QFile::remove(folder_ + s.url);
        writeText(s.url, handler + kLineEnd);
    }

    // buildEmbedSnippet lowercases the form's movie and description names in place, so after the
    // page is built both names on the form are lower case.
    QString htmlPage() {
        return QStringLiteral("<!DOCTYPE html PUBLIC \"-//W3C//DTD XHTML 1.0 Transitional//EN\" "
                              "\"http://www.w3.org/TR/xhtml1/DTD/xhtml1-transitional.dtd\">") +
               kLineEnd +
               QStringLiteral(
                   "<html xmlns=\"http://www.w3.org/1999/xhtml\" xml:lang=\"en\" lang=\"en\">") +
               kLineEnd + head() + kLineEnd + QStringLiteral("<body bgcolor=\"") +
               colorToHashText(form_.settings.bkColor) + QStringLiteral("\"><center>") + kLineEnd +
               buildEmbedSnippet(form_) + kLineEnd + QStringLiteral("</center></body></html>") +
               kLineEnd;
    }

    QString head() const {
        const QString meta = QStringLiteral("<head><meta http-equiv=\"Content-Type\" "
                                            "content=\"text/html; charset=iso-8859-1\" />");
        const QString script = runtimeScriptLine(options_.runtime);
        if (script.isEmpty())
            return meta + QStringLiteral("</head>");
        return meta + kLineEnd + script + QStringLiteral("</head>");
    }

    void copyPictures() {
        // Pictures with no known folder are skipped; the list may name one file several times, and
        // later copies of it find the target present and do nothing.
        for (const FormPicture& picture : formPictures(form_))
            if (!picture.source.isEmpty())
                copy(picture.source, picture.publishedName);
    }

    ZXFlashForm& form_;
    const QString folder_;
    const PublishOptions options_;
    QStringList written_;
};

} // namespace

void readHandlerTemplate() {
    const QString path = appFolders().dataPath(QStringLiteral("php/vornform.php"));
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        throw FormError(QStringLiteral("Could not read the form handler template %1: %2")
                            .arg(path, file.errorString()));
    // Cleared only after the file opened, so a template that cannot be opened leaves the earlier
    // text in place.
    handlerTemplateText.clear();
    while (!file.atEnd()) {
        // Text mode turns CR LF into LF, so after the chop each line, a last one without a line
        // end included, gets exactly one CR LF.
        QString line = QString::fromUtf8(file.readLine());
        if (line.endsWith(u'\n'))
            line.chop(1);
        handlerTemplateText += line + kLineEnd;
    }
}

const QRegularExpression& resultsFileNamePattern() {
    static const QRegularExpression pattern(
        QRegularExpression::anchoredPattern(QStringLiteral("[^/\\\\'\\x00-\\x1F]*")));
    return pattern;
}

QStringList publish(ZXFlashForm& form, const QString& folder, const PublishOptions& options) {
    if (folder.isEmpty())
        return {};
    return Publisher(form, folder, options).run();
}

QString buildEmbedSnippet(ZXFlashForm& form) {
    // Both names are lowercased on the form itself, which is why the form is taken by non-const
    // reference; later readers of the form see the lower-case names.
    form.movieName = form.movieName.toLower();
    form.fileName = form.fileName.toLower();
    const QString w = QString::number(form.width), h = QString::number(form.height);
    const QString movie = addressOf(form.movieName);
    // E.g. "xmlfile=form.xml&w=400&h=300" for form.xml at 400 by 300 pixels; the object's param
    // and the embed element carry the same string.
    const QString vars = QStringLiteral("xmlfile=") + addressOf(form.fileName) +
                         QStringLiteral("&w=") + w + QStringLiteral("&h=") + h;
    // The object element and the embed element nested in it carry the same movie, FlashVars, size
    // and alignment, each part on its own CR LF line.
    return QStringList{
        QStringLiteral("<object classid=\"clsid:d27cdb6e-ae6d-11cf-96b8-444553540000\""),
        QStringLiteral(" codebase=\"") + player::cabDownload + u'"',
        QStringLiteral(" width=\"") + w + QStringLiteral("\" height=\"") + h +
            QStringLiteral("\" id=\"vornxml\" align=\"middle\">"),
        QStringLiteral("<param name=\"movie\" value=\"") + movie + QStringLiteral("\"/>"),
        QStringLiteral("<param name=\"quality\" value=\"high\" />"),
        QStringLiteral("<param name=\"FlashVars\" VALUE=\"") + vars + QStringLiteral("\"/>"),
        QStringLiteral("<param name=\"scale\" value=\"noscale\" />"),
        QStringLiteral("<param name=\"salign\" value=\"lt\" />"),
        QStringLiteral("<param name=\"bgcolor\" value=\"#ffffff\" />"),
        QStringLiteral("<embed src=\"") + movie + QStringLiteral("\" FlashVars=\"") + vars +
            QStringLiteral("\" quality=\"high\" bgcolor=\"#ffffff\" width=\"") + w +
            QStringLiteral("\" height=\"") + h + u'"',
        QStringLiteral(" name=\"vornxml\" scale=\"noscale\" salign=\"lt\" align=\"middle\" "
                       "type=\"application/x-shockwave-flash\""),
        QStringLiteral(" pluginspage=\"") + player::downloadPage + QStringLiteral("\" />"),
        QStringLiteral(" </object>")}
        .join(kLineEnd);
}

QString buildEmbedCode(ZXFlashForm& form, const PublishOptions& options) {
    const QString script = runtimeScriptLine(options.runtime);
    const QString snippet = buildEmbedSnippet(form);
    return script.isEmpty() ? snippet : script + kLineEnd + snippet;
}

QStringList uploadList(const ZXFlashForm& form, const PublishOptions& options) {
    const FormSettings& s = form.settings;
    const QString& f = form.folder;
    QStringList files;
    if (s.savesResultsFile())
        files << f + s.resultsFileName << QStringLiteral("-");
    files << f + form.movieName.toLower() << f + form.fileName.toLower() << f + s.url.toLower()
          << f + form.htmlName.toLower();
    // The copies publishing made, wherever the pictures came from; a picture several elements
    // show was copied once and is sent once.
    QSet<QString> pictures;
    for (const FormPicture& picture : formPictures(form))
        if (!picture.publishedName.isEmpty() && !pictures.contains(picture.publishedName)) {
            pictures.insert(picture.publishedName);
            files << f + picture.publishedName;
        }
    for (const QString& file : runtimeFiles(options.runtime))
        files << f + QFileInfo(file).fileName();
    return files;
}
