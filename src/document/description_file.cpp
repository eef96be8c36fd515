/*
 * Writes a form as an XML description with CR LF line ends, and reads one back into a form.
 * buildDescription puts the settings on the form tag as attributes, then writes fixed hidden
 * records, the background image, the element records grouped by kind, and last the user's hidden
 * fields. loadFromFile first builds the handler URL from the file name and takes a results file
 * from that PHP handler, then parses the XML while a StyleCopyPause and a NoticeBatch are held.
 * finishReading runs both when parsing succeeds and when it throws FormError, so the window shows
 * whatever was read.
 */
#include "document/description_file.h"

#include "core/attributes.h"
#include "core/file_helpers.h"
#include "core/file_writing.h"
#include "core/form_error.h"
#include "core/text_helpers.h"
#include "document/document_host.h"
#include "document/flash_form.h"
#include "document/xml_nesting.h"
#include "elements/bk_image.h"
#include "elements/style_copy.h"
#include "platform/prompts.h"

#include <QDomDocument>
#include <QFile>
#include <QRegularExpression>

namespace {

const QLatin1String kLineEnd("\r\n");

// What the inspector's Width and Height fields allow.
constexpr int kMaxFormWidth = 1000;
constexpr int kMaxFormHeight = 5000;
// The format nests three deep (form, record, item); anything far deeper is no form file.
constexpr int kMaxNesting = 32;

// Callers pass the name and value already escaped. The record spans several CR LF lines and ends
// with a blank line.
QString hiddenRecord(const QString& escapedName, const QString& escapedValue) {
    return QStringLiteral("<hidden\r\n name=\"") + escapedName + QStringLiteral("\"\r\n value=\"") +
           escapedValue + QStringLiteral("\"\r\n></hidden>\r\n\r\n");
}

// Each attribute goes on its own line, led by a space. The first four colors use colorToHexText
// and the two second colors use colorToHashText, which is how readFormAttributes reads them back.
// includeresults is written true only when showThankYouMessage is also set, so without a thank-you
// message it reads back as false.
QString formStartTag(const ZXFlashForm& form) {
    const FormSettings& s = form.settings;
    const auto line = [](const char* name, const QString& value) {
        return QLatin1Char(' ') + QLatin1String(name) + QLatin1String("=\"") + value +
               QLatin1Char('"') + kLineEnd;
    };
    const auto flag = [](bool value) {
        return value ? QStringLiteral("true") : QStringLiteral("false");
    };
    return QStringLiteral("<form url=\"") + EscapeXml(s.url) + QLatin1Char('"') + kLineEnd +
           line("window", EscapeXml(s.window)) + line("method", EscapeXml(s.method)) +
           line("fontname", EscapeXml(s.fontName)) + line("width", QString::number(form.width)) +
           line("height", QString::number(form.height)) +
           line("bkcolor", colorToHexText(s.bkColor)) +
           line("outlinecolor", colorToHexText(s.outlineColor)) +
           line("fontcolor", colorToHexText(s.fontColor)) +
           line("themecolor", colorToHexText(s.themeColor)) +
           line("fontcolor2", colorToHashText(s.fontColor2)) +
           line("bkcolor2", colorToHashText(s.bkColor2)) +
           line("includeresults", flag(s.showThankYouMessage && s.includeResults)) +
           line("emailuser", flag(s.emailUser)) + line("reqmessage", EscapeXml(s.reqMessage)) +
           line("autoresponse", EscapeXml(s.autoResponse)) + QStringLiteral(" transition=\"") +
           QString::number(s.transition) + QStringLiteral("\">") + kLineEnd;
}

// The static_cast relies on every Image element being a ZXFormBkImage, which is what makeElement
// creates for that kind.
bool isBackgroundImage(const ZXFormBaseComponent& element) {
    return element.kind() == ElementKind::Image &&
           static_cast<const ZXFormBkImage&>(element).isBackground;
}

// The results file named on the handler's saveFile line; empty when there is none.
QString resultsFileFromHandler(const QString& path) {
    QFile handler(path);
    if (!handler.open(QIODevice::ReadOnly | QIODevice::Text))
        throw FormError(QStringLiteral("Could not read the form handler %1: %2")
                            .arg(path, handler.errorString()));
    // Both patterns use a greedy .*, so they run to the last quote on the line. For example,
    // saveFile = 'results.txt'; matches as 'results.txt', and stripping the quotes leaves
    // results.txt.
    static const QRegularExpression line(QStringLiteral("saveFile = '.*'"));
    static const QRegularExpression quoted(QStringLiteral("'.*'"));
    QString resultsFile;
    // Every line is scanned, so the last real name in the handler wins.
    while (!handler.atEnd()) {
        const QRegularExpressionMatch match = line.match(QString::fromUtf8(handler.readLine()));
        if (!match.hasMatch())
            continue;
        // The template's placeholder names no file: it never replaces a name found before it.
        const QString named = RemoveChar(quoted.match(match.captured()).captured(), u'\'');
        if (!named.isEmpty() && named != QLatin1String("[FILENAME]"))
            resultsFile = named;
    }
    // When a read error ends the loop early, it is reported instead of returning a partial result.
    if (handler.error() != QFileDevice::NoError)
        throw FormError(QStringLiteral("Could not read the form handler %1: %2")
                            .arg(path, handler.errorString()));
    return resultsFile;
}

void readHandlerSettings(ZXFlashForm& form, const QString& folder, const QString& fileName) {
    FormSettings& s = form.settings;
    const QString lower = fileName.toLower();
    const qsizetype dot = lower.lastIndexOf(u'.');
    // The name is lower-cased and its last extension replaced: MyForm.XML gives myform.php, and a
    // name without a dot just gets .php appended.
    s.url = (dot < 0 ? lower : lower.left(dot)) + QStringLiteral(".php");
    // Only a file counts, in any letter case: a folder of that name is no handler.
    const QString handler = FindIgnoringCase(folder, s.url);
    // When no handler file exists, the url is left empty and the results settings are left
    // untouched.
    if (handler.isEmpty()) {
        s.url.clear();
        return;
    }
    const QString resultsFile = resultsFileFromHandler(handler);
    // An empty result leaves saveResults and resultsFileName as they were, so a handler that names
    // no file does not turn saving off.
    if (!resultsFile.isEmpty()) {
        s.resultsFileName = resultsFile;
        s.saveResults = true;
    }
}

void readFormAttributes(ZXFlashForm& form, const QDomElement& root) {
    FormSettings& s = form.settings;
    // A missing width or height starts at 200. Both are then clamped to the inspector's range, so
    // a negative value becomes 0.
    form.width = std::clamp(getIntAttr(root, QStringLiteral("width"), 200), 0, kMaxFormWidth);
    form.height = std::clamp(getIntAttr(root, QStringLiteral("height"), 200), 0, kMaxFormHeight);
    s.window = getTextAttr(root, QStringLiteral("window"));
    s.method = getTextAttr(root, QStringLiteral("method"));
    s.transition = getIntAttr(root, QStringLiteral("transition"), 0);
    s.reqMessage = getTextAttr(root, QStringLiteral("reqmessage"));
    s.autoResponse = getTextAttr(root, QStringLiteral("autoresponse"));
    s.fontName = getTextAttr(root, QStringLiteral("fontname"));
    if (s.fontName.isEmpty())
        s.fontName = QStringLiteral("MS Sans Serif");
    readColorAttr(root, QStringLiteral("themecolor"), s.themeColor);
    readColorAttr(root, QStringLiteral("fontcolor"), s.fontColor);
    readColorAttr(root, QStringLiteral("bkcolor"), s.bkColor);
    readColorAttr(root, QStringLiteral("outlinecolor"), s.outlineColor);
    // These two colors change only when the attribute has text; otherwise the values already in
    // the settings stay.
    for (const auto& [name, target] :
         {std::pair{"fontcolor2", &s.fontColor2}, std::pair{"bkcolor2", &s.bkColor2}}) {
        const QString text = getTextAttr(root, QLatin1String(name));
        if (!text.isEmpty())
            *target = hashTextToColor(text);
    }
    // Any value other than true, in any letter case, reads as false, and so does a missing
    // attribute.
    s.includeResults = getTextAttr(root, QStringLiteral("includeresults")).toLower() == u"true";
    s.emailUser = getTextAttr(root, QStringLiteral("emailuser")).toLower() == u"true";
}

// Four names fill their own settings. mailto is unmasked here because buildDescription masks it
// when writing. The comparison is case-sensitive. Every other name, duplicates included, is
// appended in order to the parallel hiddenNames and hiddenValues lists.
void readHiddenRecord(FormSettings& s, const QDomElement& record) {
    const QString name = getTextAttr(record, QStringLiteral("name"));
    const QString value = getTextAttr(record, QStringLiteral("value"));
    if (name == u"mailto")
        s.mailTo = UnmaskEmail(value);
    else if (name == u"subject")
        s.subject = value;
    else if (name == u"thankyoupage")
        s.thankYouPage = value;
    else if (name == u"thankyoumessage")
        s.thankYouMessage = value;
    else {
        s.hiddenNames.append(name);
        s.hiddenValues.append(value);
    }
}

void readRecords(ZXFlashForm& form, const QDomElement& root) {
    // Tags are compared lower-cased, so records match in any letter case. Non-element nodes and
    // unknown tags are skipped. Elements are appended in file order, and that becomes the form's
    // element order.
    for (QDomNode child = root.firstChild(); !child.isNull(); child = child.nextSibling()) {
        if (!child.isElement())
            continue;
        const QDomElement record = child.toElement();
        const QString tag = record.tagName().toLower();
        if (tag == u"hidden")
            readHiddenRecord(form.settings, record);
        else if (tag == u"bkimage")
            form.settings.backgroundImage =
                FileNamePart(getTextAttr(record, QStringLiteral("image")));
        else if (const std::optional<ElementKind> kind = elementKindForTag(tag))
            form.addFromRecord(*kind, record);
    }
}

// What runs after reading, whether or not it succeeded.
void finishReading(ZXFlashForm& form) {
    // The settings are adjusted before they are pushed, so the window shows the adjusted values.
    form.settings.applyModeRule();
    form.pushSettingsToMainWindow();
    form.host().fitToForm(form.width, form.height);
    // addElement selects each element it creates, so this leaves a newly read form with nothing
    // selected.
    form.deselectAll();
}

} // namespace

