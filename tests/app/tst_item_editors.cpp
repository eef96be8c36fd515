/*
 * Checks the two item editor dialogs, their preset lists and the tab order dialog through their
 * named child controls. Each modal dialog is driven by runModal: a zero-delay timer acts on the
 * dialog from inside its own event loop, then the test checks what the dialog left in the form.
 * init gives every test a fresh form and points currentForm at it, and cleanup clears that pointer
 * before the form is destroyed.
 */
#include "app/item_editor_windows.h"
#include "app/tab_order_dialog.h"
#include "document/current_form.h"
#include "document/flash_form.h"
#include "document/updating_controls.h"
#include "elements/combo_box.h"
#include "elements/drawing.h"
#include "elements/item_presets.h"
#include "elements/list_box.h"
#include "test_support.h"

#include <QComboBox>
#include <QFontMetrics>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QTest>
#include <QTimer>
#include <functional>
#include <memory>

namespace {

// Looks a control up by its object name, so the tests depend on the names the dialogs give their
// children.
template <class T> T* control(QWidget& dialog, const char* name) {
    return dialog.findChild<T*>(QLatin1String(name));
}

// click() emits clicked at once, so the dialog has reacted by the time this returns.
void click(QWidget& dialog, const char* name) {
    control<QPushButton>(dialog, name)->click();
}

// Runs open, which shows the dialog modally; whileOpen acts on it and should close it. A dialog
// left open is closed here and reported, so a fault fails the test instead of hanging it.
bool runModal(QWidget& dialog, const std::function<void()>& whileOpen,
              const std::function<void()>& open) {
    bool leftOpen = false;
    // The timer is armed before open(), so it fires inside the modal loop that open() starts. The
    // dialog as context drops the call if the dialog is gone.
    QTimer::singleShot(0, &dialog, [&] {
        whileOpen();
        if (dialog.isVisible()) {
            leftOpen = true;
            dialog.hide();
        }
    });
    open();
    // False only when whileOpen left the dialog visible.
    return !leftOpen;
}

// As the user picking an entry of the preset chooser.
void choose(QWidget& editor, const QString& entry) {
    auto* presets = control<QComboBox>(editor, "presets");
    // findText matches exactly and with case, so "Add Days " needs its trailing space.
    const int index = presets->findText(entry);
    // QVERIFY2 returns only from this helper, so the test records the failure and goes on.
    QVERIFY2(index >= 0, qPrintable(entry));
    presets->setCurrentIndex(index);
    // setCurrentIndex does not emit activated, which a real user choice emits and the editors
    // react to.
    emit presets->activated(index);
}

QStringList entries(ItemPreset preset) {
    return presetEntries(preset);
}

QStringList without(QStringList list, const QString& entry) {
    // removeOne drops only the first equal entry.
    list.removeOne(entry);
    return list;
}

QStringList comboEntries(QComboBox& box) {
    QStringList texts;
    for (int i = 0; i < box.count(); ++i)
        texts.append(box.itemText(i));
    return texts;
}

QStringList listEntries(QListWidget& list) {
    QStringList texts;
    for (int i = 0; i < list.count(); ++i)
        texts.append(list.item(i)->text());
    return texts;
}

// Names in the form's element order, which the tab order dialog rewrites on Ok.
QStringList elementNames(const ZXFlashForm& form) {
    QStringList names;
    for (const auto& element : form.elements())
        names.append(element->name());
    return names;
}

} // namespace

class TestItemEditors : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void presetLists_data();
    void presetLists();
    void editorsShowTheirTexts_data();
    void editorsShowTheirTexts();
    void presetChoices_data();
    void presetChoices();
    void opensWithTheCaretOnANewLine();
    void okSplitsTheLines_data();
    void okSplitsTheLines();
    void itemsStayWithoutOk_data();
    void itemsStayWithoutOk();
    void okWidensTheElementToItsWidestItem();

    void tabOrderListsTheFieldsAndPutsTheRestLast();
    void tabOrderKeepsItsListWithoutAForm();
    void tabOrderMoves_data();
    void tabOrderMoves();
    void tabOrderConfirm_data();
    void tabOrderConfirm();
    void tabOrderOkMovesTheFirstOfTwoNamesakes();

