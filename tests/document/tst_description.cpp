/*
 * Tests that a form description is built as text from a ZXFlashForm, written into a folder, and
 * read back into a fresh form by loadFromFile. Before each slot, init empties one shared temporary
 * folder of files, resets the RecordingHost and makes a new form, so slots share no files or host
 * state. The read helper writes the given bytes as form.xml and loads them into a newly made form,
 * so most cases give an input file and then check the form's settings, its elements and what the
 * host was asked to do. Other slots cover the nesting-depth check, the results file name taken
 * from a handler script, pictures, and failed writes.
 */
#include "core/form_error.h"
#include "document/description_file.h"
#include "document/flash_form.h"
#include "document/xml_nesting.h"
#include "elements/bk_image.h"
#include "elements/button.h"
#include "elements/check_box.h"
#include "elements/combo_box.h"
#include "elements/label.h"
#include "elements/style_copy.h"
#include "elements/text_area.h"
#include "elements/text_field.h"
#include "test_support.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Exact text expected for a new form with default settings after deriveOutputNames: CRLF line
// ends, one attribute per line, and two hidden records for mailto and subject with empty values.
// It is compared both as a Latin-1 QString and as the raw bytes on disk.
const char* const kNewForm = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n"
                             "\r\n"
                             "<form url=\"myform.php\"\r\n"
                             " window=\"_self\"\r\n"
                             " method=\"POST\"\r\n"
                             " fontname=\"MS Sans Serif\"\r\n"
                             " width=\"350\"\r\n"
                             " height=\"350\"\r\n"
                             " bkcolor=\"0xFFFFFF\"\r\n"
                             " outlinecolor=\"0xFFFFFF\"\r\n"
                             " fontcolor=\"0x000000\"\r\n"
                             " themecolor=\"0xFFFF99\"\r\n"
                             " fontcolor2=\"#000000\"\r\n"
                             " bkcolor2=\"#FFFFFF\"\r\n"
                             " includeresults=\"false\"\r\n"
                             " emailuser=\"false\"\r\n"
                             " reqmessage=\"One or More Fields are Required\"\r\n"
                             " autoresponse=\"\"\r\n"
                             " transition=\"0\">\r\n"
                             "\r\n"
                             "<hidden\r\n"
                             " name=\"mailto\"\r\n"
                             " value=\"\"\r\n"
                             "></hidden>\r\n"
                             "\r\n"
                             "<hidden\r\n"
                             " name=\"subject\"\r\n"
                             " value=\"\"\r\n"
                             "></hidden>\r\n"
                             "\r\n"
                             "</form>";

// QVERIFY inside this void helper returns from the helper only, so a failed open records a failure
// and skips the write while the calling test goes on.
void writeFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// A file folder/form.xml holding a form root with the given attributes and children.
QByteArray formFile(const QByteArray& attributes, const QByteArray& children = {}) {
    // Attributes are pasted in after "form " unescaped, so callers must pass well-formed attribute
    // text; an empty list gives "<form >" with no attributes at all.
    return "<?xml version=\"1.0\"?>\r\n<form " + attributes + ">" + children + "</form>";
}

} // namespace

class TestDescription : public QObject {
    Q_OBJECT

private slots:
    void init();

    void newFormIsWrittenByteForByte();
    void thankYouRecords_data();
    void thankYouRecords();
    void recordsGoInTheirPasses();
    void roundTripKeepsEverything();
    void formAttributes_data();
    void formAttributes();
    void childrenAreMatchedInLowerCase();
    void hiddenRecords();
    void resultsFileFromTheHandler_data();
    void resultsFileFromTheHandler();
    void folderNamedLikeTheHandler();
    void nestingDepth_data();
    void nestingDepth();
    void badFilesStopReadingButFinish_data();
    void badFilesStopReadingButFinish();
    void missingFileIsReported();
    void imageWithoutPictureIsNotSaved();
    void picturesNeverReachOutsideTheFolder();
    void failedWriteKeepsTheLastGoodFile();

private:
    // Reads bytes as folder/form.xml into a fresh form.
    bool read(const QByteArray& bytes);