QString buildDescription(const ZXFlashForm& form) {
    const FormSettings& s = form.settings;
    QString text;
    // The reserve is only a size guess of 400 characters per element plus 2048. Five elements
    // reserve 4048, and the text grows past that when needed.
    text.reserve(int(form.elements().size()) * 400 + 2048);
    text += QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>") + kLineEnd + kLineEnd;
    text += formStartTag(form) + kLineEnd;
    if (s.hasThankYouPage())
        text += hiddenRecord(QStringLiteral("thankyoupage"), EscapeXml(s.thankYouPage));
    if (!s.thankYouMessage.isEmpty())
        text += hiddenRecord(QStringLiteral("thankyoumessage"), EscapeXml(s.thankYouMessage));
    // mailto and subject are written on every save, even when empty. thankyoupage and
    // thankyoumessage are written only when set.
    text += hiddenRecord(QStringLiteral("mailto"), EscapeXml(MaskEmail(s.mailTo)));
    text += hiddenRecord(QStringLiteral("subject"), EscapeXml(s.subject));
    if (!s.backgroundImage.isEmpty())
        text += QStringLiteral("<bkimage\r\n image=\"") +
                EscapeXml(FileNamePart(s.backgroundImage).toLower()) +
                QStringLiteral("\"\r\n></bkimage>\r\n\r\n");

    // Background pictures first, then the other pictures, so the movie stacks them behind.
    const auto writeWhere = [&](auto&& belongs) {
        for (const auto& element : form.elements())
            if (belongs(*element))
                text += element->WriteRecord();
    };
    // Three passes keep element order within each group. Every element belongs to exactly one of
    // the three groups, so each is written once.
    writeWhere([](const ZXFormBaseComponent& e) { return isBackgroundImage(e); });
    writeWhere([](const ZXFormBaseComponent& e) {
        return e.kind() == ElementKind::Image && !isBackgroundImage(e);
    });
    writeWhere([](const ZXFormBaseComponent& e) { return e.kind() != ElementKind::Image; });

    for (qsizetype i = 0; i < s.hiddenNames.size(); ++i)
        text += hiddenRecord(EscapeXml(s.hiddenNames[i]), EscapeXml(s.hiddenValues.value(i)));
    text += QStringLiteral("</form>");
    return text;
}

