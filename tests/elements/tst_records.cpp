/*
 * Checks how form elements write their records as CRLF-separated attribute text and how they read
 * records back from XML. Most tests build a fresh ZXFlashForm, then either add an element directly
 * or pass a record through readRecord, and compare WriteRecord output, bounds, font size or single
 * fields against rows from a matching _data slot. Expected caption sizes come from the same Arial
 * metrics the elements measure with, so they follow whatever fonts are installed where the tests
 * run. initTestCase lays out a temporary tree with one picture inside the form folder and one
 * beside it. init and cleanup reset the global copyStyleOnCreate so no row's setting reaches
 * another.
 */
#include "core/form_error.h"
#include "document/flash_form.h"
#include "elements/bk_image.h"
#include "elements/button.h"
#include "elements/check_box.h"
#include "elements/combo_box.h"
#include "elements/label.h"
#include "elements/list_box.h"
#include "elements/radio_button.h"
#include "elements/style_copy.h"
#include "elements/text_area.h"
#include "elements/text_field.h"
#include "test_support.h"

#include <QDir>
#include <QDomDocument>
#include <QFontMetrics>
#include <QImage>
#include <QTemporaryDir>
#include <QTest>

using ElementCheck = bool (*)(const ZXFormBaseComponent&);
using TextSetter = void (*)(ZXFormBaseComponent&, const QString&);
using TextGetter = QString (*)(const ZXFormBaseComponent&);
using ElementSetup = void (*)(ZXFormBaseComponent&);
// Function pointers are registered as metatypes so QTest data columns can carry a per-row check,
// setter, getter or setup; the captureless lambdas in the rows convert to these pointer types
// implicitly.
Q_DECLARE_METATYPE(ElementCheck)
Q_DECLARE_METATYPE(TextSetter)
Q_DECLARE_METATYPE(TextGetter)
Q_DECLARE_METATYPE(ElementSetup)

namespace {

// Captions are measured in the element's face at points of a 96 dpi screen.
QFont captionFont(int points, bool bold = false, bool italic = false) {
    // Points become pixels at 96 per 72 and are rounded: 9 points gives 12 px, 10 gives 13.33 and
    // so 13, 14 gives 18.67 and so 19. A pixel size keeps the measurement independent of the real
    // screen's resolution.
    QFont font(QStringLiteral("Arial"));
    font.setPixelSize(qRound(points * 96.0 / 72.0));
    font.setBold(bold);
    font.setItalic(italic);
    return font;
}

// Width is the horizontal advance of the whole string and height is the font's line height, not a
// tight bounding box; each test adds the per-kind margins on top of these two numbers.
QSize textExtent(const QFont& font, const QString& text) {
    const QFontMetrics metrics(font);
    return {metrics.horizontalAdvance(text), metrics.height()};
}

// Creates the element its tag names and lets it read the record, as opening a file does.
ZXFormBaseComponent& readRecord(ZXFlashForm& form, const QString& xml) {
    // A fixture that fails to parse or names an unknown tag calls qFatal, which stops the whole
    // run instead of failing one row, so a broken fixture is never mistaken for a reading result.
    QDomDocument doc;
    if (!doc.setContent(xml))
        qFatal("unparsable record fixture: %s", qPrintable(xml));
    const QDomElement node = doc.documentElement();
    // Several tags can give the same kind: the rows read both submitbutton and browsebutton
    // records and treat the result as a ZXFormButton.
    const std::optional<ElementKind> kind = elementKindForTag(node.tagName());
    if (!kind)
        qFatal("no element kind for tag %s", qPrintable(node.tagName()));
    // The returned reference points at an element held by the form, so it must not be used after
    // the form goes out of scope; each test keeps form and element in the same block.
    return form.addFromRecord(*kind, node);
}

// Nothing checks the element's dynamic type here, so every row must pair its accessor with the
// kind that its ElementKind or record tag creates.
template <typename T> T& as(ZXFormBaseComponent& element) {
    return static_cast<T&>(element);
}
template <typename T> const T& as(const ZXFormBaseComponent& element) {
    return static_cast<const T&>(element);
}

} // namespace

// Each test is a QTest data-driven pair: the _data slot declares columns and adds named rows, and
// the slot of the same name runs once per row, reading them with QFETCH or comparing against a
// column with QTEST.
class RecordsTest : public QObject {
    Q_OBJECT

private slots:
    // initTestCase runs once before the first test; init and cleanup run around every row of every
    // test.
    void initTestCase();
    void init();
    void cleanup();

    void newElementRecords_data();
    void newElementRecords();
    void recordsWrittenBack_data();
    void recordsWrittenBack();
    void geometryDefaults_data();
    void geometryDefaults();
    void fontSizeDefaults_data();
    void fontSizeDefaults();
    void labelSizesRoundTrip_data();
    void labelSizesRoundTrip();
    void exactComparisons_data();
    void exactComparisons();
    void dropDownItems_data();
    void dropDownItems();
    void itemChildren_data();
    void itemChildren();
    void emptyBkColorKeepsBackground_data();
    void emptyBkColorKeepsBackground();
    void textsRoundTrip_data();
    void textsRoundTrip();
    void escapedAttributes_data();
    void escapedAttributes();
    void pictureNames_data();
    void pictureNames();
    void malformedColourStopsReading_data();
    void malformedColourStopsReading();

private:
    // The path ends in a slash, so a picture name is joined by plain concatenation; pictureNames
    // builds the expected imageFolder the same way.
    QString formFolder() const { return root_.path() + QStringLiteral("/form/"); }

    // Created when the test object is built and removed with its contents when the object is
    // destroyed, so nothing written under it outlives the run.
    QTemporaryDir root_;
};

void RecordsTest::initTestCase() {
    // An invalid directory would make every later path meaningless, so the case stops here first.
    QVERIFY(root_.isValid());
    QVERIFY(QDir(root_.path()).mkpath(QStringLiteral("form")));
    // The secret folder is a sibling of form, so a record inside the form folder can only name it
    // through a parent-folder step such as ../secret.
    QVERIFY(QDir(root_.path()).mkpath(QStringLiteral("secret")));
    // A picture outside the form's folder that a record must not reach.
    QImage secret(40, 30, QImage::Format_ARGB32);
    secret.fill(Qt::red);
    // The picture is encoded as PNG under a .GIF name; the rows that name it expect it not to load
    // at all, and its 40 by 30 size would show if it did.
    QVERIFY(secret.save(root_.path() + QStringLiteral("/secret/Send.GIF"), "PNG"));
    // 31 by 17 differs from every default size, so in pictureNames a loaded picture shows itself
    // through the element's bounds.
    QImage own(31, 17, QImage::Format_ARGB32);
    own.fill(Qt::blue);
    QVERIFY(own.save(formFolder() + QStringLiteral("Own.PNG"), "PNG"));
}

void RecordsTest::init() {
    // copyStyleOnCreate is global state that record reading consults; setting it false before and
    // after each row keeps the result independent of row order.
    copyStyleOnCreate = false;
}
void RecordsTest::cleanup() {
    copyStyleOnCreate = false;
}