    // Made once for the test object and reused by every slot; init clears its files instead of
    // making a new directory.
    QTemporaryDir dir_;
    // Kept with a trailing slash because loadFromFile and writeDescription are handed folders
    // ending in '/', and file paths are built by plain concatenation.
    QString folder_;
    // Records what the form asks of its host: settings pushes, the size the view was fitted to,
    // notices and coordinate text, all checked by the tests.
    RecordingHost host_;
    // Replaced by read before every load, so each file is read into a form with new-form defaults.
    std::unique_ptr<ZXFlashForm> form_;
};

void TestDescription::init() {
    // Reset because the bad-file tests check that a failed read leaves this global true.
    copyStyleOnCreate = true;
    QVERIFY(dir_.isValid());
    folder_ = dir_.path() + u'/';
    // Only files are removed; a test that makes a subfolder must remove it itself.
    for (const QString& name : QDir(folder_).entryList(QDir::Files))
        QFile::remove(folder_ + name);
    host_ = RecordingHost();
    form_ = std::make_unique<ZXFlashForm>(host_, FormSettings::forNewForm(false));
}

bool TestDescription::read(const QByteArray& bytes) {
    writeFile(folder_ + QStringLiteral("form.xml"), bytes);
    // The new form shares host_, so host records from earlier calls in the same slot stay visible.
    form_ = std::make_unique<ZXFlashForm>(host_, FormSettings::forNewForm(false));
    // A FormError thrown while loading is not caught here and reaches the caller.
    return loadFromFile(*form_, folder_, QStringLiteral("form.xml"));
}

void TestDescription::newFormIsWrittenByteForByte() {
    // The expected text names url myform.php, and the file is looked up as myform.xml in the
    // folder, so both names come from this call.
    form_->deriveOutputNames();
    QCOMPARE(buildDescription(*form_), QString::fromLatin1(kNewForm));
    writeDescription(*form_, folder_);
    QFile written(folder_ + QStringLiteral("myform.xml"));
    QVERIFY(written.open(QIODevice::ReadOnly));
    QCOMPARE(written.readAll(), QByteArray(kNewForm));
}

void TestDescription::thankYouRecords_data() {
    QTest::addColumn<bool>("showMessage");
    QTest::addColumn<QString>("page");
    QTest::addColumn<QString>("message");
    QTest::addColumn<bool>("pageRecord");
    QTest::addColumn<bool>("messageRecord");
    QTest::newRow("page left at http://") << false << "http://"
                                          << "" << false << false;
    QTest::newRow("page set") << false << "http://example.com/thanks"
                              << "" << true << false;
    QTest::newRow("page set, message mode") << true << "http://x.example"
                                            << "Hi" << true << true;
    QTest::newRow("message only") << true << ""
                                  << "Thank you!" << false << true;
}

void TestDescription::thankYouRecords() {
    QFETCH(bool, showMessage);
    QFETCH(QString, page);
    QFETCH(QString, message);
    form_->settings.showThankYouMessage = showMessage;
    form_->settings.thankYouPage = page;
    form_->settings.thankYouMessage = message;
    const QString text = buildDescription(*form_);
    // Matches the record's name and the start of its value, which must begin with the page text.
    QTEST(text.contains(QStringLiteral("<hidden\r\n name=\"thankyoupage\"\r\n value=\"") + page),
          "pageRecord");
    QTEST(text.contains(QStringLiteral(" name=\"thankyoumessage\"")), "messageRecord");
}