private:
    std::unique_ptr<TItemEditor> editorFor(bool dropDown) const;
    ItemElement& addItemElement(bool dropDown);
    bool runEditor(TItemEditor& editor, ItemElement& element,
                   const std::function<void()>& whileOpen, bool* accepted = nullptr);
    bool runTabOrder(TwTabOrder& dialog, const std::function<void(QListWidget&)>& whileOpen);
    ZXFormBaseComponent& addNamedInput(const QString& name);

    RecordingHost host_;
    // Remade by init for every test, so no test sees another's elements.
    std::unique_ptr<ZXFlashForm> form_;
};

void TestItemEditors::init() {
    form_ = std::make_unique<ZXFlashForm>(host_);
    currentForm = form_.get();
}

void TestItemEditors::cleanup() {
    // Cleared first, so nothing is left pointing at the destroyed form.
    currentForm = nullptr;
    form_.reset();
}

// true gives the drop-down editor and false the list editor, to match addItemElement.
std::unique_ptr<TItemEditor> TestItemEditors::editorFor(bool dropDown) const {
    if (dropDown)
        return std::make_unique<TaddDropItemWindow>();
    return std::make_unique<TaddListItemWindow>();
}

ItemElement& TestItemEditors::addItemElement(bool dropDown) {
    if (dropDown)
        return form_->addDropDown();
    return form_->addList();
}

bool TestItemEditors::runEditor(TItemEditor& editor, ItemElement& element,
                                const std::function<void()>& whileOpen, bool* accepted) {
    // editItems returns whether the edit was accepted; callers that care pass accepted.
    return runModal(editor, whileOpen, [&] {
        const bool result = editor.editItems(element);
        if (accepted)
            *accepted = result;
    });
}

bool TestItemEditors::runTabOrder(TwTabOrder& dialog,
                                  const std::function<void(QListWidget&)>& whileOpen) {
    // Hands whileOpen the dialog's "order" list, which shows the tab fields.
    return runModal(
        dialog, [&] { whileOpen(*control<QListWidget>(dialog, "order")); }, [&] { dialog.exec(); });
}

ZXFormBaseComponent& TestItemEditors::addNamedInput(const QString& name) {
    // A text input counts as a tab field, unlike labels and images.
    ZXFormBaseComponent& input = form_->addElement(ElementKind::TextInput);
    input.setName(name);
    return input;
}

void TestItemEditors::presetLists_data() {
    // The preset is stored as an int and cast back in presetLists.
    QTest::addColumn<int>("preset");
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("entry");
    const auto row = [](const char* name, ItemPreset preset, int count, int index,
                        const char* entry) {
        QTest::newRow(name) << static_cast<int>(preset) << count << index << QString(entry);
    };
    // Georgia appears in both the states (index 9) and the countries (index 92); presetChoices
    // relies on this overlap.
    row("first state", ItemPreset::States, 50, 0, "Alabama");
    row("Georgia the state", ItemPreset::States, 50, 9, "Georgia");
    row("last state", ItemPreset::States, 50, 49, "Wyoming");
    row("first country", ItemPreset::Countries, 267, 0, "Afghanistan");
    row("country with a comma", ItemPreset::Countries, 267, 19, "Bahamas, The");
    row("Georgia the country", ItemPreset::Countries, 267, 92, "Georgia");
    row("the odd entry after Syria", ItemPreset::Countries, 267, 235,
        "Taiwan entry follows Zimbabwe");
    row("last country", ItemPreset::Countries, 267, 266, "Zimbabwe");
    row("first day", ItemPreset::Days, 31, 0, "1");
    row("last day", ItemPreset::Days, 31, 30, "31");
    row("last month", ItemPreset::Months, 12, 11, "December");
    // 1900 at index 0 and 2015 at index 115 give 2015 - 1900 + 1 = 116 entries.
    row("first year", ItemPreset::Years, 116, 0, "1900");
    row("last year", ItemPreset::Years, 116, 115, "2015");
    row("support", ItemPreset::Departments, 3, 0, "Support:support@example.com");
    row("sales", ItemPreset::Departments, 3, 1, "Sales:sales@example.com");
    row("admin", ItemPreset::Departments, 3, 2, "Admin:admin@example.com");
}