void RecordsTest::newElementRecords_data() {
    // Records written by freshly added elements, compared character for character, including
    // indentation, CRLF line ends and the closing blank line.
    QTest::addColumn<ElementKind>("kind");
    QTest::addColumn<QString>("expected");

    // The default caption of check boxes, radio buttons and labels; it is measured at 9 points for
    // the first two and at 10 points for the label.
    const QString caption = QStringLiteral("Your Text Here");
    const QSize check = textExtent(captionFont(9), caption);
    const QSize label = textExtent(captionFont(10), caption);

    // A new text input is 175 by 22, writes an empty initvalue, indents fontname and fontcolor by
    // two spaces, and puts its closing tag on its own line after the lone '>'.
    QTest::newRow("text input") << ElementKind::TextInput
                                << QStringLiteral("<textinput\r\n"
                                                  " name=\"My Input Box 1\"\r\n"
                                                  " x=\"0\"\r\n"
                                                  " y=\"0\"\r\n"
                                                  " w=\"175\"\r\n"
                                                  " h=\"22\"\r\n"
                                                  " initvalue=\"\"\r\n"
                                                  " bkcolor=\"0xFFFFFF\"\r\n"
                                                  "  fontname=\"Arial\"\r\n"
                                                  "  fontcolor=\"0x000000\"\r\n"
                                                  ">\r\n"
                                                  "</textinput>\r\n\r\n");
    // A new text area is 100 by 50 with wordwrap on; its closing tag follows the '>' on the same
    // line, unlike the text input.
    QTest::newRow("text area") << ElementKind::TextArea
                               << QStringLiteral("<textarea\r\n"
                                                 " name=\"My Text Area 1\"\r\n"
                                                 " x=\"0\"\r\n"
                                                 " y=\"0\"\r\n"
                                                 " w=\"100\"\r\n"
                                                 " h=\"50\"\r\n"
                                                 " initvalue=\"\"\r\n"
                                                 " wordwrap=\"true\"\r\n"
                                                 " bkcolor=\"0xFFFFFF\"\r\n"
                                                 "  fontsize=\"12\"\r\n"
                                                 "  fontname=\"Arial\"\r\n"
                                                 "  fontcolor=\"0x000000\"\r\n"
                                                 "></textarea>\r\n\r\n");
    // Width is the caption advance plus 16 and height the line height plus 4, with the caption at
    // 9 points, that is 12 px, which is also the fontsize value written.
    QTest::newRow("check box (h is height + 4)") << ElementKind::CheckBox
                                                 << QStringLiteral("<checkbox\r\n"
                                                                   " name=\"My Check Box 1\"\r\n"
                                                                   " x=\"0\"\r\n"
                                                                   " y=\"0\"\r\n"
                                                                   " w=\"%1\"\r\n"
                                                                   " h=\"%2\"\r\n"
                                                                   " label=\"Your Text Here\"\r\n"
                                                                   " labelPos=\"right\"\r\n"
                                                                   " value=\"checked\"\r\n"
                                                                   "  fontsize=\"12\"\r\n"
                                                                   "  fontname=\"Arial\"\r\n"
                                                                   "  fontcolor=\"0x000000\"\r\n"
                                                                   "></checkbox>\r\n\r\n")
                                                        .arg(check.width() + 16)
                                                        .arg(check.height() + 4);
    // Sized exactly like the check box from the same caption, and adds groupname and value between
    // labelPos and the font lines.
    QTest::newRow("radio button") << ElementKind::RadioButton
                                  << QStringLiteral("<radiobutton\r\n"
                                                    " name=\"My Radio Button 1\"\r\n"
                                                    " x=\"0\"\r\n"
                                                    " y=\"0\"\r\n"
                                                    " w=\"%1\"\r\n"
                                                    " h=\"%2\"\r\n"
                                                    " label=\"Your Text Here\"\r\n"
                                                    " labelPos=\"right\"\r\n"
                                                    " groupname=\"Group 1\"\r\n"
                                                    " value=\"radiobutton1\"\r\n"
                                                    "  fontsize=\"12\"\r\n"
                                                    "  fontname=\"Arial\"\r\n"
                                                    "  fontcolor=\"0x000000\"\r\n"
                                                    "></radiobutton>\r\n\r\n")
                                         .arg(check.width() + 16)
                                         .arg(check.height() + 4);
    // Width is the caption advance plus 4 and height the bare line height; the 10-point caption is
    // written as fontsize 13, which here sits after fontcolor rather than before fontname.
    QTest::newRow("label (10 points written as 13)")
        << ElementKind::Label
        << QStringLiteral("<label\r\n"
                          " name=\"My Text 1\"\r\n"
                          " x=\"0\"\r\n"
                          " y=\"0\"\r\n"
                          " w=\"%1\"\r\n"
                          " h=\"%2\"\r\n"
                          " text=\"Your Text Here\"\r\n"
                          "  fontname=\"Arial\"\r\n"
                          "  fontcolor=\"0x000000\"\r\n"
                          "  fontsize=\"13\"\r\n"
                          "></label>\r\n\r\n")
               .arg(label.width() + 4)
               .arg(label.height());
    // A drop-down writes its colours and isemail before w and h, closes its start tag on the h
    // line, and writes one default item as a child element.
    QTest::newRow("drop-down") << ElementKind::DropDown
                               << QStringLiteral("<combobox\r\n"
                                                 " name=\"My Drop Down 1\"\r\n"
                                                 " x=\"0\"\r\n"
                                                 " y=\"0\"\r\n"
                                                 " bkcolor=\"0xFFFFFF\"\r\n"
                                                 " fontcolor=\"0x000000\"\r\n"
                                                 " isemail=\"false\"\r\n"
                                                 " w=\"100\"\r\n"
                                                 " h=\"20\">\r\n"
                                                 "  <item name=\"Select One...\"></item>\r\n"
                                                 "</combobox>\r\n\r\n");
    // Same layout as the drop-down without isemail, and with its own default item text.
    QTest::newRow("list") << ElementKind::List
                          << QStringLiteral("<list\r\n"
                                            " name=\"My List Box 1\"\r\n"
                                            " x=\"0\"\r\n"
                                            " y=\"0\"\r\n"
                                            " bkcolor=\"0xFFFFFF\"\r\n"
                                            " fontcolor=\"0x000000\"\r\n"
                                            " w=\"100\"\r\n"
                                            " h=\"50\">\r\n"
                                            "  <item name=\"Choose One...\"></item>\r\n"
                                            "</list>\r\n\r\n");
    // The Button kind writes the submitbutton tag with isbrowse "f"; fontname and fontcolor are
    // indented by one space here and fontsize by two.
    QTest::newRow("button") << ElementKind::Button
                            << QStringLiteral("<submitbutton\r\n"
                                              " name=\"Submit Button 1\"\r\n"
                                              " x=\"0\"\r\n"
                                              " y=\"0\"\r\n"
                                              " w=\"100\"\r\n"
                                              " h=\"20\"\r\n"
                                              " label=\"Submit\"\r\n"
                                              " fontname=\"Arial\"\r\n"
                                              " fontcolor=\"0x000000\"\r\n"
                                              "  fontsize=\"12\"\r\n"
                                              " isbrowse=\"f\"\r\n"
                                              "></submitbutton>\r\n\r\n");
    // An image without a picture name writes an empty string, not an empty record.
    QTest::newRow("image without a picture name writes nothing") << ElementKind::Image << QString();
}

