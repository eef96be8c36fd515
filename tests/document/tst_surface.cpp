/*
 * Checks how a ZXFlashForm paints and handles its design surface: the grid dots, the outline and
 * background colour, pictures and background pictures lying under elements, and the kept surface
 * picture after a change followed by a partial repaint. It also checks which border zone a surface
 * point falls in, and the rubber-band selection driven by the press, drag, click and release calls
 * in that order. Each test builds a form over a RecordingHost, sets its public fields directly,
 * then probes single pixels or the selection state.
 */
#include "document/flash_form.h"
#include "elements/bk_image.h"
#include "elements/label.h"
#include "elements/text_field.h"
#include "test_support.h"

#include <QPainter>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Paints the whole form into an image of its size, filled with magenta first so any pixel the
// surface leaves untouched stays magenta and fails a colour check.
QImage paint(ZXFlashForm& form) {
    QImage image(form.width, form.height, QImage::Format_RGB32);
    image.fill(Qt::magenta);
    QPainter painter(&image);
    form.paintSurface(painter, image.rect());
    return image;
}

// The path of a square picture file of one colour saved in dir; empty when it cannot be saved.
QString savedPicture(const QTemporaryDir& dir, const char* name, Qt::GlobalColor colour, int side) {
    QImage picture(side, side, QImage::Format_RGB32);
    picture.fill(colour);
    // The file sits inside the temporary directory, so it goes away with the directory when the
    // test ends.
    const QString path = dir.filePath(QLatin1String(name));
    return picture.save(path) ? path : QString();
}

// Only exact pure black counts, which is what the grid dots are; any other pure black painted on
// the surface would be counted too.
QList<QPoint> blackPixels(const QImage& image) {
    QList<QPoint> found;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixel(x, y) == qRgb(0, 0, 0))
                found << QPoint(x, y);
    return found;
}

} // namespace

class TestSurface : public QObject {
    Q_OBJECT

private slots:
    void gridDots_data();
    void gridDots();
    void outlineAndBackground();
    void picturesLieBehindElements();
    void everyBackgroundShowsThroughElements();
    void repaintsShowEveryChange_data();
    void repaintsShowEveryChange();
    void borderBand_data();
    void borderBand();
    void clickWithoutBandDeselects();
    void bandSelectsOnRelease();
};

// The counts match one dot at every (9 + 10 i, 9 + 10 j) inside the surface: 9 and 19 fit in 25,
// giving 2 × 2 = 4, while 9, 19 and 29 fit in 30, giving 3 × 3 = 9.
void TestSurface::gridDots_data() {
    QTest::addColumn<int>("size");
    QTest::addColumn<int>("dots");
    QTest::newRow("25 x 25") << 25 << 4;
    QTest::newRow("30 x 30") << 30 << 9;
}

void TestSurface::gridDots() {
    QFETCH(int, size);
    RecordingHost host;
    ZXFlashForm form(host);
    form.width = form.height = size;
    // With the grid off, the default background and outline hold no pure black, so every black
    // pixel found later is a grid dot.
    QVERIFY(blackPixels(paint(form)).isEmpty());
    form.gridVisible = true;
    const QList<QPoint> dots = blackPixels(paint(form));
    QTEST(int(dots.size()), "dots");
    QVERIFY(dots.contains(QPoint(9, 9)) && dots.contains(QPoint(19, 19)));
    // (29, 9) lies inside only the 30-pixel surface.
    QCOMPARE(dots.contains(QPoint(29, 9)), size == 30);
}

void TestSurface::outlineAndBackground() {
    RecordingHost host;
    ZXFlashForm form(host);
    form.width = 40;
    form.height = 30;
    form.settings.bkColor = rgbColor(0, 0, 255);
    form.settings.outlineColor = rgbColor(255, 0, 0);
    const QImage image = paint(form);
    // One pixel on each of the four edges, including the last column 39 and the last row 29, must
    // carry the outline colour, while (1, 1) just inside is already background.
    for (const QPoint edge : {QPoint(0, 0), QPoint(39, 15), QPoint(20, 29), QPoint(0, 29)})
        QCOMPARE(image.pixel(edge), qRgb(255, 0, 0));
    QCOMPARE(image.pixel(1, 1), qRgb(0, 0, 255));
    // The kept surface picture has the form's size.
    QCOMPARE(form.surfacePicture().size(), QSize(40, 30));
}

