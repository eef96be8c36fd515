/*
 * Paints single elements into an image the way the surface does, then checks their pixels: the
 * sunken frame of the text and list kinds, the drop-down's field and arrow, the check box outline,
 * the dotted selection frame of every kind, the button face and caption, list items cut at the
 * bounds, picture sizing and the radio picture's placement by font size. Rendering does the
 * painting, and inkBounds finds pure-blue text so that caption and item positions can be measured.
 * One test also checks that painting a caption kind neither resizes it nor adds undo entries.
 */
#include "document/flash_form.h"
#include "elements/bk_image.h"
#include "elements/button.h"
#include "elements/check_box.h"
#include "elements/combo_box.h"
#include "elements/drawing.h"
#include "elements/element_art.h"
#include "elements/label.h"
#include "elements/list_box.h"
#include "elements/radio_button.h"
#include "elements/style_copy.h"
#include "test_support.h"

#include <QDomDocument>
#include <QFontMetrics>
#include <QPainter>
#include <QTemporaryDir>
#include <QTest>

using ElementSetup = void (*)(ZXFormBaseComponent&);
// Lets a setup function pointer be stored in a QTest data column.
Q_DECLARE_METATYPE(ElementSetup)

namespace {

// Room around the element, so drawing outside its bounds would show.
const int kMargin = 12;
// What the image holds where nothing was drawn; no element colour is this green.
const QRgb kUnpainted = qRgb(0, 128, 0);

// Frame greys checked on element edges below. The names follow the sunken frame, and the same
// values appear on other sides elsewhere, such as the dark kOuterTop on the check box's right and
// bottom.
const QRgb kOuterSide = qRgb(153, 153, 145);
const QRgb kInnerSide = qRgb(221, 221, 213);
const QRgb kOuterBottom = qRgb(221, 221, 213);
const QRgb kInnerBottom = qRgb(238, 238, 238);
const QRgb kInnerTop = qRgb(204, 204, 196);
const QRgb kOuterTop = qRgb(119, 119, 111);
const QRgb kRed = qRgb(255, 0, 0);
const QRgb kWhiteRgb = qRgb(255, 255, 255);

// The element painted the way the surface does it: a painter whose origin is the element's corner.
class Rendering {
public:
    // The image has kMargin on the left and top and kMargin + 60 on the right and bottom, so
    // overdraw on any side lands on kUnpainted pixels the tests can see.
    explicit Rendering(ZXFormBaseComponent& element)
        : image_(element.width() + 2 * kMargin + 60, element.height() + 2 * kMargin + 60,
                 QImage::Format_ARGB32) {
        image_.fill(kUnpainted);
        QPainter painter(&image_);
        painter.translate(kMargin, kMargin);
        // Paint gets a painter already shifted to the element's corner, as on the surface.
        element.Paint(painter);
    }

    // x and y in element coordinates; may lie outside the element.
    QRgb at(int x, int y) const { return image_.pixel(x + kMargin, y + kMargin); }
    // One past the largest element x the image holds, for loops that go through at(); height()
    // works the same way for y.
    int width() const { return image_.width() - kMargin; }
    int height() const { return image_.height() - kMargin; }

private:
    QImage image_;
};

// Text drawn in pure blue stands out from every grey the elements use.
bool isBlueInk(QRgb pixel) {
    // Greys have equal red and blue and never pass, while blue text and its anti-aliased edges
    // keep blue more than 80 above red.
    return qBlue(pixel) - qRed(pixel) > 80 && qGreen(pixel) < 200;
}

// Bounding box of the blue ink within rows [top, bottom) over the whole rendering.
QRect inkBounds(const Rendering& r, int top, int bottom) {
    // The box starts as a null rect, which |= replaces with the first pixel, so an empty result
    // means no ink; the rows are clamped to the image.
    QRect box;
    for (int y = std::max(top, -kMargin); y < std::min(bottom, r.height()); ++y)
        for (int x = -kMargin; x < r.width(); ++x)
            if (isBlueInk(r.at(x, y)))
                box |= QRect(x, y, 1, 1);
    return box;
}

QString rgbText(QRgb pixel) {
    return QStringLiteral("%1,%2,%3").arg(qRed(pixel)).arg(qGreen(pixel)).arg(qBlue(pixel));
}

ZXFormBaseComponent& readRecord(ZXFlashForm& form, const QString& xml) {
    QDomDocument doc;
    // Malformed XML aborts the whole run; otherwise the root tag picks the element kind and the
    // node is handed to the form to read.
    if (!doc.setContent(xml))
        qFatal("unparsable record fixture: %s", qPrintable(xml));
    const QDomElement node = doc.documentElement();
    return form.addFromRecord(*elementKindForTag(node.tagName()), node);
}

} // namespace