void RecordsTest::newElementRecords() {
    QFETCH(ElementKind, kind);
    RecordingHost host;
    ZXFlashForm form(host);
    // addElement applies creation defaults, which differ from the defaults used when a record
    // leaves an attribute out.
    const ZXFormBaseComponent& element = form.addElement(kind);
    QTEST(element.WriteRecord(), "expected");
}

// Reading a record and writing it back: optional lines appear only when their value is set, in
// their fixed places, and values the writer normalises come out normalised.
void RecordsTest::recordsWrittenBack_data() {
    QTest::addColumn<QString>("record");
    QTest::addColumn<QString>("expected");

    // Every optional attribute is set, so every optional line appears, each at its fixed place
    // between name and emailbox.
    QTest::newRow("text input with every option")
        << QStringLiteral(
               "<textinput name=\"Email\" x=\"8\" y=\"12\" w=\"150\" h=\"24\" initvalue=\"you\" "
               "maxchars=\"40\" password=\"true\" focused=\"true\" bkcolor=\"0xFFFF99\" "
               "fontbold=\"bold\" fontitalic=\"italic\" fontname=\"Verdana\" "
               "fontcolor=\"0x0000FF\" required=\"true\" emailbox=\"true\"/>")
        << QStringLiteral("<textinput\r\n"
                          " name=\"Email\"\r\n"
                          " x=\"8\"\r\n"
                          " y=\"12\"\r\n"
                          " w=\"150\"\r\n"
                          " h=\"24\"\r\n"
                          " initvalue=\"you\"\r\n"
                          " maxchars=\"40\"\r\n"
                          " password=\"true\"\r\n"
                          " focused=\"true\"\r\n"
                          " bkcolor=\"0xFFFF99\"\r\n"
                          " fontbold=\"bold\"\r\n"
                          " fontitalic=\"italic\"\r\n"
                          "  fontname=\"Verdana\"\r\n"
                          "  fontcolor=\"0x0000FF\"\r\n"
                          " required=\"true\"\r\n"
                          " emailbox=\"true\"\r\n"
                          ">\r\n"
                          "</textinput>\r\n\r\n");
    // A negative maxchars and a false password leave their lines out; the missing w, h, initvalue
    // and colours come back as 100, 22, an empty string, white and black.
    QTest::newRow("text input: negative maxchars and unset flags write nothing")
        << QStringLiteral(
               "<textinput name=\"A\" x=\"1\" y=\"2\" maxchars=\"-5\" password=\"false\" "
               "fontname=\"Arial\"/>")
        << QStringLiteral("<textinput\r\n"
                          " name=\"A\"\r\n"
                          " x=\"1\"\r\n"
                          " y=\"2\"\r\n"
                          " w=\"100\"\r\n"
                          " h=\"22\"\r\n"
                          " initvalue=\"\"\r\n"
                          " bkcolor=\"0xFFFFFF\"\r\n"
                          "  fontname=\"Arial\"\r\n"
                          "  fontcolor=\"0x000000\"\r\n"
                          ">\r\n"
                          "</textinput>\r\n\r\n");
    // The text area puts wordwrap and required before bkcolor, whereas the text input writes
    // required and emailbox after the font lines.
    QTest::newRow("text area with every option")
        << QStringLiteral("<textarea name=\"Notes\" x=\"4\" y=\"8\" w=\"200\" h=\"80\" "
                          "initvalue=\"hi\" maxchars=\"300\" password=\"true\" focused=\"true\" "
                          "wordwrap=\"true\" required=\"true\" bkcolor=\"0x102030\" "
                          "fontbold=\"bold\" fontitalic=\"italic\" fontsize=\"18\" "
                          "fontname=\"Verdana\" fontcolor=\"0xFF0000\"/>")
        << QStringLiteral("<textarea\r\n"
                          " name=\"Notes\"\r\n"
                          " x=\"4\"\r\n"
                          " y=\"8\"\r\n"
                          " w=\"200\"\r\n"
                          " h=\"80\"\r\n"
                          " initvalue=\"hi\"\r\n"
                          " maxchars=\"300\"\r\n"
                          " password=\"true\"\r\n"
                          " focused=\"true\"\r\n"
                          " wordwrap=\"true\"\r\n"
                          " required=\"true\"\r\n"
                          " bkcolor=\"0x102030\"\r\n"
                          " fontbold=\"bold\"\r\n"
                          " fontitalic=\"italic\"\r\n"
                          "  fontsize=\"18\"\r\n"
                          "  fontname=\"Verdana\"\r\n"
                          "  fontcolor=\"0xFF0000\"\r\n"
                          "></textarea>\r\n\r\n");
    // A record with only a name gives 0,0,100,20 and fontsize 16; the missing fontname is written
    // as an empty value rather than Arial, and the missing wordwrap reads as off, so no wordwrap
    // line appears.
    QTest::newRow("text area without wordwrap, fontsize or fontname")
        << QStringLiteral("<textarea name=\"T\"/>")
        << QStringLiteral("<textarea\r\n"
                          " name=\"T\"\r\n"
                          " x=\"0\"\r\n"
                          " y=\"0\"\r\n"
                          " w=\"100\"\r\n"
                          " h=\"20\"\r\n"
                          " initvalue=\"\"\r\n"
                          " bkcolor=\"0xFFFFFF\"\r\n"
                          "  fontsize=\"16\"\r\n"
                          "  fontname=\"\"\r\n"
                          "  fontcolor=\"0x000000\"\r\n"
                          "></textarea>\r\n\r\n");

    // Measured at 14 points bold italic, the point size this record's fontsize 18 is expected to
    // read as; the record's own 400 by 90 is replaced by the size computed from the caption.
    const QSize bigCheck = textExtent(captionFont(14, true, true), QStringLiteral("Tick me"));
    // The check box writes labelPos right and value checked whatever the record said, so left and
    // yes are both replaced.
    QTest::newRow("check box with every option; labelPos and value normalised")
        << QStringLiteral(
               "<checkbox name=\"C\" x=\"3\" y=\"5\" w=\"400\" h=\"90\" focused=\"true\" "
               "label=\"Tick me\" labelPos=\"left\" value=\"yes\" fontbold=\"bold\" "
               "fontitalic=\"italic\" checked=\"true\" fontsize=\"18\" "
               "fontname=\"Arial\" fontcolor=\"0x00FF00\"/>")
        << QStringLiteral("<checkbox\r\n"
                          " name=\"C\"\r\n"
                          " x=\"3\"\r\n"
                          " y=\"5\"\r\n"
                          " w=\"%1\"\r\n"
                          " h=\"%2\"\r\n"
                          " focused=\"true\"\r\n"
                          " label=\"Tick me\"\r\n"
                          " labelPos=\"right\"\r\n"
                          " value=\"checked\"\r\n"
                          " fontbold=\"bold\"\r\n"
                          " fontitalic=\"italic\"\r\n"
                          " checked=\"true\"\r\n"
                          "  fontsize=\"18\"\r\n"
                          "  fontname=\"Arial\"\r\n"
                          "  fontcolor=\"0x00FF00\"\r\n"
                          "></checkbox>\r\n\r\n")
               .arg(bigCheck.width() + 16)
               .arg(bigCheck.height() + 4);

    // Fontsize 16 is paired with a 13-point caption; the radio button keeps its value yes, and
    // writes labelPos after the font style lines rather than straight after label.
    const QSize radio = textExtent(captionFont(13, true, true), QStringLiteral("Yes"));
    QTest::newRow("radio button with every option")
        << QStringLiteral("<radiobutton name=\"R\" x=\"7\" y=\"9\" w=\"400\" h=\"90\" "
                          "focused=\"true\" label=\"Yes\" fontbold=\"bold\" fontitalic=\"italic\" "
                          "groupname=\"Group 7\" value=\"yes\" checked=\"true\" fontsize=\"16\" "
                          "fontname=\"Arial\" fontcolor=\"0x0000FF\"/>")
        << QStringLiteral("<radiobutton\r\n"
                          " name=\"R\"\r\n"
                          " x=\"7\"\r\n"
                          " y=\"9\"\r\n"
                          " w=\"%1\"\r\n"
                          " h=\"%2\"\r\n"
                          " focused=\"true\"\r\n"
                          " label=\"Yes\"\r\n"
                          " fontbold=\"bold\"\r\n"
                          " fontitalic=\"italic\"\r\n"
                          " labelPos=\"right\"\r\n"
                          " groupname=\"Group 7\"\r\n"
                          " value=\"yes\"\r\n"
                          " checked=\"true\"\r\n"
                          "  fontsize=\"16\"\r\n"
                          "  fontname=\"Arial\"\r\n"
                          "  fontcolor=\"0x0000FF\"\r\n"
                          "></radiobutton>\r\n\r\n")
               .arg(radio.width() + 16)
               .arg(radio.height() + 4);

    // An unknown movie size keeps the caption at the size drawn before: 9 points from creation.
    const QSize plainRadio = textExtent(captionFont(9), QStringLiteral("No"));
    // Without a groupname attribute no groupname line is written, and the record's fontsize 14 is
    // written back as read.
    QTest::newRow("radio button: no group, unknown font size kept")
        << QStringLiteral("<radiobutton name=\"R\" label=\"No\" value=\"v\" fontsize=\"14\" "
                          "fontname=\"Arial\"/>")
        << QStringLiteral("<radiobutton\r\n"
                          " name=\"R\"\r\n"
                          " x=\"0\"\r\n"
                          " y=\"0\"\r\n"
                          " w=\"%1\"\r\n"
                          " h=\"%2\"\r\n"
                          " label=\"No\"\r\n"
                          " labelPos=\"right\"\r\n"
                          " value=\"v\"\r\n"
                          "  fontsize=\"14\"\r\n"
                          "  fontname=\"Arial\"\r\n"
                          "  fontcolor=\"0x000000\"\r\n"
                          "></radiobutton>\r\n\r\n")
               .arg(plainRadio.width() + 16)
               .arg(plainRadio.height() + 4);

    // Fontsize 19 reads as 14 points, and the caption at that size, bold and italic, decides width
    // and height instead of the record's 400 by 90.
    const QSize label = textExtent(captionFont(14, true, true), QStringLiteral("Hello"));
    QTest::newRow("label bold and italic at 14 points")
        << QStringLiteral("<label name=\"L\" x=\"2\" y=\"3\" w=\"400\" h=\"90\" text=\"Hello\" "
                          "fontbold=\"bold\" fontitalic=\"italic\" fontname=\"Arial\" "
                          "fontcolor=\"0x808080\" fontsize=\"19\"/>")
        << QStringLiteral("<label\r\n"
                          " name=\"L\"\r\n"
                          " x=\"2\"\r\n"
                          " y=\"3\"\r\n"
                          " w=\"%1\"\r\n"
                          " h=\"%2\"\r\n"
                          " text=\"Hello\"\r\n"
                          " fontbold=\"bold\"\r\n"
                          " fontitalic=\"italic\"\r\n"
                          "  fontname=\"Arial\"\r\n"
                          "  fontcolor=\"0x808080\"\r\n"
                          "  fontsize=\"19\"\r\n"
                          "></label>\r\n\r\n")
               .arg(label.width() + 4)
               .arg(label.height());

    // With isemail true the items are kept in their stored, masked form and written back
    // unchanged; dropDownItems covers how they read.
    QTest::newRow("drop-down with e-mail items")
        << QStringLiteral("<combobox name=\"D\" x=\"1\" y=\"2\" bkcolor=\"0x000080\" "
                          "fontcolor=\"0xFFFFFF\" isemail=\"true\" w=\"150\" h=\"21\">"
                          "<item name=\"Select One...\"/><item name=\"Sales:s;example=com\"/>"
                          "</combobox>")
        << QStringLiteral("<combobox\r\n"
                          " name=\"D\"\r\n"
                          " x=\"1\"\r\n"
                          " y=\"2\"\r\n"
                          " bkcolor=\"0x000080\"\r\n"
                          " fontcolor=\"0xFFFFFF\"\r\n"
                          " isemail=\"true\"\r\n"
                          " w=\"150\"\r\n"
                          " h=\"21\">\r\n"
                          "  <item name=\"Select One...\"></item>\r\n"
                          "  <item name=\"Sales:s;example=com\"></item>\r\n"
                          "</combobox>\r\n\r\n");
    // A list record with no item children writes none back, unlike a new list, which gets a
    // default item.
    QTest::newRow("list without items")
        << QStringLiteral("<list name=\"L\" x=\"5\" y=\"6\" w=\"120\" h=\"70\"></list>")
        << QStringLiteral("<list\r\n"
                          " name=\"L\"\r\n"
                          " x=\"5\"\r\n"
                          " y=\"6\"\r\n"
                          " bkcolor=\"0xFFFFFF\"\r\n"
                          " fontcolor=\"0x000000\"\r\n"
                          " w=\"120\"\r\n"
                          " h=\"70\">\r\n"
                          "</list>\r\n\r\n");
    // The browsebutton tag is written back as read; the value attribute is dropped, and the
    // picture name keeps only its lower-cased file name. Its picture is missing because only the
    // file name is looked up in the form folder.
    QTest::newRow("browse button, bold and italic, picture missing")
        << QStringLiteral("<browsebutton name=\"Up\" x=\"10\" y=\"20\" w=\"90\" h=\"25\" "
                          "label=\"Upload\" value=\"kept\" fontname=\"Arial\" "
                          "fontcolor=\"0x112233\" image=\"Pics/Send.GIF\" fontbold=\"bold\" "
                          "fontitalic=\"italic\" fontsize=\"18\" isbrowse=\"t\"/>")
        << QStringLiteral("<browsebutton\r\n"
                          " name=\"Up\"\r\n"
                          " x=\"10\"\r\n"
                          " y=\"20\"\r\n"
                          " w=\"90\"\r\n"
                          " h=\"25\"\r\n"
                          " label=\"Upload\"\r\n"
                          " fontname=\"Arial\"\r\n"
                          " fontcolor=\"0x112233\"\r\n"
                          " image=\"send.gif\"\r\n"
                          " fontbold=\"bold\"\r\n"
                          " fontitalic=\"italic\"\r\n"
                          "  fontsize=\"18\"\r\n"
                          " isbrowse=\"t\"\r\n"
                          "></browsebutton>\r\n\r\n");
    // An image record writes only its picture name and position; name and w are read and then
    // ignored.
    QTest::newRow("image: only its picture name and position")
        << QStringLiteral("<image name=\"ignored\" image=\"Back.JPG\" x=\"12\" y=\"34\" w=\"5\"/>")
        << QStringLiteral("<image\r\n"
                          " image=\"back.jpg\"\r\n"
                          " x=\"12\"\r\n"
                          " y=\"34\"\r\n"
                          "></image>\r\n\r\n");
}