void TestItemEditors::presetLists() {
    QFETCH(int, preset);
    QFETCH(int, count);
    QFETCH(int, index);
    QFETCH(QString, entry);
    // Each row checks a list's size and one entry at a known index.
    const QStringList& list = presetEntries(static_cast<ItemPreset>(preset));
    QCOMPARE(list.size(), count);
    QCOMPARE(list.at(index), entry);
}

void TestItemEditors::editorsShowTheirTexts_data() {
    QTest::addColumn<bool>("dropDown");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("explanation");
    QTest::addColumn<QStringList>("choices");
    // The drop-down editor has these choices plus "Add Departments" at the end; the list editor
    // has only these.
    const QStringList listChoices{"None",      "Add US States", "Add Countries",
                                  "Add Days ", "Add Months",    "Add Years"};
    QTest::newRow("drop-down")
        << true << "Add Items"
        << "Add all the items you want in your drop down list here. If you want to use the drop "
           "down list for for e-mail addresses, use the following format:\n"
           "Support:support@example.com and place each address on it's own line."
        << listChoices + QStringList{"Add Departments"};
    QTest::newRow("list") << false << "List Items"
                          << "Add all of the items you want in your list here:" << listChoices;
}

void TestItemEditors::editorsShowTheirTexts() {
    QFETCH(bool, dropDown);
    QFETCH(QString, caption);
    QFETCH(QString, explanation);
    QFETCH(QStringList, choices);
    const std::unique_ptr<TItemEditor> editor = editorFor(dropDown);
    QCOMPARE(editor->windowTitle(), caption);
    // findChild takes the first group box, which must carry the caption too.
    QCOMPARE(editor->findChild<QGroupBox*>()->title(), caption);
    QCOMPARE(control<QLabel>(*editor, "explanation")->text(), explanation);
    QCOMPARE(comboEntries(*control<QComboBox>(*editor, "presets")), choices);
    auto* text = control<QPlainTextEdit>(*editor, "items");
    // Without wrapping, each line of the box is one item.
    QCOMPARE(text->lineWrapMode(), QPlainTextEdit::NoWrap);
    QVERIFY(control<QPushButton>(*editor, "ok")->isDefault());
}

