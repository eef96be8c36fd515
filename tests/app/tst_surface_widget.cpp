/*
 * Drives the form editor's surface widget with synthetic mouse and key events and checks
 * selection, element bounds, form size, status panels and undo history. Before each test, init
 * builds a fresh application folder, a registry file and a shown, active Tmain window. The tests
 * then reach the FormSurface and ZXFlashForm through that window, and cleanup destroys the window
 * before the registry. Gestures go through the local helpers: drag presses, moves with the left
 * button held and releases, while hover moves with no button. The tests check that the surface
 * picks its cursor from such button-less moves. Undo runs through the window's UndoAction, so the
 * entry count of each gesture and its reversal are both checked.
 */
#include "app/main_window.h"
#include "app/surface_widget.h"
#include "document/current_form.h"
#include "document/flash_form.h"
#include "elements/bk_image.h"
#include "platform/app_folders.h"
#include "platform/registry.h"
#include "platform/working_folders.h"
#include "scripted_file_dialogs.h"
#include "test_support.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

// Registers ElementKind as a metatype so it can serve as a QTest data column and be read back with
// QFETCH.
Q_DECLARE_METATYPE(ElementKind)

namespace {

bool writeFile(const QString& path, const QByteArray& content) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(content) == content.size();
}

// A pointer move with the left button down, as the window system sends it during a drag.
void dragTo(QWidget* widget, QPoint point, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    // For a move the button that changed is NoButton while the held buttons carry LeftButton; the
    // global position is mapped from the widget so code reading screen coordinates sees the same
    // point.
    QMouseEvent move(QEvent::MouseMove, point, widget->mapToGlobal(point), Qt::NoButton,
                     Qt::LeftButton, modifiers);
    QApplication::sendEvent(widget, &move);
}

// A pointer move with no button down.
void hover(QWidget* widget, QPoint point) {
    QMouseEvent move(QEvent::MouseMove, point, widget->mapToGlobal(point), Qt::NoButton,
                     Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(widget, &move);
}

// Press at from, move through every point of path with the button held, release at the last one.
void drag(QWidget* widget, QPoint from, const QList<QPoint>& path,
          Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QTest::mousePress(widget, Qt::LeftButton, modifiers, from);
    for (const QPoint point : path)
        dragTo(widget, point, modifiers);
    // With an empty path the release happens at the press point, which makes a plain click.
    QTest::mouseRelease(widget, Qt::LeftButton, modifiers, path.isEmpty() ? from : path.last());
}

// Qt keeps the last button and key state it saw; no test may inherit a held Ctrl.
void releaseInputState() {
    QWidget anywhere;
    // A release with no modifiers, sent to a throwaway widget that is never shown, resets what
    // QTest remembers; the widget is destroyed on return.
    QTest::mouseRelease(&anywhere, Qt::LeftButton, Qt::NoModifier, QPoint(1, 1));
}

QStringList selectedNames(const ZXFlashForm& form) {
    // Names come in the form's element order, not in the order they were selected, and the
    // expected lists rely on that.
    QStringList names;
    for (const auto& element : form.elements())
        if (element->selected())
            names << element->name();
    return names;
}

} // namespace

class SurfaceWidgetTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void clicksSelect();
    void dragMovesAndSnaps_data();
    void dragMovesAndSnaps();
    void imageDrag_data();
    void imageDrag();
    void resizeFromEdges_data();
    void resizeFromEdges();
    void bandSelection_data();
    void bandSelection();
    void borderBandResizesTheForm_data();
    void borderBandResizesTheForm();
    void arrowKeysNudge_data();
    void arrowKeysNudge();
    void deleteKeyRemovesTheSelectionOnce();
    void elementDeletedDuringGesture_data();
    void elementDeletedDuringGesture();
    void unseenReleaseEndsTheGesture_data();
    void unseenReleaseEndsTheGesture();
    void movingTheFormDropsTheBand_data();
    void movingTheFormDropsTheBand();
    void dragAmongTenThousandElements();

private:
    // Three text areas, A (40, 60), B (200, 60) and C (40, 200), each 100 x 50, none selected.
    void placeThreeAreas();
    ZXFormBaseComponent& element(const QString& name) const;
    QString leftPanel() const;
    QString topPanel() const;

    std::unique_ptr<QTemporaryDir> app_;
    std::unique_ptr<Registry> registry_;
    ScriptedPrompts prompts_;
    // Scripted answers for prompts and file dialogs, replaced in init;
    // dragAmongTenThousandElements queues the path the Open action's dialog returns.
    ScriptedFileDialogs dialogs_;
    std::unique_ptr<Tmain> window_;
    // Non-owning pointers into window_, set in init and read again after Open instead of being
    // kept.
    FormSurface* surface_ = nullptr;
    ZXFlashForm* form_ = nullptr;
};