void RecordsTest::recordsWrittenBack() {
    QFETCH(QString, record);
    RecordingHost host;
    ZXFlashForm form(host);
    // The folder is set before reading, so picture names in records are looked up in the temporary
    // form folder.
    form.folder = formFolder();
    const ZXFormBaseComponent& element = readRecord(form, record);
    QTEST(element.WriteRecord(), "expected");
}

// Bounds used when a record leaves geometry out; they differ from creation sizes, for example a
// new text input is 175 wide but a read one 100.
void RecordsTest::geometryDefaults_data() {
    QTest::addColumn<QString>("record");
    QTest::addColumn<QRect>("bounds");

    QTest::newRow("text input") << QStringLiteral("<textinput/>") << QRect(0, 0, 100, 22);
    // Only w is given, so h still falls back to 22.
    QTest::newRow("text input with w only")
        << QStringLiteral("<textinput x=\"5\" y=\"6\" w=\"60\"/>") << QRect(5, 6, 60, 22);
    QTest::newRow("text area") << QStringLiteral("<textarea/>") << QRect(0, 0, 100, 20);
    QTest::newRow("drop-down") << QStringLiteral("<combobox/>") << QRect(0, 0, 100, 20);
    QTest::newRow("list") << QStringLiteral("<list/>") << QRect(0, 0, 100, 20);
    QTest::newRow("button") << QStringLiteral("<submitbutton/>") << QRect(0, 0, 100, 20);
    // Values that are not plain integers fall back: x "left" gives 0, y "1.5" gives 0, and the
    // empty w gives 100, while h "0x20" is taken as hex and gives 32.
    QTest::newRow("non-numbers fall back")
        << QStringLiteral("<textarea x=\"left\" y=\"1.5\" w=\"\" h=\"0x20\"/>")
        << QRect(0, 0, 100, 32);
}