void TestDescription::recordsGoInTheirPasses() {
    form_->addTextInput();
    ZXFormBkImage& picture = form_->addImage();
    picture.image = QStringLiteral("Pic.JPG");
    ZXFormBkImage& background = form_->addImage();
    background.image = QStringLiteral("back.png");
    background.isBackground = true;
    // The quote in the first name and the '<' in the second value must come out escaped as &quot;
    // and &lt; in the records checked below.
    form_->settings.hiddenNames = {QStringLiteral("a\"b"), QStringLiteral("c")};
    form_->settings.hiddenValues = {QStringLiteral("1"), QStringLiteral("x<y")};
    // The form's background picture is written as a bkimage record holding only the lower-cased
    // file name, so "Backs/Sky.JPG" appears as "sky.jpg"; "Pic.JPG" is likewise expected as
    // "pic.jpg".
    form_->settings.backgroundImage = QStringLiteral("Backs/Sky.JPG");
    const QString text = buildDescription(*form_);
    const qsizetype bkimage =
        text.indexOf(QStringLiteral("<bkimage\r\n image=\"sky.jpg\"\r\n></bkimage>\r\n\r\n"));
    const qsizetype back = text.indexOf(QStringLiteral("image=\"back.png\""));
    const qsizetype pic = text.indexOf(QStringLiteral("image=\"pic.jpg\""));
    const qsizetype input = text.indexOf(QStringLiteral("<textinput"));
    // The custom hidden records must be the last records, directly before the closing form tag.
    const qsizetype hidden = text.indexOf(
        QStringLiteral("<hidden\r\n name=\"a&quot;b\"\r\n value=\"1\"\r\n></hidden>\r\n\r\n"
                       "<hidden\r\n name=\"c\"\r\n value=\"x&lt;y\"\r\n></hidden>\r\n\r\n</form>"));
    // A piece that is not found gives -1 and then fails one of these comparisons. The expected
    // order is the default subject record, the bkimage record, background image elements, other
    // images, inputs, then the custom hidden records; the background element comes before the
    // picture although it was added after it.
    QVERIFY(text.indexOf(QStringLiteral("name=\"subject\"")) < bkimage);
    QVERIFY(bkimage < back && back < pic && pic < input && input < hidden);
}

void TestDescription::roundTripKeepsEverything() {
    FormSettings& s = form_->settings;
    // Values are chosen to need escaping (quotes, '&', '<', CR LF, tab) so that any loss on
    // writing or reading shows up.
    s.transition = 3;
    s.themeColor = rgbColor(1, 2, 3);
    s.bkColor = rgbColor(250, 0, 10);
    s.outlineColor = rgbColor(0, 128, 0);
    s.fontColor2 = rgbColor(255, 0, 0);
    s.bkColor2 = rgbColor(0, 0, 255);
    s.reqMessage = QStringLiteral("Please fill \"all\" fields & <retry>");
    s.autoResponse = QStringLiteral("Thanks,\r\nthe team\tinc.");
    s.mailTo = QStringLiteral("sales@example.com");
    s.subject = QStringLiteral("New order");
    s.thankYouMessage = QStringLiteral("Line one\nLine two");
    s.includeResults = true;
    s.emailUser = true;
    // The second hidden name is empty, and must come back empty rather than be dropped.
    s.hiddenNames = {QStringLiteral("source"), QString()};
    s.hiddenValues = {QStringLiteral("web"), QStringLiteral("empty name")};
    form_->width = 420;
    form_->height = 310;
    ZXFormTextField& input = form_->addTextInput();
    input.initValue = QStringLiteral("a\"b'c&d<e>f\r\nnext");
    input.setFontBold(true);
    ZXFormLabel& label = form_->addLabel();
    label.setText(QStringLiteral("Name & Address"));
    label.setFontSize(14);
    ZXFormComboBox& drop = form_->addDropDown();
    drop.isEmail = true;
    drop.AddItem(QStringLiteral("Sales:sales@example.com"));
    // Elements of every kind are added, including a browse button and a plain one, so each kind's
    // record goes through the round trip.
    form_->addTextArea().moveTo(30, 40);
    form_->addCheckBox().checked = true;
    form_->addRadioButton();
    form_->addList();
    form_->addButton().isBrowse = true;
    form_->addButton();
    writeDescription(*form_, folder_);
    const QString written = buildDescription(*form_);

    auto reopened = std::make_unique<ZXFlashForm>(host_, FormSettings::forNewForm(false));
    QVERIFY(loadFromFile(*reopened, folder_, QStringLiteral("myform.xml")));
    // Rebuilding the reloaded form must give exactly the written text, which covers every element
    // and setting at once.
    QCOMPARE(buildDescription(*reopened), written);
    const FormSettings& r = reopened->settings;
    QCOMPARE(r.autoResponse, s.autoResponse);
    QCOMPARE(r.thankYouMessage, s.thankYouMessage);
    QCOMPARE(r.mailTo, s.mailTo);
    QCOMPARE(r.hiddenNames, s.hiddenNames);
    // Neither flag was set on the new form for showThankYouMessage, yet the reloaded form is
    // expected to be in message mode.
    QVERIFY(r.includeResults && r.showThankYouMessage);
    QCOMPARE(reopened->elements().size(), form_->elements().size());
    // Loading fits the host's view to the form's size, here 420 x 310.
    QCOMPARE(host_.fittedTo, QSize(420, 310));
    QVERIFY(reopened->modified()); // every element was selected as it was created
    // Loading must leave no element selected.
    QVERIFY(std::none_of(reopened->elements().begin(), reopened->elements().end(),
                         [](const auto& e) { return e->selected(); }));
}