// Compares the colours as "r,g,b" text, so alpha is ignored and a failure prints the channels.
#define COMPARE_RGB(actual, expected) QCOMPARE(rgbText(actual), rgbText(expected))

class ElementPaintingTest : public QObject {
    Q_OBJECT

private slots:
    // Runs before each test function, so each one starts with copyStyleOnCreate cleared, whatever
    // earlier tests set.
    void init() { copyStyleOnCreate = false; }

    void sunkenFrame_data();
    void sunkenFrame();
    void dropDownFieldAndArrow();
    void checkBoxBox();
    void selectionMark_data();
    void selectionMark();
    void plainButton();
    void listItemsClipped();
    void imageTakesPictureSize();
    void captionKindsKeepTheirSize_data();
    void captionKindsKeepTheirSize();
    void radioPicture_data();
    void radioPicture();
};

void ElementPaintingTest::sunkenFrame_data() {
    QTest::addColumn<ElementKind>("kind");
    QTest::newRow("text input") << ElementKind::TextInput;
    QTest::newRow("text area") << ElementKind::TextArea;
    QTest::newRow("list") << ElementKind::List;
}

void ElementPaintingTest::sunkenFrame() {
    QFETCH(ElementKind, kind);
    RecordingHost host;
    ZXFlashForm form(host);
    ZXFormBaseComponent& element = form.addElement(kind);
    // The list is emptied so no item text covers the field pixels.
    if (kind == ElementKind::List)
        static_cast<ZXFormList&>(element).clearItems();
    element.bkColor = rgbColor(10, 200, 30);
    form.deselectAll();
    const Rendering r(element);
    const int w = element.width(), h = element.height();

    // Outer ring: side grey at the corners and on the side columns, a dark top row from x = 1 to w
    // - 2, and a light bottom row. Inner ring: a top row from x = 1 to w - 3, side columns from y
    // = 2 at x = 1 or y = 1 at x = w - 2, and a bottom row from x = 2. The field runs from (2, 2)
    // to (w - 3, h - 3), and (-1, 0) and (w, h) show nothing is drawn outside.
    const struct {
        QPoint point;
        QRgb colour;
    } expected[] = {
        {{0, 0}, kOuterSide},
        {{0, h - 1}, kOuterSide},
        {{w - 1, 0}, kOuterSide},
        {{w - 1, h - 1}, kOuterSide},
        {{1, 0}, kOuterTop},
        {{w - 2, 0}, kOuterTop},
        {{1, 1}, kInnerTop},
        {{w - 3, 1}, kInnerTop},
        {{1, 2}, kInnerSide},
        {{1, h - 2}, kInnerSide},
        {{w - 2, 1}, kInnerSide},
        {{w - 2, h - 2}, kInnerSide},
        {{1, h - 1}, kOuterBottom},
        {{w - 2, h - 1}, kOuterBottom},
        {{2, h - 2}, kInnerBottom},
        {{w - 3, h - 2}, kInnerBottom},
        {{2, 2}, qRgb(10, 200, 30)},
        {{w / 2, h / 2}, qRgb(10, 200, 30)},
        {{w - 3, h - 3}, qRgb(10, 200, 30)},
        {{-1, 0}, kUnpainted},
        {{w, h}, kUnpainted},
    };
    for (const auto& [point, colour] : expected) {
        // Compared as text so alpha does not matter and the message names both colours.
        if (rgbText(r.at(point.x(), point.y())) != rgbText(colour))
            QFAIL(qPrintable(QStringLiteral("pixel (%1, %2) is %3, expected %4")
                                 .arg(point.x())
                                 .arg(point.y())
                                 .arg(rgbText(r.at(point.x(), point.y())), rgbText(colour))));
    }
}