void RecordsTest::geometryDefaults() {
    QFETCH(QString, record);
    RecordingHost host;
    ZXFlashForm form(host);
    QTEST(readRecord(form, record).bounds(), "bounds");
}

void RecordsTest::fontSizeDefaults_data() {
    QTest::addColumn<QString>("record");
    QTest::addColumn<int>("fontSize");

    // These kinds read a missing or non-numeric fontsize as 16.
    QTest::newRow("text area") << QStringLiteral("<textarea/>") << 16;
    QTest::newRow("check box") << QStringLiteral("<checkbox/>") << 16;
    QTest::newRow("radio button") << QStringLiteral("<radiobutton/>") << 16;
    QTest::newRow("button") << QStringLiteral("<submitbutton/>") << 16;
    QTest::newRow("check box, not a number")
        << QStringLiteral("<checkbox fontsize=\"big\"/>") << 16;
    // A label turns the fontsize it reads into points: missing or non-numeric gives 10, 19 and 18
    // both give 14, 12 also gives 10, and 9 and 100 are kept as they are.
    QTest::newRow("label") << QStringLiteral("<label/>") << 10;
    QTest::newRow("label, not a number") << QStringLiteral("<label fontsize=\"x\"/>") << 10;
    QTest::newRow("label 19") << QStringLiteral("<label fontsize=\"19\"/>") << 14;
    QTest::newRow("label 18") << QStringLiteral("<label fontsize=\"18\"/>") << 14;
    QTest::newRow("label 12") << QStringLiteral("<label fontsize=\"12\"/>") << 10;
    QTest::newRow("label 9 kept") << QStringLiteral("<label fontsize=\"9\"/>") << 9;
    QTest::newRow("label 100 kept") << QStringLiteral("<label fontsize=\"100\"/>") << 100;
}

void RecordsTest::fontSizeDefaults() {
    QFETCH(QString, record);
    RecordingHost host;
    ZXFlashForm form(host);
    QTEST(readRecord(form, record).fontSize(), "fontSize");
}

void RecordsTest::labelSizesRoundTrip_data() {
    QTest::addColumn<int>("points");
    QTest::addColumn<int>("movie");
    // Each pair is a label point size and the fontsize value it is written as; 10 to 13 matches
    // the new-label record above.
    const int table[][2] = {{8, 11},  {10, 13}, {12, 16}, {14, 19}, {18, 23},
                            {24, 32}, {36, 49}, {48, 64}, {72, 96}};
    for (const auto& row : table)
        QTest::addRow("%d points", row[0]) << row[0] << row[1];
}

void RecordsTest::labelSizesRoundTrip() {
    QFETCH(int, points);
    QFETCH(int, movie);
    RecordingHost host;
    ZXFlashForm form(host);
    ZXFormLabel& label = form.addLabel();
    label.setFontSize(points);
    const QString record = label.WriteRecord();
    // The value is matched with its CRLF and two-space indent on both sides, so a longer number
    // that merely contains these digits cannot pass.
    QVERIFY2(record.contains(QStringLiteral("\r\n  fontsize=\"%1\"\r\n").arg(movie)),
             qPrintable(record));
    // Reading the record adds a second label to the same form; its point size must equal the one
    // set, so writing and reading are inverse for every size in the table.
    QCOMPARE(readRecord(form, record).fontSize(), points);
}