void TestSurface::picturesLieBehindElements() {
    QTemporaryDir dir;
    const QString green = savedPicture(dir, "g.png", Qt::green, 60);
    RecordingHost host;
    ZXFlashForm form(host);
    ZXFormTextField& input = form.addTextInput();
    input.bkColor = rgbColor(255, 255, 0);
    input.setBounds(10, 10, 40, 22);
    ZXFormBkImage& image = form.addImage();
    // An empty path from savedPicture makes the load fail here.
    QVERIFY(image.LoadPicture(green));
    image.moveTo(0, 0);
    // Newly added elements are selected; clearing the selection keeps the selection frame off the
    // probed pixels.
    form.deselectAll();
    // The picture was added after the input yet is painted below it: (5, 5) lies only on the green
    // 60 × 60 picture, and (20, 20) lies on both and shows the input's yellow.
    const QImage painted = paint(form);
    QCOMPARE(painted.pixel(5, 5), QColor(Qt::green).rgb());
    QCOMPARE(painted.pixel(20, 20), qRgb(255, 255, 0));
}

// A paste of the background picture brings a second one; elements over either show it through.
void TestSurface::everyBackgroundShowsThroughElements() {
    QTemporaryDir dir;
    const QString green = savedPicture(dir, "g.png", Qt::green, 40);
    RecordingHost host;
    ZXFlashForm form(host);
    form.width = form.height = 160;
    form.settings.bkColor = rgbColor(0, 0, 255);
    ZXFormLabel* labels[2];
    // Corners 0 and 100 map through corner / 100 to slots 0 and 1; each pass adds a 40 × 40
    // background picture and an empty label 10 pixels inside it.
    for (const int corner : {0, 100}) {
        ZXFormBkImage& background = form.addImage();
        QVERIFY(background.LoadPicture(green));
        background.isBackground = true;
        background.moveTo(corner, corner);
        labels[corner / 100] = &form.addLabel();
        labels[corner / 100]->setText(QString());
        labels[corner / 100]->moveTo(corner + 10, corner + 10);
    }
    form.deselectAll();

    const QImage painted = paint(form);
    // One pixel inside each label's corner must show the green picture, not the blue form colour,
    // for the first background and the second alike.
    for (const ZXFormLabel* label : labels)
        QCOMPARE(painted.pixel(label->left() + 1, label->top() + 1), QColor(Qt::green).rgb());
}

void TestSurface::repaintsShowEveryChange_data() {
    QTest::addColumn<QString>("change");
    QTest::addColumn<QPoint>("probe");
    QTest::addColumn<QRgb>("colour");
    const QRgb blue = qRgb(0, 0, 255), red = qRgb(255, 0, 0);
    // The red 40 × 40 picture covers 10..49 and the green one 30..69: moving red to (110, 110)
    // frees (15, 15) for the blue form colour and covers (125, 125), and making green a background
    // puts it under red, so (40, 40) turns red.
    QTest::newRow("picture moved away") << "move" << QPoint(15, 15) << blue;
    QTest::newRow("picture moved there") << "move" << QPoint(125, 125) << red;
    QTest::newRow("picture deleted") << "delete" << QPoint(15, 15) << blue;
    QTest::newRow("picture made the background, under another")
        << "background" << QPoint(40, 40) << red;
    // (60, 5) lies clear of both pictures and shows the form colour, (99, 99) is a grid dot
    // position, and (190, 160) lies outside the old 160-pixel surface.
    QTest::newRow("background colour") << "colour" << QPoint(60, 5) << qRgb(255, 255, 0);
    QTest::newRow("grid switched on") << "grid" << QPoint(99, 99) << qRgb(0, 0, 0);
    QTest::newRow("form grown") << "grow" << QPoint(190, 160) << blue;
}