// The field's frame ends at W-19 and the arrow picture starts at W-18; no item text is shown.
void ElementPaintingTest::dropDownFieldAndArrow() {
    RecordingHost host;
    ZXFlashForm form(host);
    ZXFormComboBox& dropDown = form.addDropDown();
    dropDown.resize(140, 20);
    dropDown.bkColor = rgbColor(10, 200, 30);
    form.deselectAll();
    const Rendering r(dropDown);
    const int w = 140, h = 20;
    const QRgb field = qRgb(10, 200, 30);

    // With w = 140, the field frame's right column is x = 121 (W - 19), its inner side is x = 120,
    // and the field fills x 2..119 across rows 2..17.
    COMPARE_RGB(r.at(0, h / 2), kOuterSide);
    COMPARE_RGB(r.at(w - 19, h / 2), kOuterSide);
    COMPARE_RGB(r.at(w - 19, 0), kOuterSide);
    COMPARE_RGB(r.at(w - 20, 0), kOuterTop);
    COMPARE_RGB(r.at(w - 20, h / 2), kInnerSide);
    COMPARE_RGB(r.at(w - 21, 1), kInnerTop);
    COMPARE_RGB(r.at(w - 20, h - 1), kOuterBottom);
    for (int y = 2; y < h - 2; ++y)
        for (int x = 2; x < w - 20; ++x)
            if (r.at(x, y) != field)
                QFAIL(qPrintable(QStringLiteral("field pixel (%1, %2) is %3")
                                     .arg(x)
                                     .arg(y)
                                     .arg(rgbText(r.at(x, y)))));

    // Only fully opaque arrow pixels are compared, since partly transparent ones blend with what
    // lies beneath; the rows stop at the element's height of 20, which leaves out the arrow's
    // transparent 21st row.
    const QImage& arrow = dropDownArrowPicture();
    int opaque = 0;
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < arrow.width(); ++x) {
            if (qAlpha(arrow.pixel(x, y)) != 255)
                continue;
            ++opaque;
            if (r.at(w - 18 + x, y) != arrow.pixel(x, y))
                QFAIL(qPrintable(QStringLiteral("arrow pixel (%1, %2) not at W-18").arg(x).arg(y)));
        }
    }
    // More than 200 opaque pixels matched, so the loop did not pass by checking almost nothing.
    QVERIFY(opaque > 200);
}