// Flags count only with their exact lower-case value.
void RecordsTest::exactComparisons_data() {
    QTest::addColumn<QString>("record");
    QTest::addColumn<ElementCheck>("flag");
    QTest::addColumn<bool>("expected");

    // Each check casts to the type its rows' records create; the focused and bold checks need no
    // cast because they read the base element.
    const ElementCheck focused = [](const ZXFormBaseComponent& e) { return e.focused; };
    const ElementCheck password = [](const ZXFormBaseComponent& e) {
        return as<ZXFormTextField>(e).password;
    };
    const ElementCheck emailBox = [](const ZXFormBaseComponent& e) {
        return as<ZXFormTextField>(e).emailBox;
    };
    const ElementCheck required = [](const ZXFormBaseComponent& e) {
        return as<ZXFormTextArea>(e).required;
    };
    const ElementCheck wordWrap = [](const ZXFormBaseComponent& e) {
        return as<ZXFormTextArea>(e).wordWrap;
    };
    const ElementCheck checkBoxChecked = [](const ZXFormBaseComponent& e) {
        return as<ZXFormCheckBox>(e).checked;
    };
    const ElementCheck radioChecked = [](const ZXFormBaseComponent& e) {
        return as<ZXFormRadioButton>(e).checked;
    };
    const ElementCheck isBrowse = [](const ZXFormBaseComponent& e) {
        return as<ZXFormButton>(e).isBrowse;
    };
    const ElementCheck isEmail = [](const ZXFormBaseComponent& e) {
        return as<ZXFormComboBox>(e).isEmail;
    };
    const ElementCheck bold = [](const ZXFormBaseComponent& e) { return e.fontBold(); };

    // Lower-case "true" sets the flag, and "True" on the same attribute leaves it clear.
    QTest::newRow("focused true") << QStringLiteral("<textinput focused=\"true\"/>") << focused
                                  << true;
    QTest::newRow("focused True") << QStringLiteral("<textinput focused=\"True\"/>") << focused
                                  << false;
    QTest::newRow("area focused True")
        << QStringLiteral("<textarea focused=\"True\"/>") << focused << false;
    // Upper case fails as well, so the comparison is exact rather than case-insensitive.
    QTest::newRow("password TRUE")
        << QStringLiteral("<textinput password=\"TRUE\"/>") << password << false;
    QTest::newRow("emailbox True")
        << QStringLiteral("<textinput emailbox=\"True\"/>") << emailBox << false;
    QTest::newRow("required True")
        << QStringLiteral("<textarea required=\"True\"/>") << required << false;
    // A missing wordwrap reads as off, even though a new text area starts with it on.
    QTest::newRow("wordwrap missing") << QStringLiteral("<textarea/>") << wordWrap << false;
    QTest::newRow("wordwrap True")
        << QStringLiteral("<textarea wordwrap=\"True\"/>") << wordWrap << false;
    QTest::newRow("check box checked True")
        << QStringLiteral("<checkbox checked=\"True\"/>") << checkBoxChecked << false;
    QTest::newRow("check box checked true")
        << QStringLiteral("<checkbox checked=\"true\"/>") << checkBoxChecked << true;
    QTest::newRow("radio checked True")
        << QStringLiteral("<radiobutton checked=\"True\"/>") << radioChecked << false;
    // A button's browse flag is set only by "t": a submitbutton tag with "t" gets it, and "T",
    // "true" or a bare browsebutton tag do not.
    QTest::newRow("isbrowse t") << QStringLiteral("<submitbutton isbrowse=\"t\"/>") << isBrowse
                                << true;
    QTest::newRow("isbrowse T") << QStringLiteral("<browsebutton isbrowse=\"T\"/>") << isBrowse
                                << false;
    QTest::newRow("isbrowse true")
        << QStringLiteral("<browsebutton isbrowse=\"true\"/>") << isBrowse << false;
    QTest::newRow("browse tag without isbrowse")
        << QStringLiteral("<browsebutton/>") << isBrowse << false;
    QTest::newRow("isemail True") << QStringLiteral("<combobox isemail=\"True\"/>") << isEmail
                                  << false;
    // Bold is set only by the exact lower-case "bold".
    QTest::newRow("fontbold Bold")
        << QStringLiteral("<textinput fontbold=\"Bold\"/>") << bold << false;
}

void RecordsTest::exactComparisons() {
    QFETCH(QString, record);
    QFETCH(ElementCheck, flag);
    RecordingHost host;
    ZXFlashForm form(host);
    // The row's check is applied to the freshly read element and its result compared with the
    // expected column.
    QTEST(flag(readRecord(form, record)), "expected");
}

void RecordsTest::dropDownItems_data() {
    QTest::addColumn<QString>("isEmail");
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("item");

    // With isemail "true" every ';' in the stored item becomes '@' and every '=' becomes '.',
    // across the whole item and not only the address part.
    QTest::newRow("address unmasked") << "true"
                                      << "Sales:sales;example=com"
                                      << "Sales:sales@example.com";
    // Here the label part is unmasked too: "Mr=" becomes "Mr.".
    QTest::newRow("dots in the label too") << "true"
                                           << "Mr= Smith:js;mail=example=org"
                                           << "Mr. Smith:js@mail.example.org";
    // An item without ';' or '=' reads unchanged.
    QTest::newRow("no at sign") << "true"
                                << "Select One..."
                                << "Select One...";
    // The XML parser turns the entities into characters first, and the unmasking is then applied
    // to the result.
    QTest::newRow("escaped and masked") << "true"
                                        << "R&amp;D &lt;x&gt;:rd;example=com"
                                        << "R&D <x>:rd@example.com";
    // With isemail "false" or "True" nothing is unmasked, so ';' and '=' stay.
    QTest::newRow("not e-mail keeps ; and =") << "false"
                                              << "a;b=c"
                                              << "a;b=c";
    QTest::newRow("True is not e-mail") << "True"
                                        << "a;b=c"
                                        << "a;b=c";
}

// The item is read with the record's isemail, and written back exactly as it was stored.
void RecordsTest::dropDownItems() {
    QFETCH(QString, isEmail);
    QFETCH(QString, stored);
    QFETCH(QString, item);
    RecordingHost host;
    ZXFlashForm form(host);
    auto& dropDown = as<ZXFormComboBox>(
        readRecord(form, QStringLiteral("<combobox isemail=\"%1\"><item name=\"%2\"/></combobox>")
                             .arg(isEmail, stored)));
    QCOMPARE(dropDown.items(), QStringList{item});
    // The write must reproduce the stored form exactly, masking and entities included, on a line
    // indented by two spaces.
    QVERIFY2(dropDown.WriteRecord().contains(
                 QStringLiteral("\r\n  <item name=\"%1\"></item>\r\n").arg(stored)),
             qPrintable(dropDown.WriteRecord()));
}

void RecordsTest::itemChildren_data() {
    QTest::addColumn<QString>("tag");
    QTest::newRow("drop-down") << "combobox";
    QTest::newRow("list") << "list";
}

void RecordsTest::itemChildren() {
    QFETCH(QString, tag);
    RecordingHost host;
    ZXFlashForm form(host);
    // The record mixes a text node, an ITEM and an Item tag, a comment, an option element, an item
    // with an extra attribute and content, and a bare item.
    const QString record =
        QStringLiteral("<%1 name=\"x\">text<ITEM name=\"A\"/><!-- note --><option name=\"X\"/>"
                       "<Item name=\"B\" value=\"v\">content</Item><item/></%1>")
            .arg(tag);
    // Both tags are read through ItemElement, so one expectation covers the drop-down and the
    // list.
    const auto& element = as<ItemElement>(readRecord(form, record));
    // Only item children in any letter case count, each by its name attribute, with an empty
    // string when it has none; text, comments, option, extra attributes and content are skipped.
    QCOMPARE(element.items(), (QStringList{"A", "B", ""}));
}

void RecordsTest::emptyBkColorKeepsBackground_data() {
    QTest::addColumn<ElementKind>("kind");
    QTest::addColumn<QString>("tag");
    QTest::addColumn<bool>("copyStyle");
    QTest::addColumn<Color>("expected");

    // A colour that differs from the white default, so a copied background can be told apart from
    // the fallback.
    const Color copied = rgbColor(0x33, 0x66, 0x99);
    QTest::newRow("text input, copied") << ElementKind::TextInput << "textinput" << true << copied;
    QTest::newRow("text input, not copied")
        << ElementKind::TextInput << "textinput" << false << kWhite;
    QTest::newRow("text area, copied") << ElementKind::TextArea << "textarea" << true << copied;
    QTest::newRow("drop-down, copied") << ElementKind::DropDown << "combobox" << true << copied;
    QTest::newRow("list, copied") << ElementKind::List << "list" << true << copied;
}

void RecordsTest::emptyBkColorKeepsBackground() {
    QFETCH(ElementKind, kind);
    QFETCH(QString, tag);
    QFETCH(bool, copyStyle);
    RecordingHost host;
    ZXFlashForm form(host);
    // An element of the same kind with this background exists before the flag is set; an empty
    // bkcolor then takes it when copying is on and white when it is off.
    form.addElement(kind).bkColor = rgbColor(0x33, 0x66, 0x99);
    copyStyleOnCreate = copyStyle;
    const ZXFormBaseComponent& read =
        readRecord(form, QStringLiteral("<%1 bkcolor=\"\"/>").arg(tag));
    QTEST(read.bkColor, "expected");
}