void SurfaceWidgetTest::initTestCase() {
    // Keeps the application running when cleanup destroys its only window between tests.
    QApplication::setQuitOnLastWindowClosed(false);
}

void SurfaceWidgetTest::init() {
    releaseInputState();
    app_ = std::make_unique<QTemporaryDir>();
    QVERIFY(app_->isValid());
    const QString root = app_->path() + u'/';
    // The php folder with its script, and the swf file, exist in the application root before the
    // folders are prepared and the window is built.
    QVERIFY(QDir(root).mkpath(QStringLiteral("php")));
    QVERIFY(writeFile(root + QStringLiteral("php/vornform.php"),
                      "<?php\n$saveFile = '[FILENAME]';\n?>\n"));
    QVERIFY(writeFile(root + QStringLiteral("vornform.swf"), "FWS"));
    // The prepared folders are installed with setAppFolders before Tmain is constructed.
    setAppFolders(prepareApplicationFolders(root));
    registry_ = std::make_unique<Registry>(root + QStringLiteral("registry.ini"));
    // Fresh scripted services for every test, so answers queued by one test never reach the next.
    prompts_ = ScriptedPrompts();
    dialogs_ = ScriptedFileDialogs();
    window_ = std::make_unique<Tmain>(Tmain::Services{prompts_, dialogs_, *registry_});
    window_->show();
    // Waiting for exposure and activation lets the surface take keyboard focus, which the key
    // tests then wait for with QTRY_COMPARE.
    QVERIFY(QTest::qWaitForWindowExposed(window_.get()));
    window_->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(window_.get()));
    surface_ = window_->surface();
    form_ = window_->form();
    QVERIFY(surface_ && form_);
}

void SurfaceWidgetTest::cleanup() {
    // The window goes first, while the registry it was given still exists.
    window_.reset();
    registry_.reset();
}

void SurfaceWidgetTest::placeThreeAreas() {
    const struct {
        const char* name;
        int left, top;
    } areas[] = {{"A", 40, 60}, {"B", 200, 60}, {"C", 40, 200}};
    for (const auto& area : areas) {
        // addElement leaves the new element selected, hence the deselectAll below.
        ZXFormBaseComponent& added = form_->addElement(ElementKind::TextArea);
        added.setName(QLatin1String(area.name));
        added.restoreBounds(area.left, area.top, 100, 50);
    }
    form_->deselectAll();
    // Cleared so every later undo count comes from the test's own gestures.
    form_->undoHistory.clear();
    surface_->update();
}

ZXFormBaseComponent& SurfaceWidgetTest::element(const QString& name) const {
    for (const auto& candidate : form_->elements())
        if (candidate->name() == name)
            return *candidate;
    // An unknown name aborts the whole run through qFatal.
    qFatal("no element %s", qPrintable(name));
}

// Text of the label the window names leftPanel, such as "Left = 200" after clicking B.
QString SurfaceWidgetTest::leftPanel() const {
    return window_->findChild<QLabel*>(QStringLiteral("leftPanel"))->text();
}

QString SurfaceWidgetTest::topPanel() const {
    return window_->findChild<QLabel*>(QStringLiteral("topPanel"))->text();
}

void SurfaceWidgetTest::clicksSelect() {
    placeThreeAreas();

    // (250, 85) lies inside B, which spans x 200 to 300 and y 60 to 110.
    QTest::mouseClick(surface_, Qt::LeftButton, Qt::NoModifier, QPoint(250, 85));
    QCOMPARE(selectedNames(*form_), QStringList{QStringLiteral("B")});
    QCOMPARE(form_->currentElement(), &element(QStringLiteral("B")));
    QCOMPARE(leftPanel(), QStringLiteral("Left = 200"));
    QCOMPARE(topPanel(), QStringLiteral("Top = 60"));

    // Ctrl adds; the current element is the last selected one in list order, not the last clicked.
    QTest::mouseClick(surface_, Qt::LeftButton, Qt::ControlModifier, QPoint(90, 85));
    QCOMPARE(selectedNames(*form_), (QStringList{QStringLiteral("A"), QStringLiteral("B")}));
    QCOMPARE(form_->currentElement(), &element(QStringLiteral("B")));
    // The panels show A, the first selected element in list order, even though the current element
    // stays B.
    QCOMPARE(leftPanel(), QStringLiteral("Left = 40"));

    QTest::mouseClick(surface_, Qt::LeftButton, Qt::NoModifier, QPoint(90, 225));
    QCOMPARE(selectedNames(*form_), QStringList{QStringLiteral("C")});
    QCOMPARE(topPanel(), QStringLiteral("Top = 200"));

    // (300, 300) hits no element: the selection is cleared and both panels go blank.
    QTest::mouseClick(surface_, Qt::LeftButton, Qt::NoModifier, QPoint(300, 300));
    QVERIFY(selectedNames(*form_).isEmpty());
    QVERIFY(leftPanel().isEmpty());
    QVERIFY(topPanel().isEmpty());

    // Clicks select; they move nothing.
    QCOMPARE(element(QStringLiteral("A")).bounds(), QRect(40, 60, 100, 50));
    QCOMPARE(element(QStringLiteral("C")).bounds(), QRect(40, 200, 100, 50));
    QVERIFY(form_->undoHistory.isEmpty());
}