void ElementPaintingTest::checkBoxBox() {
    RecordingHost host;
    ZXFlashForm form(host);
    ZXFormCheckBox& box = form.addCheckBox();
    box.checked = true; // the ticked state is not drawn
    form.deselectAll();
    const Rendering r(box);
    // The box is 13 pixels tall, covering x 0..12 and y0..y0 + 12, and is centred on the element's
    // height.
    const int y0 = box.height() / 2 - 6;

    // Dark on the right and bottom, light on the left and top.
    COMPARE_RGB(r.at(12, y0), kOuterTop);
    COMPARE_RGB(r.at(12, y0 + 11), kOuterTop);
    COMPARE_RGB(r.at(1, y0 + 12), kOuterTop);
    COMPARE_RGB(r.at(12, y0 + 12), kOuterTop);
    COMPARE_RGB(r.at(0, y0 + 12), kOuterBottom);
    COMPARE_RGB(r.at(0, y0 + 1), kOuterBottom);
    COMPARE_RGB(r.at(0, y0), kOuterBottom);
    COMPARE_RGB(r.at(11, y0), kOuterBottom);
    // The inner fill leaves a white ring inside the outline.
    for (int i = 2; i <= 10; ++i) {
        // Both diagonals of the fill square, x and y 2..10, have the fill colour.
        COMPARE_RGB(r.at(i, y0 + i), kInnerBottom);
        COMPARE_RGB(r.at(12 - i, y0 + i), kInnerBottom);
    }
    COMPARE_RGB(r.at(1, y0 + 1), kWhiteRgb);
    COMPARE_RGB(r.at(11, y0 + 6), kWhiteRgb);
    COMPARE_RGB(r.at(6, y0 + 11), kWhiteRgb);
}

void ElementPaintingTest::selectionMark_data() {
    QTest::addColumn<ElementKind>("kind");
    QTest::newRow("text input") << ElementKind::TextInput;
    QTest::newRow("text area") << ElementKind::TextArea;
    QTest::newRow("check box") << ElementKind::CheckBox;
    QTest::newRow("radio button") << ElementKind::RadioButton;
    QTest::newRow("label") << ElementKind::Label;
    QTest::newRow("drop-down") << ElementKind::DropDown;
    QTest::newRow("list") << ElementKind::List;
    QTest::newRow("button") << ElementKind::Button;
    QTest::newRow("image") << ElementKind::Image;
}

// Selected: every outermost pixel is white or red, alternating. Otherwise no red anywhere.
void ElementPaintingTest::selectionMark() {
    QFETCH(ElementKind, kind);
    RecordingHost host;
    ZXFlashForm form(host);
    ZXFormBaseComponent& element = form.addElement(kind);
    // Every kind is selected as soon as it is added.
    QVERIFY(element.selected());
    const Rendering selected(element);
    const int w = element.width(), h = element.height();

    // The top and bottom rows are listed at full width and the side columns without their corners,
    // so each outermost pixel is listed once.
    QList<QPoint> frame;
    for (int x = 0; x < w; ++x)
        frame << QPoint(x, 0) << QPoint(x, h - 1);
    for (int y = 1; y < h - 1; ++y)
        frame << QPoint(0, y) << QPoint(w - 1, y);
    int red = 0, white = 0;
    for (const QPoint& p : frame) {
        const QRgb pixel = selected.at(p.x(), p.y());
        if (pixel == kRed)
            ++red;
        else if (pixel == kWhiteRgb)
            ++white;
        else
            QFAIL(qPrintable(QStringLiteral("frame pixel (%1, %2) is %3")
                                 .arg(p.x())
                                 .arg(p.y())
                                 .arg(rgbText(pixel))));
    }
    // Each colour must take at least a third of the frame, which a dotted pattern of the two
    // satisfies.
    QVERIFY2(red >= frame.size() / 3 && white >= frame.size() / 3,
             qPrintable(QStringLiteral("%1 red, %2 white").arg(red).arg(white)));
    // Neighbours along the top row differ: the frame is dotted.
    QVERIFY(selected.at(4, 0) != selected.at(5, 0));
    // The mark is one pixel wide: the pixel diagonally inside is not red, and nothing is painted
    // outside.
    QVERIFY(selected.at(1, 1) != kRed);
    QCOMPARE(selected.at(-1, 0), kUnpainted);

    // After deselecting, no default element colour is pure red, so any red would be a leftover
    // mark.
    form.deselectAll();
    const Rendering plain(element);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            if (plain.at(x, y) == kRed)
                QFAIL(
                    qPrintable(QStringLiteral("red at (%1, %2) when not selected").arg(x).arg(y)));
}

