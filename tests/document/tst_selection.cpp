/*
 * Qt tests for how a ZXFlashForm selects its elements, driven through a RecordingHost that stands
 * in for the editor around the form. The host supplies the Ctrl key state the form reads, and it
 * counts Ctrl queries and inspector fills. It also records which element the property panel was
 * shown for and the text put in the coordinates status bar. Each test builds a fresh host and
 * form, adds elements, selects them, and then checks the selection flags, the current element and
 * what the host recorded.
 */
#include "document/description_file.h"
#include "document/flash_form.h"
#include "elements/bk_image.h"
#include "elements/text_field.h"
#include "test_support.h"

#include <QTemporaryDir>
#include <QTest>

// The data-driven cases pair each `_data` slot with a slot of the same name, as QTest requires.
class TestSelection : public QObject {
    Q_OBJECT

private slots:
    void ctrlAddsAndTheLastInListOrderIsCurrent();
    void bandSelection_data();
    void bandSelection();
    void bandAddsToTheSelection();
    void deselectAllKeepsTheCurrentElement();
    void selectingAnImageHidesPanelsUnlessCtrlIsHeld();
    void manyElementsFillTheInspectorOnce_data();
    void manyElementsFillTheInspectorOnce();
};

// c is selected alone, then a is added with Ctrl held, and c stays current because it comes after
// a in the form's list. A later click without Ctrl replaces the whole selection.
void TestSelection::ctrlAddsAndTheLastInListOrderIsCurrent() {
    RecordingHost host;
    ZXFlashForm form(host);
    ZXFormBaseComponent& a = form.addTextInput();
    ZXFormBaseComponent& b = form.addTextInput();
    ZXFormBaseComponent& c = form.addTextInput();
    c.Select();
    host.ctrl = true;
    a.Select();
    QVERIFY(a.selected() && c.selected() && !b.selected());
    QCOMPARE(form.currentElement(), &c);
    QCOMPARE(host.panelShownFor, &c);
    // None of the inputs were moved, so the status bar shows the current element at 0, 0.
    QCOMPARE(host.coordinates, QStringLiteral("Left = 0|Top = 0"));
    host.ctrl = false;
    b.Select();
    QVERIFY(!a.selected() && b.selected() && !c.selected());
    QCOMPARE(form.currentElement(), &b);
}

void TestSelection::bandSelection_data() {
    QTest::addColumn<QPoint>("anchor");
    QTest::addColumn<QPoint>("corner");
    QTest::addColumn<bool>("selects");
    // The element lies at (100, 100), 175 x 22.
    QTest::newRow("touching the left edge from outside")
        << QPoint(50, 90) << QPoint(100, 130) << false;
    // The element spans x from 100 to 275, so only a band reaching x = 101 overlaps it by a
    // positive width. A band whose edge only touches x = 100 selects nothing.
    QTest::newRow("one pixel over the left edge") << QPoint(50, 90) << QPoint(101, 130) << true;
    // Swapping anchor and corner gives the same band, so the band is normalised before the test.
    QTest::newRow("dragged backwards") << QPoint(101, 130) << QPoint(50, 90) << true;
    // The element ends at y = 100 + 22 = 122, so a band starting at y = 122 only touches it.
    QTest::newRow("touching the bottom from below") << QPoint(90, 122) << QPoint(300, 200) << false;
    QTest::newRow("zero width") << QPoint(120, 90) << QPoint(120, 200) << false;
    QTest::newRow("inside the element") << QPoint(120, 105) << QPoint(130, 110) << true;
}

void TestSelection::bandSelection() {
    QFETCH(QPoint, anchor);
    QFETCH(QPoint, corner);
    RecordingHost host;
    ZXFlashForm form(host);
    ZXFormBaseComponent& element = form.addTextInput();
    element.moveTo(100, 100);
    // New inputs come in selected, so the band is tested against an empty selection.
    form.deselectAll();
    form.selectInBand(anchor, corner);
    QTEST(element.selected(), "selects");
}

void TestSelection::bandAddsToTheSelection() {
    RecordingHost host;
    ZXFlashForm form(host);
    ZXFormBaseComponent& a = form.addTextInput();
    ZXFormBaseComponent& b = form.addTextInput();
    ZXFormBaseComponent& c = form.addTextInput();
    a.moveTo(0, 0);
    b.moveTo(0, 100);
    c.moveTo(0, 200);
    c.Select();
    // The band reaches y = 110, past b's top at 100, so it catches a and b and keeps c. c stays
    // current because it is last in list order.
    form.selectInBand(QPoint(1, 1), QPoint(10, 110));
    QVERIFY(a.selected() && b.selected() && c.selected());
    QCOMPARE(form.currentElement(), &c);
}