void SurfaceWidgetTest::dragMovesAndSnaps_data() {
    QTest::addColumn<QList<QPoint>>("path"); // pointer offsets from the press point
    QTest::addColumn<bool>("ctrl");
    QTest::addColumn<QPoint>("dropped");
    QTest::addColumn<int>("entries");
    // Press at (90, 85) inside A; the last offset (13, 14) would drop A at (53, 74), which snaps
    // to the nearest multiples of 4, (52, 76).
    QTest::newRow("snaps to 4") << QList<QPoint>{{5, 5}, {13, 14}} << false << QPoint(52, 76) << 1;
    QTest::newRow("ctrl keeps the drop point")
        << QList<QPoint>{{5, 5}, {13, 14}} << true << QPoint(53, 74) << 1;
    // (-43, -54) would put A at (-3, 6); the row expects (0, 8).
    QTest::newRow("negative snaps toward zero")
        << QList<QPoint>{{-43, -54}} << false << QPoint(0, 8) << 1;
    // A drag that ends where it began records no undo entry.
    QTest::newRow("back where it began")
        << QList<QPoint>{{30, 20}, {0, 0}} << false << QPoint(40, 60) << 0;
    // (41, 61) snaps back to (40, 60), so nothing changed and nothing is recorded.
    QTest::newRow("snapped back to the start")
        << QList<QPoint>{{1, 1}} << false << QPoint(40, 60) << 0;
}

void SurfaceWidgetTest::dragMovesAndSnaps() {
    QFETCH(QList<QPoint>, path);
    QFETCH(bool, ctrl);
    QFETCH(QPoint, dropped);
    QFETCH(int, entries);
    placeThreeAreas();
    ZXFormBaseComponent& a = element(QStringLiteral("A"));
    const QPoint press(90, 85);
    QList<QPoint> points;
    for (const QPoint offset : path)
        points << press + offset;

    drag(surface_, press, points, ctrl ? Qt::ControlModifier : Qt::NoModifier);

    QCOMPARE(a.bounds(), QRect(dropped, QSize(100, 50)));
    QVERIFY(a.selected());
    QCOMPARE(form_->undoHistory.size(), entries);
    QCOMPARE(leftPanel(), QStringLiteral("Left = %1").arg(dropped.x()));
    QCOMPARE(topPanel(), QStringLiteral("Top = %1").arg(dropped.y()));
    QCOMPARE(element(QStringLiteral("B")).bounds(), QRect(200, 60, 100, 50));

    // In the rows without an entry the undo has nothing to revert and A already sits at its start.
    window_->action(QStringLiteral("UndoAction"))->trigger();
    QCOMPARE(a.bounds(), QRect(40, 60, 100, 50));
    QVERIFY(form_->undoHistory.isEmpty());
}

void SurfaceWidgetTest::imageDrag_data() {
    QTest::addColumn<bool>("ctrl");
    QTest::addColumn<QPoint>("after");
    // Moved by (13, 14), the picture goes from (20, 200) to (33, 214) without snapping; with Ctrl
    // it stays put, whereas a text area with Ctrl only loses its snapping.
    QTest::newRow("moved as dropped") << false << QPoint(33, 214);
    QTest::newRow("ctrl held does not move it") << true << QPoint(20, 200);
}

// Pictures follow the pointer exactly and leave nothing to undo.
void SurfaceWidgetTest::imageDrag() {
    QFETCH(bool, ctrl);
    QFETCH(QPoint, after);
    ZXFormBkImage& image = form_->addImage();
    image.moveTo(20, 200);
    form_->deselectAll();
    form_->undoHistory.clear();

    drag(surface_, QPoint(60, 230), {QPoint(65, 236), QPoint(73, 244)},
         ctrl ? Qt::ControlModifier : Qt::NoModifier);

    QCOMPARE(image.bounds().topLeft(), after);
    QCOMPARE(image.bounds().size(), QSize(300, 100));
    QVERIFY(form_->undoHistory.isEmpty());
}