void ElementPaintingTest::plainButton() {
    RecordingHost host;
    ZXFlashForm form(host);
    ZXFormButton& button = form.addButton();
    button.resize(160, 40);
    button.fontColor = rgbColor(0, 0, 255);
    form.deselectAll();
    const Rendering r(button);
    const int w = 160, h = 40;

    // Side grey is on the outer ring, kOuterBottom grey lies two pixels in, and the face is 248
    // grey from three pixels in.
    COMPARE_RGB(r.at(0, h / 2), kOuterSide);
    COMPARE_RGB(r.at(w / 2, 0), kOuterSide);
    COMPARE_RGB(r.at(2, h / 2), kOuterBottom);
    for (const QPoint p : {QPoint(3, 3), QPoint(5, h / 2), QPoint(w - 4, h - 4), QPoint(w / 2, 4)})
        COMPARE_RGB(r.at(p.x(), p.y()), qRgb(248, 248, 248));
    // The corner pieces let the surface through at the very corners.
    QCOMPARE(r.at(0, 0), kUnpainted);
    QCOMPARE(r.at(w - 1, h - 1), kUnpainted);

    // "Submit" at 10 points for the small size, centred on the face.
    QFont font(QStringLiteral("Arial"));
    // 10 points at 96 dpi gives qRound(13.33) = 13 pixels.
    font.setPixelSize(qRound(10 * 96.0 / 72.0));
    const QFontMetrics metrics(font);
    const QSize caption(metrics.horizontalAdvance(QStringLiteral("Submit")), metrics.height());
    // The caption box is centred on the face and shifted 1 pixel right and down.
    const QRect captionBox((w - caption.width()) / 2 + 1, (h - caption.height()) / 2 + 1,
                           caption.width(), caption.height());
    const QRect ink = inkBounds(r, 0, h);
    QVERIFY(!ink.isEmpty());
    // The ink must stay within the box widened by one pixel on each side, its centre must lie
    // within 2 pixels of the box's centre, and its width may fall at most 4 short of the advance,
    // which leaves room for side bearings.
    QVERIFY2(captionBox.adjusted(-1, 0, 1, 0).contains(ink),
             qPrintable(QStringLiteral("ink %1,%2 %3x%4")
                            .arg(ink.x())
                            .arg(ink.y())
                            .arg(ink.width())
                            .arg(ink.height())));
    QVERIFY(qAbs(ink.center().x() - captionBox.center().x()) <= 2);
    QVERIFY(ink.width() >= caption.width() - 4);
}

// Items at (4, 5 + 22 i), cut off by the element's bounds: the third item of a 50 pixel list lies
// under the bottom frame, a long item stops at the right edge.
void ElementPaintingTest::listItemsClipped() {
    RecordingHost host;
    ZXFlashForm form(host);
    ZXFormList& list = form.addList();
    list.clearItems();
    list.AddItem(QStringLiteral("Wg"));
    list.AddItem(QString(60, u'W'));
    list.AddItem(QStringLiteral("Wg"));
    list.fontColor = rgbColor(0, 0, 255);
    form.deselectAll();
    // 100 × 50 is the size the list has with these items.
    QCOMPARE(list.bounds().size(), QSize(100, 50));
    const Rendering r(list);
    const int lineHeight = QFontMetrics(surfaceDefaultFont()).height();

    // Items start at y = 5 and 27, so rows 0..26 hold the first and rows 27..48 the second; the
    // third, at 49, falls on the bottom frame row.
    const QRect first = inkBounds(r, 0, 27);
    const QRect second = inkBounds(r, 27, 49);
    QVERIFY(!first.isEmpty() && !second.isEmpty());
    QVERIFY(first.left() >= 4 && first.left() <= 6);
    QVERIFY(first.top() >= 5 && first.bottom() < 5 + lineHeight);
    QCOMPARE(second.top() - first.top(), 22);
    // The 60-W item is wider than the list and must run to its right edge.
    QVERIFY2(second.right() >= 90, "the long item must reach the right edge");

    const QRect all = inkBounds(r, -kMargin, r.height());
    // No ink may lie outside x 0..99 and y 0..48, so both the third item and the long one are cut.
    QVERIFY2(QRect(0, 0, 100, 49).contains(all),
             qPrintable(QStringLiteral("ink reaches %1,%2").arg(all.right()).arg(all.bottom())));
}