void TestDescription::formAttributes_data() {
    QTest::addColumn<QByteArray>("attributes");
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("height");
    QTest::addColumn<QString>("fontName");
    QTest::addColumn<Color>("fontColor2");
    QTest::addColumn<Color>("bkColor2");
    QTest::addColumn<bool>("includeResults");
    // Values that are missing or unusable take read defaults: 200 x 200, "MS Sans Serif", black
    // fontColor2 and white bkColor2; these differ from the 350 x 350 of a new form.
    QTest::newRow("nothing given")
        << QByteArray() << 200 << 200 << "MS Sans Serif" << kBlack << kWhite << false;
    // A width that is not a number falls back to 200 rather than failing the read.
    QTest::newRow("width not a number") << QByteArray("width=\"abc\"") << 200 << 200
                                        << "MS Sans Serif" << kBlack << kWhite << false;
    // Hash colours read with or without '#', an empty font name falls back to the default, and
    // includeresults accepts "TRUE" in any case.
    QTest::newRow("hash colours with and without #, TRUE")
        << QByteArray("width=\"640\" fontname=\"\" fontcolor2=\"#FF0000\" bkcolor2=\"FF0000\" "
                      "includeresults=\"TRUE\"")
        << 640 << 200 << "MS Sans Serif" << rgbColor(255, 0, 0) << rgbColor(255, 0, 0) << true;
    // includeresults set to "yes" reads as false; only "true" in some letter case turns it on.
    QTest::newRow("font name kept") << QByteArray("fontname=\"Verdana\" includeresults=\"yes\"")
                                    << 200 << 200 << "Verdana" << kBlack << kWhite << false;
    // A form as large as the inspector allows at most: a bigger one would take seconds to paint.
    QTest::newRow("sizes beyond the inspector's")
        << QByteArray("width=\"20000\" height=\"20000\"") << 1000 << 5000 << "MS Sans Serif"
        << kBlack << kWhite << false;
    // Sizes are clamped: 20000 gives 1000 wide and 5000 high in the row above, and -5 and -1 both
    // give 0.
    QTest::newRow("negative sizes") << QByteArray("width=\"-5\" height=\"-1\"") << 0 << 0
                                    << "MS Sans Serif" << kBlack << kWhite << false;
}

void TestDescription::formAttributes() {
    QFETCH(QByteArray, attributes);
    QVERIFY(read(formFile(attributes)));
    QTEST(form_->width, "width");
    QTEST(form_->height, "height");
    QTEST(form_->settings.fontName, "fontName");
    QTEST(form_->settings.fontColor2, "fontColor2");
    QTEST(form_->settings.bkColor2, "bkColor2");
    QTEST(form_->settings.includeResults, "includeResults");
    // Window, method and required-field message stay empty when the file leaves them out; no
    // new-form defaults are filled in.
    QVERIFY(form_->settings.window.isEmpty() && form_->settings.method.isEmpty());
    QVERIFY(form_->settings.reqMessage.isEmpty());
    // The form remembers the file name, the folder and the full path it was loaded from.
    QCOMPARE(form_->fileName, QStringLiteral("form.xml"));
    QCOMPARE(form_->folder, folder_);
    QCOMPARE(form_->loadedPath, folder_ + QStringLiteral("form.xml"));
}