void SurfaceWidgetTest::resizeFromEdges_data() {
    QTest::addColumn<ElementKind>("kind");
    // grab is added to the element's top-left, so (98, 25) on the text area is 2 pixels inside its
    // right edge.
    QTest::addColumn<QPoint>("grab"); // in element coordinates
    QTest::addColumn<QPoint>("delta");
    QTest::addColumn<Qt::CursorShape>("cursor");
    QTest::addColumn<QRect>("after");
    const ElementKind area = ElementKind::TextArea, input = ElementKind::TextInput;
    // Both start at (40, 60): the text area 100 x 50, the text input 175 x 22.
    QTest::newRow("text area right edge")
        << area << QPoint(98, 25) << QPoint(30, 7) << Qt::SizeHorCursor << QRect(40, 60, 130, 50);
    // Resizing is not snapped: a height of 50 + 21 gives 71.
    QTest::newRow("text area bottom-right corner") << area << QPoint(98, 48) << QPoint(30, 21)
                                                   << Qt::SizeFDiagCursor << QRect(40, 60, 130, 71);
    // The left edge moves right by 11 while the right edge stays at 140, so the width drops to 89.
    QTest::newRow("text area left edge")
        << area << QPoint(2, 25) << QPoint(11, 3) << Qt::SizeHorCursor << QRect(51, 60, 89, 50);
    QTest::newRow("text area top edge")
        << area << QPoint(50, 1) << QPoint(0, -10) << Qt::SizeVerCursor << QRect(40, 50, 100, 60);
    QTest::newRow("text input right edge")
        << input << QPoint(173, 11) << QPoint(25, 9) << Qt::SizeHorCursor << QRect(40, 60, 200, 22);
    // A text input keeps its height: its corner offers only the horizontal cursor and the height
    // stays 22.
    QTest::newRow("text input bottom-right corner only widens")
        << input << QPoint(173, 20) << QPoint(25, 20) << Qt::SizeHorCursor
        << QRect(40, 60, 200, 22);
    // Its bottom edge is no handle; the press drags the input instead, and 60 + 20 puts its top at
    // 80.
    QTest::newRow("text input bottom edge drags instead")
        << input << QPoint(87, 20) << QPoint(0, 20) << Qt::ArrowCursor << QRect(40, 80, 175, 22);
    // A few pixels stay, so the element can still be seen and picked by its client area.
    QTest::newRow("text area right edge past the left")
        << area << QPoint(98, 25) << QPoint(-150, 0) << Qt::SizeHorCursor << QRect(40, 60, 12, 50);
    // Both sides shrink to 12 while the bottom-right corner stays at (140, 110), which gives a
    // top-left of (128, 98).
    QTest::newRow("text area top-left corner past the bottom-right")
        << area << QPoint(2, 2) << QPoint(200, 200) << Qt::SizeFDiagCursor
        << QRect(128, 98, 12, 12);
}

// Each resize is one undo entry, whatever the number of pointer moves, and one undo reverts it.
// Only the client area selects: resizing leaves the selection as it was.
void SurfaceWidgetTest::resizeFromEdges() {
    QFETCH(ElementKind, kind);
    QFETCH(QPoint, grab);
    QFETCH(QPoint, delta);
    QFETCH(Qt::CursorShape, cursor);
    QFETCH(QRect, after);
    ZXFormBaseComponent& resized = form_->addElement(kind);
    // Moves the element to (40, 60) with its default size, 100 x 50 or 175 x 22 as noted in the
    // data.
    resized.restoreBounds(40, 60, resized.width(), resized.height());
    const QRect before = resized.bounds();
    // Adding other leaves it selected and the resized element not, so the test can see whether a
    // resize changes the selection.
    ZXFormBaseComponent& other = form_->addElement(ElementKind::TextArea);
    other.restoreBounds(300, 250, 40, 40);
    QVERIFY(other.selected());
    form_->undoHistory.clear();
    // Cleared so the check below shows the resize itself marks the form modified.
    form_->setModified(false);
    const QPoint from = before.topLeft() + grab;

    // The pointer crosses the element on its way to the edge.
    hover(surface_, before.center());
    hover(surface_, from);
    // The cursor comes from the button-less moves alone, before any press.
    QCOMPARE(surface_->cursor().shape(), cursor);
    // Three moves reach the full delta in thirds, yet a single undo entry must result.
    drag(surface_, from, {from + delta / 3, from + delta * 2 / 3, from + delta});

    QCOMPARE(resized.bounds(), after);
    QCOMPARE(form_->undoHistory.size(), 1);
    QVERIFY(form_->modified());
    // Only an arrow cursor means the press was a drag, which selects the resized element and drops
    // other.
    const bool dragged = cursor == Qt::ArrowCursor;
    QCOMPARE(resized.selected(), dragged);
    QCOMPARE(other.selected(), !dragged);
    window_->action(QStringLiteral("UndoAction"))->trigger();
    QCOMPARE(resized.bounds(), before);
}