// Texts with markup characters and line breaks survive writing and reading back.
void RecordsTest::textsRoundTrip_data() {
    QTest::addColumn<ElementKind>("kind");
    QTest::addColumn<TextSetter>("set");
    QTest::addColumn<TextGetter>("get");

    QTest::newRow("text input start text")
        << ElementKind::TextInput << TextSetter([](ZXFormBaseComponent& e, const QString& t) {
               as<ZXFormTextField>(e).initValue = t;
           })
        << TextGetter(
               [](const ZXFormBaseComponent& e) { return as<ZXFormTextField>(e).initValue; });
    QTest::newRow("text area start text")
        << ElementKind::TextArea << TextSetter([](ZXFormBaseComponent& e, const QString& t) {
               as<ZXFormTextArea>(e).initValue = t;
           })
        << TextGetter([](const ZXFormBaseComponent& e) { return as<ZXFormTextArea>(e).initValue; });
    QTest::newRow("check box label")
        << ElementKind::CheckBox << TextSetter([](ZXFormBaseComponent& e, const QString& t) {
               as<ZXFormCheckBox>(e).setLabel(t);
           })
        << TextGetter([](const ZXFormBaseComponent& e) { return as<ZXFormCheckBox>(e).label(); });
    QTest::newRow("radio button label")
        << ElementKind::RadioButton << TextSetter([](ZXFormBaseComponent& e, const QString& t) {
               as<ZXFormRadioButton>(e).setLabel(t);
           })
        << TextGetter(
               [](const ZXFormBaseComponent& e) { return as<ZXFormRadioButton>(e).label(); });
    QTest::newRow("radio button group and value")
        << ElementKind::RadioButton << TextSetter([](ZXFormBaseComponent& e, const QString& t) {
               as<ZXFormRadioButton>(e).groupName = t;
               as<ZXFormRadioButton>(e).value = t;
           })
        << TextGetter([](const ZXFormBaseComponent& e) {
               const auto& radio = as<ZXFormRadioButton>(e);
               return radio.groupName == radio.value ? radio.value : QStringLiteral("<differ>");
           });
    QTest::newRow("label text") << ElementKind::Label
                                << TextSetter([](ZXFormBaseComponent& e, const QString& t) {
                                       as<ZXFormLabel>(e).setText(t);
                                   })
                                << TextGetter([](const ZXFormBaseComponent& e) {
                                       return as<ZXFormLabel>(e).text();
                                   });
    QTest::newRow("button label") << ElementKind::Button
                                  << TextSetter([](ZXFormBaseComponent& e, const QString& t) {
                                         as<ZXFormButton>(e).label = t;
                                     })
                                  << TextGetter([](const ZXFormBaseComponent& e) {
                                         return as<ZXFormButton>(e).label;
                                     });
    QTest::newRow("drop-down item")
        << ElementKind::DropDown << TextSetter([](ZXFormBaseComponent& e, const QString& t) {
               auto& dropDown = as<ZXFormComboBox>(e);
               dropDown.clearItems();
               dropDown.AddItem(t);
           })
        << TextGetter([](const ZXFormBaseComponent& e) {
               return as<ZXFormComboBox>(e).items().join(u'|');
           });
    QTest::newRow("list item") << ElementKind::List
                               << TextSetter([](ZXFormBaseComponent& e, const QString& t) {
                                      auto& list = as<ZXFormList>(e);
                                      list.clearItems();
                                      list.AddItem(t);
                                  })
                               << TextGetter([](const ZXFormBaseComponent& e) {
                                      return as<ZXFormList>(e).items().join(u'|');
                                  });
    QTest::newRow("font name")
        << ElementKind::TextArea
        << TextSetter([](ZXFormBaseComponent& e, const QString& t) { e.setFontName(t); })
        << TextGetter([](const ZXFormBaseComponent& e) { return e.fontName(); });
}

void RecordsTest::textsRoundTrip() {
    QFETCH(ElementKind, kind);
    QFETCH(TextSetter, set);
    QFETCH(TextGetter, get);
    // The text has both quote kinds, an ampersand, angle brackets, a CRLF, a tab and a lone LF,
    // all characters that need escaping to survive an attribute.
    const QString text = QStringLiteral("Say \"hi\" & 'bye' <b>\r\nline 2\tend\nlast");
    RecordingHost host;
    ZXFlashForm form(host);
    // The element keeps its creation defaults apart from the one text the row's setter replaces.
    ZXFormBaseComponent& written = form.addElement(kind);
    set(written, text);
    const QString record = written.WriteRecord();
    // The value stays on its own line: no raw line break or tab reaches the file.
    QVERIFY2(!record.contains(u'\t') && !record.contains(QStringLiteral("\r\nline 2")),
             qPrintable(record));
    // The record is read back into the same form; the getter must return the exact text, line ends
    // included, and the radio getter returns "<differ>" when group name and value come back
    // unequal.
    QCOMPARE(get(readRecord(form, record)), text);
}

// Values written with entities: the name after its markup characters are dropped, and the values
// that could otherwise break the file.
void RecordsTest::escapedAttributes_data() {
    QTest::addColumn<ElementKind>("kind");
    QTest::addColumn<ElementSetup>("setup");
    QTest::addColumn<QString>("line");

    // The five markup characters become named entities, and CR, LF and tab become numeric
    // references so the value stays on one line.
    QTest::newRow("start text")
        << ElementKind::TextInput << ElementSetup([](ZXFormBaseComponent& e) {
               as<ZXFormTextField>(e).initValue = QStringLiteral("\"Q\" & 'A' <b>\r\nline 2\tend");
           })
        << QStringLiteral("\r\n initvalue=\"&quot;Q&quot; &amp; &apos;A&apos; &lt;b&gt;&#13;&#10;"
                          "line 2&#9;end\"\r\n");
    // In a name the double quotes and angle brackets are removed outright, while & and the single
    // quote are kept as entities.
    QTest::newRow("name loses quotes and brackets")
        << ElementKind::TextInput << ElementSetup([](ZXFormBaseComponent& e) {
               e.setName(QStringLiteral("A&B \"q\" <x> 'y'"));
           })
        << QStringLiteral("<textinput\r\n name=\"A&amp;B q x &apos;y&apos;\"\r\n");
    // Removing the brackets leaves "Fruit & Veg", with only the ampersand escaped.
    QTest::newRow("list name") << ElementKind::List << ElementSetup([](ZXFormBaseComponent& e) {
        e.setName(QStringLiteral("<Fruit & Veg>"));
    }) << QStringLiteral("<list\r\n name=\"Fruit &amp; Veg\"\r\n");
    // A check box font name sits on a line indented by two spaces; the button's, below, by one.
    QTest::newRow("font name") << ElementKind::CheckBox << ElementSetup([](ZXFormBaseComponent& e) {
        e.setFontName(QStringLiteral("Sans & \"Co\""));
    }) << QStringLiteral("\r\n  fontname=\"Sans &amp; &quot;Co&quot;\"\r\n");
    QTest::newRow("button font name")
        << ElementKind::Button
        << ElementSetup([](ZXFormBaseComponent& e) { e.setFontName(QStringLiteral("A<B")); })
        << QStringLiteral("\r\n fontname=\"A&lt;B\"\r\n");
    QTest::newRow("group name and value")
        << ElementKind::RadioButton << ElementSetup([](ZXFormBaseComponent& e) {
               as<ZXFormRadioButton>(e).groupName = QStringLiteral("G&\"1\"");
               as<ZXFormRadioButton>(e).value = QStringLiteral("<v>");
           })
        << QStringLiteral("\r\n groupname=\"G&amp;&quot;1&quot;\"\r\n value=\"&lt;v&gt;\"\r\n");
    QTest::newRow("label text") << ElementKind::Label << ElementSetup([](ZXFormBaseComponent& e) {
        as<ZXFormLabel>(e).setText(QStringLiteral("Name & Address"));
    }) << QStringLiteral("\r\n text=\"Name &amp; Address\"\r\n");
    // A button picture name loses its folder, is lower-cased and then escaped.
    QTest::newRow("button picture name")
        << ElementKind::Button << ElementSetup([](ZXFormBaseComponent& e) {
               as<ZXFormButton>(e).image = QStringLiteral("Pics/R&D \"1\".PNG");
           })
        << QStringLiteral("\r\n image=\"r&amp;d &quot;1&quot;.png\"\r\n");
    QTest::newRow("image picture name")
        << ElementKind::Image << ElementSetup([](ZXFormBaseComponent& e) {
               // Image picture names follow the same rule, written right after the tag line.
               as<ZXFormBkImage>(e).image = QStringLiteral("A&B.PNG");
           })
        << QStringLiteral("<image\r\n image=\"a&amp;b.png\"\r\n");
}