void TestSelection::deselectAllKeepsTheCurrentElement() {
    RecordingHost host;
    ZXFlashForm form(host);
    ZXFormBaseComponent& a = form.addTextInput();
    form.deselectAll();
    QVERIFY(!a.selected());
    QCOMPARE(form.currentElement(), &a);
    QVERIFY(host.coordinates.isEmpty());
    QCOMPARE(host.panelShownFor, nullptr);

    host.coordinates = QStringLiteral("stale");
    host.panelShownFor = &a;
    // The second call checks that deselecting with nothing selected still clears the host's
    // leftover state.
    form.deselectAll(); // nothing selected: the status bar and panels are cleared all the same
    QVERIFY(host.coordinates.isEmpty());
    QCOMPARE(host.panelShownFor, nullptr);
}

void TestSelection::selectingAnImageHidesPanelsUnlessCtrlIsHeld() {
    RecordingHost host;
    ZXFlashForm form(host);
    ZXFormBaseComponent& input = form.addTextInput();
    ZXFormBaseComponent& image = form.addImage();
    // An added image becomes current without the panel being shown for it.
    QCOMPARE(form.currentElement(), &image);
    QCOMPARE(host.panelShownFor, nullptr);

    input.Select();
    host.ctrl = true;
    image.Select();
    QCOMPARE(form.currentElement(), &image);
    // With Ctrl held the image joins the selection and becomes current, but the panel stays on the
    // input.
    QCOMPARE(host.panelShownFor, &input);
}

void TestSelection::manyElementsFillTheInspectorOnce_data() {
    QTest::addColumn<QString>("operation");
    QTest::addColumn<bool>("ctrl");
    QTest::addColumn<int>("selected");
    QTest::newRow("band over all") << "band" << false << 200;
    QTest::newRow("paste") << "paste" << false << 1;
    QTest::newRow("paste with Ctrl held") << "paste" << true << 201;
    QTest::newRow("undo of a deletion") << "undo" << false << 1;
    QTest::newRow("open") << "open" << false << 0;
}

// An operation on many elements fills the inspector for the outcome only, and asks for the Ctrl
// key at most once; the selection ends as if each element had been told on its own.
void TestSelection::manyElementsFillTheInspectorOnce() {
    QFETCH(QString, operation);
    QFETCH(bool, ctrl);
    RecordingHost host;
    // Held by pointer so the "open" case can swap in an empty form that loads the saved file.
    auto form = std::make_unique<ZXFlashForm>(host);
    for (int i = 0; i < 200; ++i)
        form->addTextInput().moveTo(i % 10 * 20, i / 10 * 30);
    QTemporaryDir dir;
    if (operation == u"band") {
        form->deselectAll();
    } else if (operation == u"paste") {
        form->selectInBand(QPoint(0, 0), QPoint(400, 800));
        form->copySelection();
        form->deselectAll();
        form->elements().front()->Select();
    } else if (operation == u"undo") {
        form->selectInBand(QPoint(0, 0), QPoint(400, 800));
        form->deleteSelected();
    } else {
        form->fileName = QStringLiteral("many.xml");
        writeDescription(*form, dir.path() + u'/');
        form = std::make_unique<ZXFlashForm>(host);
    }
    // The counters are reset here, so setup calls do not count toward the checks below.
    host.ctrl = ctrl;
    host.ctrlQueries = 0;
    host.panelFills = 0;

    if (operation == u"band")
        form->selectInBand(QPoint(0, 0), QPoint(400, 800));
    else if (operation == u"paste")
        form->paste();
    else if (operation == u"undo")
        form->undo();
    else
        QVERIFY(loadFromFile(*form, dir.path() + u'/', QStringLiteral("many.xml")));

    // The expected counts treat paste and undo as selecting one element at a time. Without Ctrl
    // only one stays selected; with Ctrl the 200 pasted join the original first element, giving
    // 201.
    QVERIFY(host.ctrlQueries <= 1);
    QTEST(int(std::count_if(form->elements().begin(), form->elements().end(),
                            [](const auto& e) { return e->selected(); })),
          "selected");
    const ZXFormBaseComponent* current = form->currentElement();
    // Loading a file selects nothing, so the inspector is never filled and no panel is shown.
    QCOMPARE(host.panelFills, operation == u"open" ? 0 : 1);
    QCOMPARE(host.panelShownFor, operation == u"open" ? nullptr : current);
    // Pasted elements are shown where their record put them, before the paste offset.
    if (operation == u"band" || operation == u"undo")
        QCOMPARE(host.coordinates, QStringLiteral("Left = %1|Top = %2")
                                       .arg(form->elements().back()->left())
                                       .arg(form->elements().back()->top()));
}

// Expands to a main that runs every private slot. The moc include is needed because the Q_OBJECT
// class is declared in this source file.
QTEST_MAIN(TestSelection)
#include "tst_selection.moc"