void SurfaceWidgetTest::bandSelection_data() {
    QTest::addColumn<QPoint>("from");
    QTest::addColumn<QPoint>("to");
    QTest::addColumn<bool>("clickCFirst");
    QTest::addColumn<QStringList>("selected");
    const QStringList ab{QStringLiteral("A"), QStringLiteral("B")};
    // A spans x 40 to 140 and B 200 to 300; a band reaching x 210 covers A and crosses into B,
    // which is enough to select B.
    QTest::newRow("down and right") << QPoint(20, 40) << QPoint(210, 150) << false << ab;
    QTest::newRow("up and left") << QPoint(210, 150) << QPoint(20, 40) << false << ab;
    // Stopping at x 200, B's left edge, leaves B out.
    QTest::newRow("ending on an edge touches nothing there")
        << QPoint(20, 40) << QPoint(200, 150) << false << QStringList{QStringLiteral("A")};
    // C, selected by a click before the band, stays selected although no modifier is held.
    QTest::newRow("adds to the selection")
        << QPoint(20, 40) << QPoint(210, 150) << true
        << QStringList{QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C")};
    // A band of zero width selects nothing and also drops C.
    QTest::newRow("no width deselects")
        << QPoint(20, 40) << QPoint(20, 300) << true << QStringList{};
}

void SurfaceWidgetTest::bandSelection() {
    QFETCH(QPoint, from);
    QFETCH(QPoint, to);
    QFETCH(bool, clickCFirst);
    QFETCH(QStringList, selected);
    placeThreeAreas();
    if (clickCFirst)
        QTest::mouseClick(surface_, Qt::LeftButton, Qt::NoModifier, QPoint(90, 225));

    // The midpoint gives the band a move before the final one.
    drag(surface_, from, {(from + to) / 2, to});

    QCOMPARE(selectedNames(*form_), selected);
    QVERIFY(!form_->bandDragging());
    QCOMPARE(element(QStringLiteral("A")).bounds(), QRect(40, 60, 100, 50));
    // The band must leave the surface at the form's 350 x 350.
    QCOMPARE(surface_->size(), QSize(350, 350));
    QVERIFY(form_->undoHistory.isEmpty());
}

void SurfaceWidgetTest::borderBandResizesTheForm_data() {
    QTest::addColumn<QPoint>("grab");
    QTest::addColumn<QPoint>("delta");
    QTest::addColumn<int>("moves");
    QTest::addColumn<Qt::CursorShape>("cursor");
    QTest::addColumn<QSize>("after");
    // Grabbing 2 pixels inside the right edge and moving 40 right widens the form from 350 to 390;
    // the vertical part of the move is ignored.
    QTest::newRow("right edge") << QPoint(348, 175) << QPoint(40, 9) << 1 << Qt::SizeHorCursor
                                << QSize(390, 350);
    QTest::newRow("bottom edge") << QPoint(175, 348) << QPoint(7, 30) << 1 << Qt::SizeVerCursor
                                 << QSize(350, 380);
    QTest::newRow("bottom-right corner")
        << QPoint(347, 347) << QPoint(40, 30) << 1 << Qt::SizeFDiagCursor << QSize(390, 380);
    // Pulling the left edge 40 to the left also widens the form to 390.
    QTest::newRow("left edge") << QPoint(2, 175) << QPoint(-40, 0) << 1 << Qt::SizeHorCursor
                               << QSize(390, 350);
    // Four moves of a quarter of the delta each must give the same size as one move.
    QTest::newRow("right edge, several moves")
        << QPoint(348, 175) << QPoint(40, 9) << 4 << Qt::SizeHorCursor << QSize(390, 350);
    QTest::newRow("bottom-right corner, several moves")
        << QPoint(347, 347) << QPoint(40, 30) << 4 << Qt::SizeFDiagCursor << QSize(390, 380);
}

// The form re-centres under the pointer while it grows, so positions are taken on the screen, as
// the window system reports them.
void SurfaceWidgetTest::borderBandResizesTheForm() {
    QFETCH(QPoint, grab);
    QFETCH(QPoint, delta);
    QFETCH(int, moves);
    QFETCH(Qt::CursorShape, cursor);
    QFETCH(QSize, after);
    // The press point on the screen; every later point is start plus a share of delta.
    const QPoint start = surface_->mapToGlobal(grab);

    hover(surface_, grab);
    QCOMPARE(surface_->cursor().shape(), cursor);
    QTest::mousePress(surface_, Qt::LeftButton, Qt::NoModifier, grab);
    for (int step = 1; step <= moves; ++step)
        dragTo(surface_, surface_->mapFromGlobal(start + delta * step / moves));
    QTest::mouseRelease(surface_, Qt::LeftButton, Qt::NoModifier,
                        surface_->mapFromGlobal(start + delta));

    QCOMPARE(QSize(form_->width, form_->height), after);
    QCOMPARE(surface_->size(), QSize(form_->width, form_->height));
    // Only the form changed: the gesture added no element.
    QVERIFY(form_->elements().empty());
}

void SurfaceWidgetTest::arrowKeysNudge_data() {
    QTest::addColumn<int>("key");
    QTest::addColumn<QPoint>("step");
    QTest::newRow("left") << int(Qt::Key_Left) << QPoint(-1, 0);
    QTest::newRow("right") << int(Qt::Key_Right) << QPoint(1, 0);
    QTest::newRow("up") << int(Qt::Key_Up) << QPoint(0, -1);
    QTest::newRow("down") << int(Qt::Key_Down) << QPoint(0, 1);
}

void SurfaceWidgetTest::arrowKeysNudge() {
    QFETCH(int, key);
    QFETCH(QPoint, step);
    placeThreeAreas();
    QTest::mouseClick(surface_, Qt::LeftButton, Qt::NoModifier, QPoint(90, 85));
    // A first, then B with Ctrl; releaseInputState keeps the arrow keys from arriving with Ctrl
    // still recorded as held.
    QTest::mouseClick(surface_, Qt::LeftButton, Qt::ControlModifier, QPoint(250, 85));
    releaseInputState();
    // QTRY_COMPARE waits, up to its timeout, until focus is on the surface, since key events go to
    // the focused widget.
    QTRY_COMPARE(QApplication::focusWidget(), surface_);
    form_->setModified(false);

    // Each press nudges every selected element by one pixel, without snapping, and records its own
    // undo entry.
    QTest::keyClick(surface_, Qt::Key(key));
    QTest::keyClick(surface_, Qt::Key(key));

    QCOMPARE(element(QStringLiteral("A")).bounds().topLeft(), QPoint(40, 60) + step * 2);
    QCOMPARE(element(QStringLiteral("B")).bounds().topLeft(), QPoint(200, 60) + step * 2);
    QCOMPARE(element(QStringLiteral("C")).bounds().topLeft(), QPoint(40, 200));
    QCOMPARE(form_->undoHistory.size(), 2);
    // Nudging leaves the modified flag as it was, false here.
    QVERIFY(!form_->modified());
    // The last position shown is that of the first selected element in list order.
    QCOMPARE(leftPanel(), QStringLiteral("Left = %1").arg(40 + step.x() * 2));
    QCOMPARE(topPanel(), QStringLiteral("Top = %1").arg(60 + step.y() * 2));

    // One undo takes back only the second nudge.
    window_->action(QStringLiteral("UndoAction"))->trigger();
    QCOMPARE(element(QStringLiteral("A")).bounds().topLeft(), QPoint(40, 60) + step);
    QCOMPARE(element(QStringLiteral("B")).bounds().topLeft(), QPoint(200, 60) + step);
}

void SurfaceWidgetTest::deleteKeyRemovesTheSelectionOnce() {
    placeThreeAreas();
    QTest::mouseClick(surface_, Qt::LeftButton, Qt::NoModifier, QPoint(90, 85));
    QTest::mouseClick(surface_, Qt::LeftButton, Qt::ControlModifier, QPoint(250, 85));
    releaseInputState();
    QTRY_COMPARE(QApplication::focusWidget(), surface_);

    // One Delete removes both selected elements.
    QTest::keyClick(surface_, Qt::Key_Delete);

    QCOMPARE(form_->elements().size(), size_t(1));
    QCOMPARE(form_->elements().front()->name(), QStringLiteral("C"));
    // Both removals share a single undo entry, and one undo brings both back at their old bounds.
    QCOMPARE(form_->undoHistory.size(), 1);
    QVERIFY(leftPanel().isEmpty());

    window_->action(QStringLiteral("UndoAction"))->trigger();
    QCOMPARE(form_->elements().size(), size_t(3));
    QCOMPARE(element(QStringLiteral("A")).bounds(), QRect(40, 60, 100, 50));
    QCOMPARE(element(QStringLiteral("B")).bounds(), QRect(200, 60, 100, 50));
}

void SurfaceWidgetTest::elementDeletedDuringGesture_data() {
    QTest::addColumn<QPoint>("grab");
    QTest::addColumn<QString>("command");
    // (90, 85) is inside A, so the press starts a move.
    QTest::newRow("Delete while dragging") << QPoint(90, 85) << "delete";
    QTest::newRow("Cut while dragging") << QPoint(90, 85) << "cut";
    // (138, 85) lies 2 pixels inside A's right edge at 140, so the press starts a resize.
    QTest::newRow("Delete while resizing") << QPoint(138, 85) << "delete";
}

// The gesture ends with its element: later moves and the release touch nothing that is gone.
void SurfaceWidgetTest::elementDeletedDuringGesture() {
    QFETCH(QPoint, grab);
    QFETCH(QString, command);
    placeThreeAreas();
    QTest::mouseClick(surface_, Qt::LeftButton, Qt::NoModifier, QPoint(90, 85));
    QTRY_COMPARE(QApplication::focusWidget(), surface_);
    form_->undoHistory.clear();

    QTest::mousePress(surface_, Qt::LeftButton, Qt::NoModifier, grab);
    dragTo(surface_, grab + QPoint(10, 10));
    // A's bounds after the first move, which the undo below must restore.
    const QRect atDeletion = element(QStringLiteral("A")).bounds();
    if (command == u"cut")
        window_->action(QStringLiteral("CutAction"))->trigger();
    else
        QTest::keyClick(surface_, Qt::Key_Delete);
    // The move and release after the deletion must neither move nor resize anything.
    dragTo(surface_, grab + QPoint(30, 30));
    QTest::mouseRelease(surface_, Qt::LeftButton, Qt::NoModifier, grab + QPoint(30, 30));
    QTest::keyClick(surface_, Qt::Key_Delete);

    QCOMPARE(selectedNames(*form_), QStringList());
    QCOMPARE(form_->elements().size(), size_t(2));
    QCOMPARE(form_->undoHistory.size(), 1); // no current element is left for the second Delete
    window_->action(QStringLiteral("UndoAction"))->trigger();
    // Undo brings A back as it was when deleted, and the partial gesture left no entry of its own.
    QCOMPARE(element(QStringLiteral("A")).bounds(), atDeletion);
    QVERIFY(form_->undoHistory.isEmpty());
}

void SurfaceWidgetTest::unseenReleaseEndsTheGesture_data() {
    QTest::addColumn<Qt::MouseButton>("button");
    QTest::addColumn<QPoint>("press");
    QTest::addColumn<bool>("menu");
    QTest::newRow("menu from a right click") << Qt::RightButton << QPoint(300, 300) << true;
    QTest::newRow("left button on the empty surface")
        << Qt::LeftButton << QPoint(300, 300) << false;
    QTest::newRow("left button on an element") << Qt::LeftButton << QPoint(90, 85) << false;
}

// A menu or a message may take the mouse after a press, so the surface never sees the button go
// up; the next move without a button ends the press with nothing done.
void SurfaceWidgetTest::unseenReleaseEndsTheGesture() {
    QFETCH(Qt::MouseButton, button);
    QFETCH(QPoint, press);
    QFETCH(bool, menu);
    placeThreeAreas();
    // The surface position, which a press and move with Ctrl or Shift can change, is compared at
    // the end.
    const QPoint place = surface_->pos();

    QTest::mousePress(surface_, button, Qt::NoModifier, press);
    // A context menu request opens a popup; closing it leaves the press without a release at the
    // surface.
    if (menu) {
        QContextMenuEvent request(QContextMenuEvent::Mouse, press, surface_->mapToGlobal(press));
        QApplication::sendEvent(surface_, &request);
        QMenu* shown = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        QVERIFY(shown);
        shown->close();
    }
    // The first button-less move must end the press; on the empty surface the press would
    // otherwise keep a band going.
    hover(surface_, press + QPoint(40, 30));
    QVERIFY(!form_->bandDragging());
    // A Ctrl move with no button must not move the form, as a Ctrl drag would.
    QMouseEvent withCtrl(QEvent::MouseMove, press + QPoint(60, 50),
                         surface_->mapToGlobal(press + QPoint(60, 50)), Qt::NoButton, Qt::NoButton,
                         Qt::ControlModifier);
    QApplication::sendEvent(surface_, &withCtrl);

    QCOMPARE(surface_->pos(), place);
    QVERIFY(!form_->bandDragging());
    QCOMPARE(element(QStringLiteral("A")).bounds(), QRect(40, 60, 100, 50));
    QVERIFY(form_->undoHistory.isEmpty());
    // The next click is a click like any other.
    QTest::mouseClick(surface_, Qt::LeftButton, Qt::NoModifier, QPoint(250, 85));
    QCOMPARE(selectedNames(*form_), QStringList{QStringLiteral("B")});
}

void SurfaceWidgetTest::movingTheFormDropsTheBand_data() {
    QTest::addColumn<Qt::KeyboardModifier>("key");
    QTest::newRow("Shift") << Qt::ShiftModifier;
    QTest::newRow("Ctrl") << Qt::ControlModifier;
}

void SurfaceWidgetTest::movingTheFormDropsTheBand() {
    QFETCH(Qt::KeyboardModifier, key);
    placeThreeAreas();
    const QPoint place = surface_->pos();
    // A press on the empty surface starts a band.
    QTest::mousePress(surface_, Qt::LeftButton, Qt::NoModifier, QPoint(300, 300));
    QVERIFY(form_->bandDragging());
    // Shift or Ctrl during the drag switches to moving the form and drops the band.
    dragTo(surface_, QPoint(290, 280), key);
    QVERIFY(!form_->bandDragging());
    QTest::mouseRelease(surface_, Qt::LeftButton, key, QPoint(290, 280));
    QVERIFY(!form_->bandDragging());
    // The form has moved and, with the band gone, nothing was selected.
    QVERIFY(surface_->pos() != place);
    QVERIFY(selectedNames(*form_).isEmpty());
}

// A large form, opened like any other: the drag finds and moves the one element under the pointer.
void SurfaceWidgetTest::dragAmongTenThousandElements() {
    // 40 columns by 250 rows fill a form as large as the inspector allows.
    const int columns = 40, rows = 250, across = 25, down = 20;
    // CRLF lines under a UTF-8 header; the form is 1000 by 5000, exactly 40 columns of 25 across
    // and 250 rows of 20 down.
    QByteArray text =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<form width=\"1000\" height=\"5000\">\r\n";
    // Element E<row>_<column> sits at (column * 25, row * 20) and is 20 x 16, so neighbours never
    // overlap.
    for (int row = 0; row < rows; ++row)
        for (int column = 0; column < columns; ++column)
            text +=
                QStringLiteral(
                    "<textarea name=\"E%1_%2\" x=\"%3\" y=\"%4\" w=\"20\" h=\"16\"></textarea>\r\n")
                    .arg(row)
                    .arg(column)
                    .arg(column * across)
                    .arg(row * down)
                    .toUtf8();
    text += "</form>\r\n";
    const QString path = app_->path() + QStringLiteral("/large.xml");
    QVERIFY(writeFile(path, text));
    // Queued answer for the Open dialog: the file just written.
    dialogs_.answers << path;
    window_->action(QStringLiteral("OpenAction"))->trigger();
    // Both pointers are read again after opening instead of kept from init.
    form_ = window_->form();
    surface_ = window_->surface();
    QCOMPARE(form_->elements().size(), size_t(columns * rows));
    QCOMPARE(surface_->size(), QSize(1000, 5000));
    form_->undoHistory.clear();

    // E125_20 lies at (500, 2500); dropped at (513, 2514) it snaps to (512, 2516).
    drag(surface_, QPoint(505, 2505), {QPoint(511, 2511), QPoint(518, 2519)});

    const ZXFormBaseComponent& moved = element(QStringLiteral("E125_20"));
    QCOMPARE(moved.bounds(), QRect(512, 2516, 20, 16));
    QCOMPARE(selectedNames(*form_), QStringList{QStringLiteral("E125_20")});
    QCOMPARE(form_->currentElement(), &moved);
    QCOMPARE(form_->undoHistory.size(), 1);
    QCOMPARE(leftPanel(), QStringLiteral("Left = 512"));
    int misplaced = 0;
    for (const auto& other : form_->elements()) {
        // Drops the leading E and splits row from column, so E125_20 gives 125 and 20 and a home
        // of (500, 2500).
        const QStringList parts = other->name().mid(1).split(u'_');
        const QRect home(parts[1].toInt() * across, parts[0].toInt() * down, 20, 16);
        // Counts every element other than the dragged one that is no longer at its home rectangle.
        misplaced += other.get() != &moved && other->bounds() != home;
    }
    QCOMPARE(misplaced, 0);
}

// QTEST_MAIN creates the QApplication the widgets need.
QTEST_MAIN(SurfaceWidgetTest)
#include "tst_surface_widget.moc"