void RecordsTest::escapedAttributes() {
    QFETCH(ElementKind, kind);
    QFETCH(ElementSetup, setup);
    QFETCH(QString, line);
    RecordingHost host;
    ZXFlashForm form(host);
    ZXFormBaseComponent& element = form.addElement(kind);
    setup(element);
    const QString record = element.WriteRecord();
    QVERIFY2(record.contains(line), qPrintable(record));
    // Parsing the whole record confirms the escaping leaves well-formed XML, not only the one
    // expected line.
    QDomDocument doc;
    QVERIFY2(doc.setContent(record), "the record must stay well-formed XML");
}

// Picture names from a record are only file names: whatever folder they name, the picture is
// looked for in the form's own folder, and a missing one is remembered but not shown.
void RecordsTest::pictureNames_data() {
    QTest::addColumn<QString>("record");
    QTest::addColumn<QString>("image");
    QTest::addColumn<bool>("loaded");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QString>("written");

    // The folder part is dropped, and Send.GIF does not exist in the form folder, so nothing loads
    // and the bounds stay at the 100 by 20 default; the element keeps the name's case and writes
    // it lower-cased.
    QTest::newRow("button: parent folder")
        << QStringLiteral("<submitbutton image=\"../secret/Send.GIF\"/>") << "Send.GIF" << false
        << QSize(100, 20) << " image=\"send.gif\"";
    // Backslashes count as folder separators too; with no picture loaded, the record's own 80 by
    // 30 is kept.
    QTest::newRow("button: backslashes")
        << QStringLiteral("<submitbutton image=\"..\\secret\\Send.GIF\" w=\"80\" h=\"30\"/>")
        << "Send.GIF" << false << QSize(80, 30) << " image=\"send.gif\"";
    QTest::newRow("button: missing picture")
        << QStringLiteral("<submitbutton image=\"Missing.png\" w=\"120\" h=\"30\"/>")
        << "Missing.png" << false << QSize(120, 30) << " image=\"missing.png\"";
    // After the folder is dropped, Own.PNG is found in the form folder, so the picture loads and
    // the bounds take its 31 by 17.
    QTest::newRow("button: folder dropped, found in the form's folder")
        << QStringLiteral("<submitbutton image=\"../secret/Own.PNG\"/>") << "Own.PNG" << true
        << QSize(31, 17) << " image=\"own.png\"";
    QTest::newRow("image: parent folder")
        << QStringLiteral("<image image=\"../secret/Send.GIF\" x=\"3\" y=\"4\"/>") << "Send.GIF"
        << false << QSize(100, 20) << " image=\"send.gif\"";
    // An image element loads from the form folder in the same way and takes the picture's size.
    QTest::newRow("image: found in the form's folder")
        << QStringLiteral("<image image=\"Own.PNG\" x=\"3\" y=\"4\"/>") << "Own.PNG" << true
        << QSize(31, 17) << " image=\"own.png\"";
}

void RecordsTest::pictureNames() {
    QFETCH(QString, record);
    QFETCH(QString, image);
    QFETCH(bool, loaded);
    QFETCH(QString, written);
    RecordingHost host;
    ZXFlashForm form(host);
    // Set before reading, since picture lookup happens while the record is read.
    form.folder = formFolder();
    auto& element = as<PictureElement>(readRecord(form, record));
    QCOMPARE(element.image, image);
    QCOMPARE(element.hasPicture(), loaded);
    QTEST(element.bounds().size(), "size");
    // Only buttons carry imageFolder: the full path of the picture when it loaded, and the form
    // folder alone when it did not.
    if (element.kind() == ElementKind::Button) {
        const auto& button = as<ZXFormButton>(element);
        QCOMPARE(button.imageFolder, loaded ? formFolder() + image : formFolder());
    }
    const QString text = element.WriteRecord();
    // The written line is matched with its CRLF on both sides; the expected column already
    // includes its one-space indent.
    QVERIFY2(text.contains(QStringLiteral("\r\n") + written + QStringLiteral("\r\n")),
             qPrintable(text));
}

void RecordsTest::malformedColourStopsReading_data() {
    QTest::addColumn<QString>("record");
    // The colours cover a '#' prefix, non-hex digits after 0x, a negative number, no prefix, and
    // 0x with no digits.
    QTest::newRow("text input bkcolor #") << QStringLiteral("<textinput bkcolor=\"#FF0000\"/>");
    QTest::newRow("text input fontcolor") << QStringLiteral("<textinput fontcolor=\"0xGG0000\"/>");
    QTest::newRow("text area negative") << QStringLiteral("<textarea bkcolor=\"-1\"/>");
    QTest::newRow("check box") << QStringLiteral("<checkbox fontcolor=\"#000000\"/>");
    QTest::newRow("radio button") << QStringLiteral("<radiobutton fontcolor=\"12abc\"/>");
    QTest::newRow("label") << QStringLiteral("<label fontcolor=\"#FFFFFF\"/>");
    QTest::newRow("drop-down") << QStringLiteral("<combobox bkcolor=\"0x\"/>");
    QTest::newRow("list") << QStringLiteral("<list fontcolor=\"#123456\"/>");
    QTest::newRow("button") << QStringLiteral("<submitbutton fontcolor=\"#000000\"/>");
}

void RecordsTest::malformedColourStopsReading() {
    QFETCH(QString, record);
    RecordingHost host;
    ZXFlashForm form(host);
    // A bad colour must end the read with FormError rather than fall back to a default as bad
    // geometry or font sizes do.
    QVERIFY_THROWS_EXCEPTION(FormError, readRecord(form, record));
}

// QTEST_MAIN creates the Qt application object that font metrics and image saving rely on; the moc
// include is needed because the Q_OBJECT class is declared in this file.
QTEST_MAIN(RecordsTest)
#include "tst_records.moc"