void TestItemEditors::presetChoices_data() {
    QTest::addColumn<bool>("dropDown");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("choices");
    QTest::addColumn<QStringList>("items");
    // The first line of the text is a header such as "Select One..." and stays first in every
    // expected result.
    const QString select = QStringLiteral("Select One...");
    const QString choose = QStringLiteral("Choose One...");
    const QString georgia = QStringLiteral("Georgia");
    const QStringList mine{QStringLiteral("mine")};
    const QString sales = QStringLiteral("Sales:sales@example.com");

    // The removal of the states after the addition takes the country's Georgia out again.
    QTest::newRow("countries leave no Georgia")
        << true << "Select One...\r\n"
        << QStringList{"Add Countries"}
        << QStringList{select} + without(entries(ItemPreset::Countries), georgia);
    QTest::newRow("states keep Georgia")
        << false << "Choose One...\r\n"
        << QStringList{"Add US States"} << QStringList{choose} + entries(ItemPreset::States);
    QTest::newRow("states after countries") << true << "Select One...\r\n"
                                            << QStringList{"Add Countries", "Add US States"}
                                            << QStringList{select} + entries(ItemPreset::States);
    QTest::newRow("countries after states")
        << false << "Choose One...\r\n"
        << QStringList{"Add US States", "Add Countries"}
        << QStringList{choose} + without(entries(ItemPreset::Countries), georgia);
    QTest::newRow("months after days")
        << true << "mine\r\n"
        << QStringList{"Add Days ", "Add Months"} << mine + entries(ItemPreset::Months);
    // The expected items show that a month the user already typed, in any letter case, is not
    // added again.
    QTest::newRow("the user's january counts as a month")
        << false << "Choose One...\r\njanuary\r\n"
        << QStringList{"Add Months"}
        << QStringList{choose, "january"} + entries(ItemPreset::Months).mid(1);
    QTest::newRow("the user's january goes with the months")
        << true << "mine\r\njanuary\r\n"
        << QStringList{"Add Years"} << mine + entries(ItemPreset::Years);
    // Choosing a group takes the other groups' entries out, matched without letter case, and only
    // the first matching line. Here "ALASKA" goes and "alaska" stays.
    QTest::newRow("only the first line equal to an entry goes")
        << true << "ALASKA\r\nmine\r\nalaska\r\n"
        << QStringList{"Add Countries"}
        << QStringList{"mine", "alaska"} + without(entries(ItemPreset::Countries), georgia);
    QTest::newRow("choosing twice adds once") << true << "Select One...\r\n"
                                              << QStringList{"Add Months", "Add Months"}
                                              << QStringList{select} + entries(ItemPreset::Months);
    QTest::newRow("a last line without a break stays whole")
        << false << "Choose One...\r\nmine" << QStringList{"Add Months"}
        << QStringList{choose, "mine"} + entries(ItemPreset::Months);
    // Only the drop-down editor has the departments group, so only it removes the sales line when
    // another group is chosen.
    QTest::newRow("the drop-down editor takes departments out")
        << true << sales + "\r\n"
        << QStringList{"Add Days "} << entries(ItemPreset::Days);
    QTest::newRow("the list editor leaves departments")
        << false << sales + "\r\n"
        << QStringList{"Add Days "} << QStringList{sales} + entries(ItemPreset::Days);
    QTest::newRow("none takes every group out") << true << "mine\r\n"
                                                << QStringList{"Add Departments", "None"} << mine;
}

void TestItemEditors::presetChoices() {
    QFETCH(bool, dropDown);
    QFETCH(QString, text);
    QFETCH(QStringList, choices);
    QFETCH(QStringList, items);
    const std::unique_ptr<TItemEditor> editor = editorFor(dropDown);
    ItemElement& element = addItemElement(dropDown);
    QVERIFY(runEditor(*editor, element, [&] {
        // The text is set before the choices, so the presets act on the user's lines.
        control<QPlainTextEdit>(*editor, "items")->setPlainText(text);
        for (const QString& choice : choices)
            choose(*editor, choice);
        click(*editor, "ok");
    }));
    QCOMPARE(element.items(), items);
}

void TestItemEditors::opensWithTheCaretOnANewLine() {
    // One editor is opened twice to show that the second opening starts afresh.
    const std::unique_ptr<TItemEditor> editor = editorFor(false);
    ItemElement& list = form_->addList();
    auto* text = control<QPlainTextEdit>(*editor, "items");
    auto* presets = control<QComboBox>(*editor, "presets");
    const auto checkOpened = [&] {
        QCOMPARE(text->toPlainText(), QStringLiteral("Choose One...\n"));
        // The text ends with a break, so the caret on block 1 is on the empty line after the
        // header.
        QCOMPARE(text->textCursor().blockNumber(), 1);
        QCOMPARE(text->textCursor().position(), text->toPlainText().size());
        QCOMPARE(editor->focusWidget(), text);
        // -1 means no preset is shown as chosen, even after the earlier "Add Months".
        QCOMPARE(presets->currentIndex(), -1);
    };

    // A choice and Cancel leave nothing behind for the next opening.
    QVERIFY(runEditor(*editor, list, [&] {
        checkOpened();
        choose(*editor, QStringLiteral("Add Months"));
        click(*editor, "cancel");
    }));
    // A new list holds only "Choose One...", and Cancel kept it that way.
    QCOMPARE(list.items(), QStringList{"Choose One..."});

    QVERIFY(runEditor(*editor, list, [&] {
        checkOpened();
        presets->setFocus();
        choose(*editor, QStringLiteral("Add Years"));
        // "None" hands the text box back, ready for typing.
        choose(*editor, QStringLiteral("None"));
        QCOMPARE(editor->focusWidget(), text);
        QTest::keyClicks(text, QStringLiteral("Mine"));
        click(*editor, "ok");
    }));
    // "Mine" was typed on the empty line after the header, so it becomes the second item.
    QCOMPARE(list.items(), (QStringList{"Choose One...", "Mine"}));
}

