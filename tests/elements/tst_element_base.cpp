/*
 * Checks behaviour that elements share through ZXFormBaseComponent: which resize zone a point
 * falls in, snapping to the grid, and the undo records that moves and resizes leave. Each test
 * adds an element to a fresh ZXFlashForm and reads its bounds, its hit zone or the form's undo
 * history.
 */
#include "document/flash_form.h"
#include "elements/text_area.h"
#include "elements/text_field.h"
#include "test_support.h"

#include <QTest>

class TestElementBase : public QObject {
    Q_OBJECT

private slots:
    void hitZones_data();
    void hitZones();
    void snapToGrid_data();
    void snapToGrid();
    void movesRecordWhereTheyStarted();
    void resizesRecordTheBoundsOfTheLastHitTest();
};

void TestElementBase::hitZones_data() {
    QTest::addColumn<bool>("textInput");
    QTest::addColumn<QPoint>("point");
    QTest::addColumn<HitZone>("zone");
    // A text area of 100 x 20, and a text input of the same size.
    QTest::newRow("top-left corner") << false << QPoint(4, 4) << HitZone::TopLeft;
    QTest::newRow("just inside") << false << QPoint(5, 5) << HitZone::Client;
    QTest::newRow("right edge") << false << QPoint(96, 10) << HitZone::Right;
    QTest::newRow("left of the right edge") << false << QPoint(95, 10) << HitZone::Client;
    QTest::newRow("top-right corner") << false << QPoint(96, 0) << HitZone::TopRight;
    QTest::newRow("bottom-right corner") << false << QPoint(99, 19) << HitZone::BottomRight;
    QTest::newRow("bottom-left corner") << false << QPoint(0, 16) << HitZone::BottomLeft;
    QTest::newRow("top edge") << false << QPoint(50, 2) << HitZone::Top;
    QTest::newRow("bottom edge") << false << QPoint(50, 16) << HitZone::Bottom;
    QTest::newRow("input: left corner is the left edge") << true << QPoint(0, 0) << HitZone::Left;
    QTest::newRow("input: right edge") << true << QPoint(96, 19) << HitZone::Right;
    QTest::newRow("input: top band drags") << true << QPoint(50, 0) << HitZone::Client;
}

void TestElementBase::hitZones() {
    QFETCH(bool, textInput);
    QFETCH(QPoint, point);
    RecordingHost host;
    ZXFlashForm form(host);
    ZXFormBaseComponent& element =
        textInput ? static_cast<ZXFormBaseComponent&>(form.addTextInput()) : form.addTextArea();
    element.resize(100, 20);
    QTEST(element.HitTest(point), "zone");
}

void TestElementBase::snapToGrid_data() {
    QTest::addColumn<QPoint>("dropped");
    QTest::addColumn<QPoint>("snapped");
    // The rows match (v + 2) / 4 * 4 with integer division truncating toward zero: 13 → 15 / 4 = 3
    // → 12, 2 → 4 / 4 = 1 → 4, and -6 → -4 / 4 = -1 → -4.
    QTest::newRow("rounds down and up") << QPoint(13, 14) << QPoint(12, 16);
    QTest::newRow("one stays at zero") << QPoint(1, 0) << QPoint(0, 0);
    QTest::newRow("two rounds up") << QPoint(2, 5) << QPoint(4, 4);
    QTest::newRow("six rounds up") << QPoint(6, 5) << QPoint(8, 4);
    QTest::newRow("negatives truncate") << QPoint(-3, -6) << QPoint(0, -4);
}

void TestElementBase::snapToGrid() {
    QFETCH(QPoint, dropped);
    RecordingHost host;
    ZXFlashForm form(host);
    ZXFormBaseComponent& element = form.addTextInput();
    element.moveTo(dropped.x(), dropped.y());
    element.SnapToGrid();
    QTEST(element.bounds().topLeft(), "snapped");
}

void TestElementBase::movesRecordWhereTheyStarted() {
    RecordingHost host;
    ZXFlashForm form(host);
    ZXFormBaseComponent& element = form.addTextInput();
    element.moveTo(12, 20);
    // The flag is cleared so the later check proves that finishMove sets it.
    form.setModified(false);

    element.finishMove(QPoint(12, 20), false); // dropped where it was picked up
    QVERIFY(form.undoHistory.isEmpty());

    element.moveTo(41, 58);
    // The element snaps from (41, 58) to (40, 60); the entry keeps the start point (12, 20) for
    // undo, and the host receives the new coordinates.
    element.finishMove(QPoint(12, 20), false);
    QCOMPARE(element.bounds().topLeft(), QPoint(40, 60));
    QCOMPARE(form.undoHistory.entries(),
             QStringList{QStringLiteral("<undo><move handle=\"%1\" left=\"12\" "
                                        "top=\"20\"></move></undo>")
                             .arg(element.handle())});
    QVERIFY(form.modified());
    QCOMPARE(host.coordinates, QStringLiteral("Left = 40|Top = 60"));

    element.moveTo(43, 61);
    // With Ctrl held no snapping happens, yet a second entry is still recorded.
    element.finishMove(QPoint(40, 60), true); // Ctrl held: no snapping
    QCOMPARE(element.bounds().topLeft(), QPoint(43, 61));
    QCOMPARE(form.undoHistory.size(), 2);
}

void TestElementBase::resizesRecordTheBoundsOfTheLastHitTest() {
    RecordingHost host;
    ZXFlashForm form(host);
    ZXFormTextArea& area = form.addTextArea();
    area.resize(120, 60); // never hit-tested: nothing to go back to
    QVERIFY(form.undoHistory.isEmpty());

    area.moveTo(8, 12);
    // The hit test takes the bounds that the following resizes record: 120 × 60 at (8, 12).
    area.HitTest(QPoint(119, 59));
    area.resize(130, 70);
    // Each resize adds an entry, and both carry the bounds taken at the hit test, not the 130 × 70
    // between them.
    area.resize(140, 80);
    const QString entry = QStringLiteral("<undo><resize handle=\"%1\" width=\"120\" height=\"60\" "
                                         "left=\"8\" top=\"12\"></resize></undo>")
                              .arg(area.handle());
    QCOMPARE(form.undoHistory.entries(), (QStringList{entry, entry}));

    area.moveTo(20, 20); // a move alone is no resize
    QCOMPARE(form.undoHistory.size(), 2);
}

QTEST_MAIN(TestElementBase)
#include "tst_element_base.moc"