void TestDescription::childrenAreMatchedInLowerCase() {
    QVERIFY(
        read(formFile("", "<TextInput x=\"5\"/><!-- note -->text<unknown/><LABEL text=\"Hi\"/>")));
    QCOMPARE(form_->elements().size(), size_t(2));
    QCOMPARE(form_->elements()[0]->kind(), ElementKind::TextInput);
    QCOMPARE(form_->elements()[1]->kind(), ElementKind::Label);

    // Another root than "form", in any letter case, reads as an empty form with the defaults.
    QVERIFY(read("<FORM width=\"500\"><textinput/></FORM>"));
    // Reading succeeds but keeps the new form's width of 350, not the read default of 200.
    QVERIFY(form_->elements().empty());
    QCOMPARE(form_->width, 350);
}

void TestDescription::hiddenRecords() {
    // Only the exact lower-case "mailto" and "subject" names fill those settings; "MailTo" is kept
    // as a custom hidden record, and a record with no name is kept with an empty name.
    QVERIFY(read(formFile(
        "",
        "<hidden name=\"mailto\" value=\"me;example=com\"/><hidden name=\"MailTo\" value=\"x\"/>"
        "<hidden name=\"subject\" value=\"S\"/><hidden value=\"no name\"/>"
        "<hidden name=\"thankyoupage\" value=\"http://example.com/t\"/>"
        "<hidden name=\"thankyoumessage\" value=\"dropped in page mode\"/>")));
    const FormSettings& s = form_->settings;
    QCOMPARE(s.mailTo, QStringLiteral("me@example.com"));
    QCOMPARE(s.subject, QStringLiteral("S"));
    QCOMPARE(s.hiddenNames, (QStringList{QStringLiteral("MailTo"), QString()}));
    QCOMPARE(s.hiddenValues, (QStringList{QStringLiteral("x"), QStringLiteral("no name")}));
    // A thankyoupage record puts the form in page mode, so the later thankyoumessage value is
    // dropped.
    QVERIFY(!s.showThankYouMessage);
    QCOMPARE(s.thankYouPage, QStringLiteral("http://example.com/t"));
    QVERIFY(s.thankYouMessage.isEmpty());
}

void TestDescription::resultsFileFromTheHandler_data() {
    QTest::addColumn<QString>("handlerName");
    QTest::addColumn<QByteArray>("handler");
    QTest::addColumn<QString>("results");
    QTest::addColumn<bool>("saves");
    const QString php = QStringLiteral("form.php");
    // The results file name comes from a handler line of the form saveFile = '...', with a space
    // on each side of '='; saving turns on only when a real name is found.
    QTest::newRow("assignment") << php << QByteArray("<?php\n$saveFile = 'results.txt';\n")
                                << "results.txt" << true;
    QTest::newRow("first line counts")
        << php << QByteArray("$saveFile = 'a.txt';") << "a.txt" << true;
    // The [FILENAME] placeholder sets no name and leaves saving off.
    QTest::newRow("placeholder") << php << QByteArray("$saveFile = '[FILENAME]';\n") << "" << false;
    QTest::newRow("no spaces do not match")
        << php << QByteArray("$saveFile='x.txt';\n") << "" << false;
    // Each matching line replaces the name before it, so the last one wins.
    QTest::newRow("a later line wins")
        << php << QByteArray("saveFile = 'one.txt'\r\nsaveFile = 'two.txt'\r\n") << "two.txt"
        << true;
    // A later placeholder line does not clear an earlier real name, and saving stays on.
    QTest::newRow("a later placeholder keeps the name")
        << php << QByteArray("saveFile = 'one.txt'\r\nsaveFile = '[FILENAME]'\r\n") << "one.txt"
        << true;
    // The handler is found whatever the letter case of its file name, while the url is still
    // expected as "form.php".
    QTest::newRow("handler name in capitals")
        << QStringLiteral("Form.PHP") << QByteArray("$saveFile = 'r.txt';\n") << "r.txt" << true;
}