void TestItemEditors::okSplitsTheLines_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("items");
    // Each of \r, \n and \r\n ends a line. A final break adds no empty item, while a line left
    // empty between others stays.
    QTest::newRow("final break") << "a\r\nb\r\n" << QStringList{"a", "b"};
    QTest::newRow("no final break") << "a\r\nb" << QStringList{"a", "b"};
    QTest::newRow("empty line between") << "a\r\n\r\nb\r\n" << QStringList{"a", "", "b"};
    QTest::newRow("lone CR and lone LF") << "a\rb\nc\r\n" << QStringList{"a", "b", "c"};
    QTest::newRow("empty box") << "" << QStringList{};
    // A lone break still makes one empty item, unlike an empty box, which makes none.
    QTest::newRow("one break alone") << "\r\n" << QStringList{""};
}

void TestItemEditors::okSplitsTheLines() {
    QFETCH(QString, text);
    QFETCH(QStringList, items);
    const std::unique_ptr<TItemEditor> editor = editorFor(true);
    ItemElement& dropDown = form_->addDropDown();
    bool accepted = false;
    QVERIFY(runEditor(
        *editor, dropDown,
        [&] {
            control<QPlainTextEdit>(*editor, "items")->setPlainText(text);
            click(*editor, "ok");
        },
        &accepted));
    QVERIFY(accepted);
    QCOMPARE(dropDown.items(), items);
}

void TestItemEditors::itemsStayWithoutOk_data() {
    QTest::addColumn<QString>("button");
    QTest::addColumn<bool>("updating");
    QTest::addColumn<bool>("current");
    // Each row is a way for Ok or Cancel to leave the items alone: Cancel, Ok while
    // updatingControls is set, or Ok with no current element.
    QTest::newRow("cancel") << "cancel" << false << true;
    QTest::newRow("ok while the inspector is being filled") << "ok" << true << true;
    QTest::newRow("ok without a current element") << "ok" << false << false;
}

void TestItemEditors::itemsStayWithoutOk() {
    QFETCH(QString, button);
    QFETCH(bool, updating);
    QFETCH(bool, current);
    const std::unique_ptr<TItemEditor> editor = editorFor(true);
    ItemElement& dropDown = form_->addDropDown();
    if (!current) {
        // Clears the selection and refreshes currentElement, leaving the form without a current
        // element.
        form_->deselectAll();
        form_->updateCurrentElement();
    }
    // Sets updatingControls for this test only and restores the old value on leaving the scope.
    const QScopedValueRollback<bool> updatingSwitch(updatingControls, updating);
    // Starts true, so the check below proves that the editor reported false.
    bool accepted = true;
    // An "Ok" that does nothing leaves the dialog open; the helper closes it then.
    runEditor(
        *editor, dropDown,
        [&] {
            // Sixty W's would widen the element if they were applied, so the unchanged width of
            // 100 shows they were not.
            control<QPlainTextEdit>(*editor, "items")->setPlainText(QString(60, QLatin1Char('W')));
            click(*editor, qPrintable(button));
        },
        &accepted);
    QVERIFY(!accepted);
    QCOMPARE(dropDown.items(), QStringList{"Select One..."});
    QCOMPARE(dropDown.width(), 100);
}