void ElementPaintingTest::imageTakesPictureSize() {
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QImage picture(37, 23, QImage::Format_ARGB32);
    picture.fill(qRgb(200, 30, 30));
    // The left 20 columns are red and the right 17 blue, so the two halves show whether the
    // picture is drawn unscaled.
    for (int y = 0; y < 23; ++y)
        for (int x = 20; x < 37; ++x)
            picture.setPixel(x, y, qRgb(30, 30, 200));
    const QString path = dir.filePath(QStringLiteral("pic.png"));
    QVERIFY(picture.save(path, "PNG"));

    RecordingHost host;
    ZXFlashForm form(host);
    ZXFormBkImage& image = form.addImage();
    // The bounds are 300 × 100 before any picture; a missing file leaves them unchanged, and a
    // loaded picture sets them to its 37 × 23.
    QCOMPARE(image.bounds().size(), QSize(300, 100));
    QVERIFY(!image.LoadPicture(dir.filePath(QStringLiteral("none.png"))));
    QCOMPARE(image.bounds().size(), QSize(300, 100));
    QVERIFY(image.LoadPicture(path));
    QCOMPARE(image.bounds().size(), QSize(37, 23));

    // The resize is not kept: the bounds stay at the picture size.
    image.resize(60, 60);
    form.deselectAll();
    const Rendering r(image);
    QCOMPARE(image.bounds().size(), QSize(37, 23));
    COMPARE_RGB(r.at(0, 0), qRgb(200, 30, 30));
    COMPARE_RGB(r.at(19, 22), qRgb(200, 30, 30));
    COMPARE_RGB(r.at(20, 0), qRgb(30, 30, 200));
    COMPARE_RGB(r.at(36, 22), qRgb(30, 30, 200));
    // Nothing is painted past column 36 or row 22, so the picture is not stretched.
    QCOMPARE(r.at(37, 0), kUnpainted);
    QCOMPARE(r.at(0, 23), kUnpainted);
}

void ElementPaintingTest::captionKindsKeepTheirSize_data() {
    QTest::addColumn<ElementKind>("kind");
    QTest::addColumn<QString>("record");
    QTest::addColumn<ElementSetup>("change");

    // A lambda that captures nothing converts to the ElementSetup pointer.
    const ElementSetup none = [](ZXFormBaseComponent&) {};
    QTest::newRow("check box created") << ElementKind::CheckBox << QString() << none;
    QTest::newRow("check box relabelled")
        << ElementKind::CheckBox << QString() << ElementSetup([](ZXFormBaseComponent& e) {
               static_cast<ZXFormCheckBox&>(e).setLabel(QStringLiteral("A much longer caption"));
           });
    // The records ask for 400 × 90; the test requires the bounds read back to differ, so reading
    // fits the element to its caption.
    QTest::newRow("check box read")
        << ElementKind::CheckBox
        << QStringLiteral("<checkbox w=\"400\" h=\"90\" label=\"Read me\" fontsize=\"18\" "
                          "fontbold=\"bold\" fontname=\"Arial\"/>")
        << none;
    QTest::newRow("radio button created") << ElementKind::RadioButton << QString() << none;
    QTest::newRow("radio button restyled")
        << ElementKind::RadioButton << QString() << ElementSetup([](ZXFormBaseComponent& e) {
               e.setFontSize(18);
               e.setFontItalic(true);
           });
    QTest::newRow("radio button read")
        << ElementKind::RadioButton
        << QStringLiteral("<radiobutton w=\"400\" h=\"90\" label=\"Pick\" fontsize=\"16\" "
                          "fontitalic=\"italic\" fontname=\"Arial\"/>")
        << none;
    QTest::newRow("label created") << ElementKind::Label << QString() << none;
    QTest::newRow("label restyled")
        << ElementKind::Label << QString() << ElementSetup([](ZXFormBaseComponent& e) {
               e.setFontSize(24);
               e.setFontBold(true);
           });
    QTest::newRow("label read")
        << ElementKind::Label
        << QStringLiteral("<label w=\"400\" h=\"90\" text=\"Hello there\" fontsize=\"23\" "
                          "fontname=\"Arial\"/>")
        << none;
}