// The surface picture is kept between paints; whatever changed shows in the next paint, also in
// one that covers only the changed part.
void TestSurface::repaintsShowEveryChange() {
    QFETCH(QString, change);
    QFETCH(QPoint, probe);
    QTemporaryDir dir;
    RecordingHost host;
    ZXFlashForm form(host);
    form.width = form.height = 160;
    form.settings.bkColor = rgbColor(0, 0, 255);
    ZXFormBkImage& red = form.addImage();
    QVERIFY(red.LoadPicture(savedPicture(dir, "red.png", Qt::red, 40)));
    red.moveTo(10, 10);
    ZXFormBkImage& green = form.addImage();
    QVERIFY(green.LoadPicture(savedPicture(dir, "green.png", Qt::green, 40)));
    green.moveTo(30, 30);
    form.deselectAll();
    // Larger than the form so the grown 200 × 200 surface fits; the same painter serves both
    // paints.
    QImage image(200, 200, QImage::Format_RGB32);
    image.fill(Qt::magenta);
    QPainter painter(&image);
    // The first full paint builds the surface picture that the partial repaint below must refresh.
    form.paintSurface(painter, QRect(0, 0, 160, 160));

    if (change == u"move")
        red.moveTo(110, 110);
    else if (change == u"delete")
        form.deleteElement(red);
    else if (change == u"background")
        green.isBackground = true;
    else if (change == u"colour")
        form.settings.bkColor = rgbColor(255, 255, 0);
    else if (change == u"grid")
        form.gridVisible = true;
    else
        form.width = form.height = 200;
    // Only a 7 × 7 square centred on the probe is repainted; the rest of the image keeps the first
    // paint.
    form.paintSurface(painter, QRect(probe - QPoint(3, 3), QSize(7, 7)));
    QTEST(image.pixel(probe), "colour");
}

void TestSurface::borderBand_data() {
    QTest::addColumn<QPoint>("point");
    QTest::addColumn<HitZone>("zone");
    // A 200 x 100 surface.
    QTest::newRow("3 px from the bottom-right corner") << QPoint(197, 97) << HitZone::BottomRight;
    QTest::newRow("3 px from the right edge") << QPoint(197, 50) << HitZone::Right;
    QTest::newRow("top-left") << QPoint(4, 4) << HitZone::TopLeft;
    QTest::newRow("just inside the left band") << QPoint(5, 50) << HitZone::Client;
    QTest::newRow("right band starts after W-5") << QPoint(195, 50) << HitZone::Client;
    QTest::newRow("top-right") << QPoint(196, 0) << HitZone::TopRight;
    QTest::newRow("bottom-left") << QPoint(0, 99) << HitZone::BottomLeft;
    QTest::newRow("top") << QPoint(100, 0) << HitZone::Top;
    QTest::newRow("bottom") << QPoint(100, 96) << HitZone::Bottom;
}

void TestSurface::borderBand() {
    QFETCH(QPoint, point);
    RecordingHost host;
    ZXFlashForm form(host);
    form.width = 200;
    form.height = 100;
    QTEST(form.borderHitTest(point), "zone");
}

void TestSurface::clickWithoutBandDeselects() {
    RecordingHost host;
    ZXFlashForm form(host);
    ZXFormBaseComponent& input = form.addTextInput();
    // The calls follow the mouse order of press, move, click and release; the click lands on empty
    // surface.
    form.pressSurface(QPoint(200, 200));
    form.dragOnSurface(QPoint(200, 250)); // no width: no band
    form.clickSurface();
    form.releaseSurface();
    // The text input, selected when added, is deselected by the click, and host.panelShownFor
    // stays null.
    QVERIFY(!input.selected());
    QCOMPARE(host.panelShownFor, nullptr);
    QVERIFY(!form.bandDragging());
}

void TestSurface::bandSelectsOnRelease() {
    RecordingHost host;
    ZXFlashForm form(host);
    ZXFormBaseComponent& a = form.addTextInput();
    ZXFormBaseComponent& b = form.addTextInput();
    a.moveTo(20, 20);
    b.moveTo(20, 200);
    form.deselectAll();
    form.pressSurface(QPoint(50, 50));
    form.dragOnSurface(QPoint(-10, 10)); // dragged past the edge
    QVERIFY(form.bandDragging());
    // The band spans the press point and the current point whatever the drag direction, and it
    // keeps negative coordinates.
    QCOMPARE(form.band(), QRect(QPoint(-10, 10), QPoint(50, 50)));
    form.clickSurface();
    // Selection is applied on release: a's corner (20, 20) lies in the band, b at (20, 200) lies
    // below it, and the band then ends.
    form.releaseSurface();
    QVERIFY(a.selected());
    QVERIFY(!b.selected());
    QVERIFY(!form.bandDragging());
}

QTEST_MAIN(TestSurface)
#include "tst_surface.moc"