void writeDescription(const ZXFlashForm& form, const QString& folder) {
    // The folder is joined without a separator, so it must already end with one.
    saveFileAtomically(folder + form.fileName.toLower(), buildDescription(form).toUtf8());
}

void readDescription(ZXFlashForm& form, const QByteArray& text) {
    // The depth check runs on the raw bytes before QDomDocument builds any tree.
    if (nestsDeeperThan(text, kMaxNesting))
        throw FormError(QStringLiteral("The form file is not a form: its elements nest more than "
                                       "%1 levels deep.")
                            .arg(kMaxNesting));
    QDomDocument document;
    QString error;
    int line = 0, column = 0;
    if (!document.setContent(text, &error, &line, &column))
        throw FormError(QStringLiteral("The form file is not valid XML (line %1, column %2): %3")
                            .arg(line)
                            .arg(column)
                            .arg(error));
    const QDomElement root = document.documentElement();
    // This comparison is case-sensitive. A well-formed file whose root is not form leaves the form
    // unchanged, and loadFromFile still returns true.
    if (root.tagName() != u"form")
        return;
    readFormAttributes(form, root);
    readRecords(form, root);
}

bool loadFromFile(ZXFlashForm& form, const QString& folder, const QString& fileName) {
    const QString path = folder + fileName;
    if (!QFile::exists(path)) {
        form.host().prompts().notify(QStringLiteral("The file ") + fileName +
                                     QStringLiteral(" does not exist!"));
        return false;
    }
    // Both guards live until return or throw, so the notices from every element added while
    // reading reach the window as one update.
    const StyleCopyPause pause;
    const ZXFlashForm::NoticeBatch batch(form);
    // This runs outside the try. A FormError from the handler therefore leaves folder and names
    // unset and skips finishReading.
    readHandlerSettings(form, folder, fileName);
    form.folder = folder;
    form.fileName = fileName.toLower();
    form.loadedPath = path;

    try {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            throw FormError(QStringLiteral("Could not open the form file %1: %2")
                                .arg(path, file.errorString()));
        readDescription(form, file.readAll());
    } catch (const FormError&) {
        finishReading(form);
        throw;
    }
    finishReading(form);
    return true;
}
