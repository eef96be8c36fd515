/*
 * Checks the fixed pictures used for drawing elements: the four button corner pieces, the radio
 * disc and the drop-down arrow. Each is fetched by reference and checked for size, premultiplied
 * ARGB format, transparent pixels and a few exact colours.
 */
#include "elements/element_art.h"

#include <QTest>

using PictureFunction = const QImage& (*)();
// Lets a plain function pointer be stored in a QTest data column and fetched with QFETCH.
Q_DECLARE_METATYPE(PictureFunction)

class ElementArtTest : public QObject {
    Q_OBJECT

private slots:
    void buttonCorners_data();
    void buttonCorners();
    void radioIsLightDiscOnTransparency();
    void dropDownArrow();
};

// Each corner piece must be see-through at the button's very corner and join the straight outline
// lines, which stop 3 pixels short of the corner, with the outline colour.
void ElementArtTest::buttonCorners_data() {
    QTest::addColumn<PictureFunction>("picture");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QPoint>("outside");
    QTest::addColumn<QPoint>("joinsRowAt");
    QTest::addColumn<QPoint>("joinsColumnAt");

    // For the 5 × 5 top-left piece, (0, 0) is see-through, and (4, 0) and (0, 4) meet the top and
    // left lines; the bottom pieces are smaller, at 4 × 5 and 4 × 4.
    QTest::newRow("top left") << &buttonCornerTopLeft << QSize(5, 5) << QPoint(0, 0) << QPoint(4, 0)
                              << QPoint(0, 4);
    QTest::newRow("top right") << &buttonCornerTopRight << QSize(5, 5) << QPoint(4, 0)
                               << QPoint(0, 0) << QPoint(4, 4);
    QTest::newRow("bottom right") << &buttonCornerBottomRight << QSize(4, 5) << QPoint(3, 3)
                                  << QPoint(0, 3) << QPoint(3, 0);
    QTest::newRow("bottom left") << &buttonCornerBottomLeft << QSize(4, 4) << QPoint(0, 3)
                                 << QPoint(3, 3) << QPoint(0, 0);
}

void ElementArtTest::buttonCorners() {
    QFETCH(PictureFunction, picture);
    QFETCH(QSize, size);
    QFETCH(QPoint, outside);
    QFETCH(QPoint, joinsRowAt);
    QFETCH(QPoint, joinsColumnAt);

    const QImage& corner = picture();
    QCOMPARE(corner.size(), size);
    QCOMPARE(corner.format(), QImage::Format_ARGB32_Premultiplied);
    QCOMPARE(qAlpha(corner.pixel(outside)), 0);
    // The outline grey, the same one the painting tests expect on element sides.
    const QRgb outline = qRgb(153, 153, 145);
    QCOMPARE(corner.pixel(joinsRowAt), outline);
    QCOMPARE(corner.pixel(joinsColumnAt), outline);
    for (int y = 0; y < corner.height(); ++y) {
        for (int x = 0; x < corner.width(); ++x) {
            const QColor colour = corner.pixelColor(x, y);
            // Only the red channel of visible pixels is bounded, to 150..243, which keeps every
            // drawn pixel a light or mid tone.
            if (colour.alpha() > 0)
                QVERIFY(colour.red() >= 150 && colour.red() <= 243);
        }
    }
}

void ElementArtTest::radioIsLightDiscOnTransparency() {
    const QImage& radio = radioPicture();
    QCOMPARE(radio.size(), QSize(12, 12));
    QCOMPARE(radio.format(), QImage::Format_ARGB32_Premultiplied);
    for (const QPoint corner : {QPoint(0, 0), QPoint(11, 0), QPoint(0, 11), QPoint(11, 11)})
        QCOMPARE(qAlpha(radio.pixel(corner)), 0);
    // The centre is opaque light grey, and the bottom middle is darker than the top middle.
    const QRgb centre = radio.pixel(6, 6);
    QCOMPARE(qAlpha(centre), 255);
    QVERIFY(qGray(centre) >= 240 && qGray(centre) <= 250);
    QVERIFY(qGray(radio.pixel(6, 11)) < qGray(radio.pixel(6, 0)));
}

void ElementArtTest::dropDownArrow() {
    const QImage& arrow = dropDownArrowPicture();
    QCOMPARE(arrow.size(), QSize(18, 21));
    QCOMPARE(arrow.format(), QImage::Format_ARGB32_Premultiplied);
    // The last of the 21 rows is wholly transparent, so the loops below cover rows 0..19 only.
    for (int x = 0; x < arrow.width(); ++x)
        QCOMPARE(qAlpha(arrow.pixel(x, 20)), 0);
    QCOMPARE(qAlpha(arrow.pixel(17, 0)), 0);
    QCOMPARE(qAlpha(arrow.pixel(17, 19)), 0);
    // One face pixel has an exact light grey.
    QCOMPARE(arrow.pixel(12, 5), qRgb(247, 247, 247));

    // Dark pixels only inside the triangle's box, its middle fully dark.
    const QRect triangle(6, 9, 6, 4);
    for (int y = 0; y < 20; ++y) {
        for (int x = 0; x < arrow.width(); ++x) {
            const QRgb pixel = arrow.pixel(x, y);
            // Outside the 6 × 4 box at (6, 9), no visible pixel may be darker than grey 141; the
            // failure message names the pixel.
            if (qAlpha(pixel) > 0 && !triangle.contains(x, y))
                QVERIFY2(qGray(pixel) > 140, qPrintable(QString("%1,%2").arg(x).arg(y)));
        }
    }
    // Three pixels at the top middle of the triangle have the exact dark arrow colour.
    for (const QPoint middle : {QPoint(8, 9), QPoint(8, 10), QPoint(9, 10)})
        QCOMPARE(arrow.pixel(middle), qRgb(43, 51, 60));
}

QTEST_GUILESS_MAIN(ElementArtTest)
#include "tst_element_art.moc"