void TestItemEditors::okWidensTheElementToItsWidestItem() {
    const std::unique_ptr<TItemEditor> editor = editorFor(false);
    ItemElement& list = form_->addList();
    const QString wide(40, QLatin1Char('W'));
    // The expected width is the widest item's advance in the surface's default font.
    const int wideWidth = QFontMetrics(surfaceDefaultFont()).horizontalAdvance(wide);
    // Over 100, so widening can be told apart from a width of 100.
    QVERIFY(wideWidth > 100);
    QVERIFY(runEditor(*editor, list, [&] {
        control<QPlainTextEdit>(*editor, "items")->setPlainText("short\r\n" + wide + "\r\n");
        click(*editor, "ok");
    }));
    QCOMPARE(list.width(), wideWidth);
}

void TestItemEditors::tabOrderListsTheFieldsAndPutsTheRestLast() {
    // Labels and the image are not tab fields. They are mixed in so the test shows they are left
    // out of the list and moved behind the fields on Ok.
    form_->addElement(ElementKind::Label).setName(QStringLiteral("label 1"));
    form_->addElement(ElementKind::TextInput).setName(QStringLiteral("input"));
    form_->addElement(ElementKind::Image).setName(QStringLiteral("image"));
    form_->addElement(ElementKind::TextArea).setName(QStringLiteral("area"));
    form_->addElement(ElementKind::Label).setName(QStringLiteral("label 2"));
    form_->addElement(ElementKind::CheckBox).setName(QStringLiteral("check"));
    form_->addElement(ElementKind::RadioButton).setName(QStringLiteral("radio"));
    form_->addElement(ElementKind::DropDown).setName(QStringLiteral("drop"));
    form_->addElement(ElementKind::List).setName(QStringLiteral("list"));
    form_->addElement(ElementKind::Button).setName(QStringLiteral("button"));
    const QStringList fields{"input", "area", "check", "radio", "drop", "list", "button"};

    TwTabOrder dialog;
    QStringList shown;
    QVERIFY(runTabOrder(dialog, [&](QListWidget& list) {
        shown = listEntries(list);
        click(dialog, "ok");
    }));
    QCOMPARE(shown, fields);
    // Fields come first in the list's order. The rest follow in their old order: label 1, image,
    // label 2.
    QCOMPARE(elementNames(*form_), (fields + QStringList{"label 1", "image", "label 2"}));
}

void TestItemEditors::tabOrderKeepsItsListWithoutAForm() {
    addNamedInput(QStringLiteral("A"));
    addNamedInput(QStringLiteral("B"));
    TwTabOrder dialog;
    // The first opening, with a form, fills the dialog's list.
    QVERIFY(runTabOrder(dialog, [&](QListWidget&) { click(dialog, "cancel"); }));

    // Without a form the dialog shows the list from its last opening.
    currentForm = nullptr;
    QStringList shown;
    QVERIFY(runTabOrder(dialog, [&](QListWidget& list) {
        shown = listEntries(list);
        click(dialog, "ok");
    }));
    QCOMPARE(shown, (QStringList{"A", "B"}));

    // With a form again the list is made afresh, not added to.
    currentForm = form_.get();
    addNamedInput(QStringLiteral("C"));
    QVERIFY(runTabOrder(dialog, [&](QListWidget& list) {
        shown = listEntries(list);
        click(dialog, "cancel");
    }));
    // A list added to rather than rebuilt would show A and B twice.
    QCOMPARE(shown, (QStringList{"A", "B", "C"}));
}

void TestItemEditors::tabOrderMoves_data() {
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<int>("selected");
    QTest::addColumn<QString>("button");
    QTest::addColumn<QStringList>("order");
    QTest::addColumn<int>("selectedAfter");
    const QStringList abc{"A", "B", "C"};
    const QStringList namesakes{"Name", "Other", "NAME"};
    QTest::newRow("up") << abc << 1 << "moveUp" << QStringList{"B", "A", "C"} << 0;
    QTest::newRow("down") << abc << 0 << "moveDown" << QStringList{"B", "A", "C"} << 1;
    QTest::newRow("up from the top") << abc << 0 << "moveUp" << abc << 0;
    QTest::newRow("down from the bottom") << abc << 2 << "moveDown" << abc << 2;
    // A selection of -1 means none. The moves need a selected entry, so nothing changes and
    // nothing becomes selected.
    QTest::newRow("down without a selection") << abc << -1 << "moveDown" << abc << -1;
    QTest::newRow("up without a selection") << abc << -1 << "moveUp" << abc << -1;
    // Entries are found by their text, letter case aside: the first one moves.
    QTest::newRow("the first namesake moves down")
        << namesakes << 2 << "moveDown" << QStringList{"Other", "Name", "NAME"} << 1;
    QTest::newRow("the first namesake is at the top")
        << namesakes << 2 << "moveUp" << namesakes << 2;
}