void TestDescription::resultsFileFromTheHandler() {
    QFETCH(QString, handlerName);
    QFETCH(QByteArray, handler);
    writeFile(folder_ + handlerName, handler);
    QVERIFY(read(formFile("")));
    // The root gives no url attribute, so "form.php" here is expected to come from the handler
    // file found in the folder.
    QCOMPARE(form_->settings.url, QStringLiteral("form.php"));
    QTEST(form_->settings.resultsFileName, "results");
    QTEST(form_->settings.saveResults, "saves");
    QFile::remove(folder_ + handlerName);
}

// A folder that carries the handler's name is no handler, and does not stop the form opening.
void TestDescription::folderNamedLikeTheHandler() {
    // A directory named form.php must not be taken as the handler, so the url stays empty and the
    // form still loads.
    QVERIFY(QDir(folder_).mkdir(QStringLiteral("form.php")));
    QVERIFY(read(formFile("", "<textinput/>")));
    QCOMPARE(form_->elements().size(), size_t(1));
    QVERIFY(form_->settings.url.isEmpty());
    // init removes only files, so this folder must be removed here or later slots would see it.
    QVERIFY(QDir(folder_).rmdir(QStringLiteral("form.php")));
}

void TestDescription::nestingDepth_data() {
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<bool>("tooDeep");
    // The form, the list and its items make three levels, which is within the limit.
    QTest::newRow("a form, its records and items")
        << formFile("", "<list><item/><i></i></list>") << false;
    // Depth is the deepest open level, not a count of opened tags, so reopening siblings stays at
    // three.
    QTest::newRow("three levels opened, closed, opened again")
        << QByteArray("<a><b><c></c></b><b><c></c></b></a>") << false;
    QTest::newRow("four levels") << QByteArray("<a><b><c><d></d></c></b></a>") << true;
    // Markup inside attribute values, comments, CDATA, processing instructions and DOCTYPE is not
    // counted, and the self-closing <b/> reaches only level two.
    QTest::newRow("tags in comments, CDATA, quotes and instructions count not")
        << QByteArray("<?xml version=\"1.0\"?><!DOCTYPE form><a x=\"<b><c>\" y='/>'><!-- <b><c><d> "
                      "--><![CDATA[<b><c><d>]]><?pi <b><c><d>?><b/></a>")
        << false;
    // Four tags are opened before the text ends inside a quoted value, so the limit is passed even
    // though nothing is closed.
    QTest::newRow("unclosed to the end") << QByteArray("<a><b><c><d x=\"") << true;
}

// The limit is 3 here; reading allows a little more than the format needs.
void TestDescription::nestingDepth() {
    QFETCH(QByteArray, text);
    QTEST(nestsDeeperThan(text, 3), "tooDeep");
}

void TestDescription::badFilesStopReadingButFinish_data() {
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<int>("elementsRead");
    // Every row must make read throw FormError; the count is the number of elements left after the
    // error.
    QTest::newRow("not well-formed") << QByteArray("<form><textinput></form>") << 0;
    // The parser would take minutes; the file is turned away before it is parsed.
    QTest::newRow("nested 200000 deep")
        << formFile("", "<textinput/>" + QByteArray("<x>").repeated(200000) +
                            QByteArray("</x>").repeated(200000))
        << 0;
    // A '#' colour is accepted on the form root but not on an element; the expected count is two
    // when the second input is the bad one.
    QTest::newRow("hex colour with #")
        << formFile("", "<textinput/><textinput bkcolor=\"#FF0000\"/><textinput/>") << 2;
    // A negative theme colour on the root fails before any child is read, leaving no elements.
    QTest::newRow("negative colour") << formFile("themecolor=\"-5\"", "<textinput/>") << 0;
}