// The caption kinds fit their caption as soon as it or its font changes, so painting, which fits
// them again, finds nothing to change and leaves no resize record.
void ElementPaintingTest::captionKindsKeepTheirSize() {
    QFETCH(ElementKind, kind);
    QFETCH(QString, record);
    QFETCH(ElementSetup, change);
    RecordingHost host;
    ZXFlashForm form(host);
    ZXFormBaseComponent& element =
        record.isEmpty() ? form.addElement(kind) : readRecord(form, record);
    change(element);
    const QRect before = element.bounds();
    if (!record.isEmpty())
        QVERIFY(before.size() != QSize(400, 90));
    // The hit test takes the bounds a resize would record, so any resize during painting would
    // leave an entry; the clear then drops everything recorded so far.
    element.HitTest(QPoint(1, 1));
    form.undoHistory.clear();

    // Painting must leave both the bounds and the undo history as they were.
    const Rendering first(element);
    QCOMPARE(element.bounds(), before);
    QCOMPARE(form.undoHistory.entries(), QStringList());
}

void ElementPaintingTest::radioPicture_data() {
    QTest::addColumn<int>("fontSize");
    QTest::addColumn<int>("top");
    // The font size picks the row where the picture's top lies; at size 14 none is drawn, which
    // top = -1 marks.
    QTest::newRow("small") << 12 << 3;
    QTest::newRow("medium") << 16 << 6;
    QTest::newRow("large") << 18 << 9;
    QTest::newRow("14 draws none") << 14 << -1;
}

void ElementPaintingTest::radioPicture() {
    QFETCH(int, fontSize);
    QFETCH(int, top);
    RecordingHost host;
    ZXFlashForm form(host);
    ZXFormBaseComponent& radio = readRecord(
        form, QStringLiteral("<radiobutton label=\"R\" fontsize=\"%1\" fontname=\"Arial\"/>")
                  .arg(fontSize));
    form.deselectAll();
    QCOMPARE(radio.fontSize(), fontSize);
    const Rendering r(radio);

    // The :: selects the free function, which the test method of the same name hides.
    const QImage& glyph = ::radioPicture();
    for (int y = 0; y < radio.height(); ++y) {
        for (int x = 0; x < glyph.width(); ++x) {
            // Over the picture's columns, rows inside the picture must show each opaque picture
            // pixel, and rows outside it must be unpainted; with top = -1, the whole strip of
            // columns must be unpainted.
            const bool inGlyph = top >= 0 && y >= top && y < top + glyph.height();
            const QRgb source = inGlyph ? glyph.pixel(x, y - top) : 0;
            if (inGlyph && qAlpha(source) == 255) {
                if (r.at(x, y) != source)
                    QFAIL(qPrintable(QStringLiteral("glyph pixel (%1, %2) missing").arg(x).arg(y)));
            } else if (!inGlyph && r.at(x, y) != kUnpainted) {
                QFAIL(qPrintable(QStringLiteral("drawing at (%1, %2)").arg(x).arg(y)));
            }
        }
    }
}

QTEST_MAIN(ElementPaintingTest)
#include "tst_element_painting.moc"