void TestItemEditors::tabOrderMoves() {
    QFETCH(QStringList, names);
    QFETCH(int, selected);
    QFETCH(QString, button);
    QFETCH(QStringList, order);
    QFETCH(int, selectedAfter);
    for (const QString& name : names)
        addNamedInput(name);
    TwTabOrder dialog;
    QStringList shown;
    // -2 differs from every result, so a whileOpen that never ran cannot pass as "no selection".
    int selectedRow = -2;
    QVERIFY(runTabOrder(dialog, [&](QListWidget& list) {
        // Without a selection there may still be a current entry: it does not count.
        list.setCurrentRow(selected >= 0 ? selected : 1);
        if (selected < 0)
            list.clearSelection();
        click(dialog, qPrintable(button));
        shown = listEntries(list);
        const QList<QListWidgetItem*> now = list.selectedItems();
        selectedRow = now.isEmpty() ? -1 : list.row(now.first());
        // Cancel keeps the moves out of the form; only the list is checked here.
        click(dialog, "cancel");
    }));
    QCOMPARE(shown, order);
    QCOMPARE(selectedRow, selectedAfter);
}

void TestItemEditors::tabOrderConfirm_data() {
    QTest::addColumn<QString>("button");
    QTest::addColumn<QStringList>("order");
    QTest::addColumn<bool>("modified");
    // The label is not a field, so the list holds A and B. Moving B up and pressing Ok gives B, A
    // with the label last, and marks the form modified.
    QTest::newRow("ok") << "ok" << QStringList{"B", "A", "label"} << true;
    QTest::newRow("cancel") << "cancel" << QStringList{"label", "A", "B"} << false;
}

void TestItemEditors::tabOrderConfirm() {
    QFETCH(QString, button);
    QFETCH(QStringList, order);
    QFETCH(bool, modified);
    form_->addElement(ElementKind::Label).setName(QStringLiteral("label"));
    addNamedInput(QStringLiteral("A"));
    addNamedInput(QStringLiteral("B"));
    // Adding the elements may have marked the form, so it is reset here and only the dialog can
    // set it again.
    form_->setModified(false);
    TwTabOrder dialog;
    QVERIFY(runTabOrder(dialog, [&](QListWidget& list) {
        list.setCurrentRow(1);
        click(dialog, "moveUp");
        click(dialog, qPrintable(button));
    }));
    QCOMPARE(elementNames(*form_), order);
    QCOMPARE(form_->modified(), modified);
}

void TestItemEditors::tabOrderOkMovesTheFirstOfTwoNamesakes() {
    ZXFormBaseComponent& first = addNamedInput(QStringLiteral("Same"));
    ZXFormBaseComponent& other = addNamedInput(QStringLiteral("Other"));
    ZXFormBaseComponent& second = addNamedInput(QStringLiteral("Same"));
    TwTabOrder dialog;
    QVERIFY(runTabOrder(dialog, [&](QListWidget&) { click(dialog, "ok"); }));
    // Both "Same" entries move the first element named so; it ends up last.
    const std::vector<ZXFormBaseComponent*> expected{&other, &second, &first};
    std::vector<ZXFormBaseComponent*> order;
    for (const auto& element : form_->elements())
        order.push_back(element.get());
    QCOMPARE(order, expected);
}

QTEST_MAIN(TestItemEditors)
#include "tst_item_editors.moc"