void TestDescription::badFilesStopReadingButFinish() {
    QFETCH(QByteArray, file);
    // Reset so that the check below counts only pushes made by this read.
    host_.settingsPushes = 0;
    // Loading must end the way a good load does: settings pushed to the host, the view fitted,
    // nothing selected and copyStyleOnCreate back to true.
    QVERIFY_THROWS_EXCEPTION(FormError, read(file));
    QTEST(int(form_->elements().size()), "elementsRead");
    QVERIFY(host_.settingsPushes > 0);
    QVERIFY(host_.fittedTo.isValid());
    QVERIFY(std::none_of(form_->elements().begin(), form_->elements().end(),
                         [](const auto& e) { return e->selected(); }));
    QVERIFY(copyStyleOnCreate);
}

void TestDescription::missingFileIsReported() {
    // A missing file makes loadFromFile return false and show a notice instead of throwing; the
    // form keeps its new-form file name and gets no folder.
    QVERIFY(!loadFromFile(*form_, folder_, QStringLiteral("Gone.xml")));
    QCOMPARE(host_.scripted().notices,
             QStringList{QStringLiteral("The file Gone.xml does not exist!")});
    QCOMPARE(form_->fileName, QStringLiteral("myform.xml"));
    QVERIFY(form_->folder.isEmpty());
}

void TestDescription::imageWithoutPictureIsNotSaved() {
    // An image with no picture is left out of the written file, so only the text input comes back.
    form_->addImage();
    form_->addTextInput();
    writeDescription(*form_, folder_);
    auto reopened = std::make_unique<ZXFlashForm>(host_);
    QVERIFY(loadFromFile(*reopened, folder_, QStringLiteral("myform.xml")));
    QCOMPARE(reopened->elements().size(), size_t(1));
}

void TestDescription::picturesNeverReachOutsideTheFolder() {
    QTemporaryDir outside;
    QImage secret(7, 9, QImage::Format_RGB32);
    secret.fill(Qt::red);
    QVERIFY(secret.save(outside.filePath(QStringLiteral("secret.png"))));
    // A relative path from the form's folder to a picture in a different temporary folder, used
    // for both an image element and the background.
    const QByteArray path = QDir(folder_).relativeFilePath(outside.filePath("secret.png")).toUtf8();
    QVERIFY(read(formFile("", "<image image=\"" + path + "\"/><bkimage image=\"" + path + "\"/>")));
    const auto& image = static_cast<const ZXFormBkImage&>(*form_->elements()[0]);
    // Only the file name "secret.png" is kept, and no picture is loaded from outside the form's
    // folder, for the element and for the background setting alike.
    QVERIFY(!image.hasPicture());
    QCOMPARE(image.image, QStringLiteral("secret.png"));
    QCOMPARE(form_->settings.backgroundImage, QStringLiteral("secret.png"));
}

void TestDescription::failedWriteKeepsTheLastGoodFile() {
    // A name so long that no temporary file can be made beside it: the write fails before the
    // last good file is touched.
    form_->fileName = QString(246, u'f') + QStringLiteral(".xml");
    // The 246-character name is set just before this line, and the old file is written under that
    // name so it can be checked after the failed write.
    const QString path = folder_ + form_->fileName;
    writeFile(path, "last good form");
    form_->addTextInput();
    // The write must throw and leave the earlier bytes in place.
    QVERIFY_THROWS_EXCEPTION(FormError, writeDescription(*form_, folder_));
    QFile kept(path);
    QVERIFY(kept.open(QIODevice::ReadOnly));
    QCOMPARE(kept.readAll(), QByteArray("last good form"));

    form_->fileName = QStringLiteral("myform.xml");
    // Writing into a folder that does not exist must also throw FormError.
    QVERIFY_THROWS_EXCEPTION(FormError,
                             writeDescription(*form_, folder_ + QStringLiteral("gone/")));
}

QTEST_MAIN(TestDescription)
#include "tst_description.moc"
