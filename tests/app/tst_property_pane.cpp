/*
 * Tests PropertyPane, the inspector that shows one settings panel per element kind and a form
 * settings panel. The tests drive its child widgets as a user would, then check the element, the
 * form's modified flag, the formChanged signal and the global updatingControls switch. Fixture
 * opens a form over a RecordingHost whose scripted prompts record notices and questions and hand
 * back prepared answers. The helpers find panels and controls by object name, enter values
 * according to the widget type and read back what a control shows as text. Data-driven rows pair
 * an input with a Probe that reads one property back from the element.
 */
#include "app/property_pane.h"
#include "document/current_form.h"
#include "document/flash_form.h"
#include "document/updating_controls.h"
#include "elements/bk_image.h"
#include "elements/button.h"
#include "elements/check_box.h"
#include "elements/combo_box.h"
#include "elements/item_element.h"
#include "elements/label.h"
#include "elements/list_box.h"
#include "elements/radio_button.h"
#include "elements/text_area.h"
#include "elements/text_field.h"
#include "platform/widgets/color_picker.h"
#include "test_support.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QFocusEvent>
#include <QFontComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTest>
#include <functional>

using Probe = std::function<QVariant(const ZXFormBaseComponent&)>;
// Registering Probe lets it travel through a QTest data column and come back out of QFETCH.
Q_DECLARE_METATYPE(Probe)
using Request = void (PropertyPane::*)();
// Request is a pointer to a PropertyPane signal. It is stored in a data column and handed to
// connect, and a null Request marks rows that expect the items editor instead.
Q_DECLARE_METATYPE(Request)
Q_DECLARE_METATYPE(ElementKind)

namespace {

// Unchecked downcast: the caller must know the element's concrete type. The rows guarantee this by
// the kind they add.
template <class Kind> const Kind& as(const ZXFormBaseComponent& element) {
    return static_cast<const Kind&>(element);
}

// Maps each kind to the object name of its panel. The same names serve as row titles where rows
// are generated from kinds. Image has no panel of its own and gets the empty string.
const char* panelName(ElementKind kind) {
    switch (kind) {
    case ElementKind::TextInput:
        return "textFieldProps";
    case ElementKind::TextArea:
        return "textAreaPanel";
    case ElementKind::CheckBox:
        return "checkPanel";
    case ElementKind::RadioButton:
        return "radioPanel";
    case ElementKind::Label:
        return "labelPanel";
    case ElementKind::DropDown:
        return "dropPanel";
    case ElementKind::List:
        return "listPanel";
    case ElementKind::Button:
        return "btnPanel";
    case ElementKind::Image:
        break;
    }
    return "";
}

// Every kind that has its own panel, in a fixed order. Image is left out.
constexpr ElementKind kPanelKinds[] = {
    ElementKind::TextInput, ElementKind::TextArea, ElementKind::CheckBox, ElementKind::RadioButton,
    ElementKind::Label,     ElementKind::DropDown, ElementKind::List,     ElementKind::Button};

// The open form with the inspector beside it, its settings panel filled.
struct Fixture {
    // Members are built in declaration order, so host exists before form and inspector, which both
    // reference it.
    RecordingHost host;
    ZXFlashForm form{host};
    PropertyPane inspector{host.scripted(), nullptr};
    // Records formChanged from construction onward, including any emission while the panels fill.
    // Tests that count only their own edits clear it first.
    QSignalSpy repaints{&inspector, &PropertyPane::formChanged};

    // Points the global currentForm at this form, because edits are ignored without it (see
    // editsNeedAnOpenFormWithACurrentElement). The constructor also fills the settings panel and
    // opens the form, so the settings controls show the form's values and are visible.
    Fixture() {
        currentForm = &form;
        inspector.fillFormSettings(form);
        inspector.setFormOpen(true);
    }
    // Clears the global so the next test's Fixture starts without a form left over from this one.
    ~Fixture() { currentForm = nullptr; }

    ScriptedPrompts& prompts() { return host.scripted(); }

    // Adds an element, which becomes the current one, and shows its panel.
    ZXFormBaseComponent& add(ElementKind kind) {
        // Adding makes the element the form's current one; showing its panel then fills that
        // panel's controls from it.
        ZXFormBaseComponent& element = form.addElement(kind);
        inspector.showPanelFor(element);
        return element;
    }

    QWidget* panel(ElementKind kind) {
        return inspector.findChild<QWidget*>(QLatin1String(panelName(kind)));
    }
    // Returns nullptr when either the panel or the named child is missing, and callers check the
    // result with QVERIFY. The search is confined to one panel because panels of different kinds
    // reuse control names such as "name".
    template <class Control = QWidget> Control* control(ElementKind kind, const QString& name) {
        QWidget* owner = panel(kind);
        return owner ? owner->findChild<Control*>(name) : nullptr;
    }
    // Looks only inside the panel named formSettingsPanel, whose control names (width, height,
    // bkColor, ...) overlap with the element panels.
    template <class Control = QWidget> Control* formControl(const char* name) {
        return inspector.findChild<QWidget*>(QStringLiteral("formSettingsPanel"))
            ->findChild<Control*>(QLatin1String(name));
    }
};

// Selects everything, deletes it, then types key by key. Each keystroke reaches the pane's
// handlers the way a user's would, rather than arriving as one setText.
void retype(QLineEdit* edit, const QString& text) {
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Delete);
    QTest::keyClicks(edit, text);
}

// Picks a colour by triggering the picker's menu action whose text matches, such as "Red". A
// missing entry fails the test and returns from this helper only.
void chooseColor(ColorPicker* picker, const QString& entry) {
    for (QAction* action : picker->menu()->actions()) {
        if (action->text() == entry) {
            action->trigger();
            return;
        }
    }
    QFAIL(qPrintable(QStringLiteral("no colour ") + entry));
}

// Sets the index directly, which emits the combo box's index-change signals as a user's choice
// would. A missing entry fails the test instead of selecting index -1.
void pick(QComboBox* list, const QString& entry) {
    const int position = list->findText(entry);
    QVERIFY2(position >= 0, qPrintable(QStringLiteral("no entry ") + entry));
    list->setCurrentIndex(position);
}

// Acts on a control as the user would to give it the input.
void enter(QWidget* control, const QVariant& input) {
    if (auto* edit = qobject_cast<QLineEdit*>(control)) {
        retype(edit, input.toString());
    } else if (auto* box = qobject_cast<QCheckBox*>(control)) {
        if (box->isChecked() != input.toBool())
            box->click();
    } else if (auto* picker = qobject_cast<ColorPicker*>(control)) {
        chooseColor(picker, input.toString());
    } else if (auto* list = qobject_cast<QComboBox*>(control)) {
        pick(list, input.toString());
    } else {
        QFAIL("no way to enter a value into this control");
    }
}

// What a control shows, as text.
QString shown(QWidget* control) {
    if (auto* edit = qobject_cast<QLineEdit*>(control))
        return edit->text();
    if (auto* box = qobject_cast<QCheckBox*>(control))
        return box->isChecked() ? QStringLiteral("checked") : QStringLiteral("unchecked");
    if (auto* picker = qobject_cast<ColorPicker*>(control))
        return toQColor(picker->color()).name();
    if (auto* list = qobject_cast<QComboBox*>(control))
        return list->currentText();
    return QStringLiteral("?");
}

// Packs the style into one number, with bold as 1 and italic as 2. For example, "Bold and Italic"
// reads 3, "Italic" reads 2 and "Bold " reads 1.
QVariant style(const ZXFormBaseComponent& e) {
    return int(e.fontBold()) + 2 * int(e.fontItalic());
}
QVariant fontColor(const ZXFormBaseComponent& e) {
    return toQColor(e.fontColor).name();
}
QVariant bkColor(const ZXFormBaseComponent& e) {
    return toQColor(e.bkColor).name();
}
QVariant name(const ZXFormBaseComponent& e) {
    return e.name();
}
QVariant fontSize(const ZXFormBaseComponent& e) {
    return e.fontSize();
}

// Hex names as QColor::name() writes them, matching what shown() and the colour probes return for
// the "Red" and "Navy" menu entries.
const QString kRed = QStringLiteral("#ff0000");
const QString kNavy = QStringLiteral("#000080");

// The exact question the scripted prompts must record when a second input is marked as the e-mail
// field.
const QString kEmailQuestion = QStringLiteral(
    "You have already selected one Input Box as an E-mail address field, would you like to use "
    "this one instead?");

} // namespace

class TestPropertyPane : public QObject {
    Q_OBJECT

private slots:
    void fillingShowsTheElementAndWritesNothingBack_data();
    void fillingShowsTheElementAndWritesNothingBack();
    void listsWithoutAMatchingEntry_data();
    void listsWithoutAMatchingEntry();
    void onePanelAtATime();
    void rowsEditTheirProperty_data();
    void rowsEditTheirProperty();
    void fontListsWriteTheFontName_data();
    void fontListsWriteTheFontName();
    void filtersDropCharactersAndStepTheCaretBack_data();
    void filtersDropCharactersAndStepTheCaretBack();
    void anEmptyNameBecomesUntitled_data();
    void anEmptyNameBecomesUntitled();
    void requiredFieldsKeepNoStartingText_data();
    void requiredFieldsKeepNoStartingText();
    void secondEmailFieldAsks_data();
    void secondEmailFieldAsks();
    void uploadButtonSwitch_data();
    void uploadButtonSwitch();
    void editsNeedAnOpenFormWithACurrentElement();
    void formColours_data();
    void formColours();
    void widthAndHeightApplyToTheForm_data();
    void widthAndHeightApplyToTheForm();
    void transitionIgnoresTheSwitchAndTheModifiedFlag();
    void buttonsAskTheWindow_data();
    void buttonsAskTheWindow();
};

// Each row sets up an element of one kind and lists what named controls must show once its panel
// fills. Font sizes appear as list entries for check boxes, where 16 shows "Medium" and 18 shows
// "Large", while the label panel shows the raw point size "24". The style entries carry their list
// text exactly, including the trailing space in "Bold ".
void TestPropertyPane::fillingShowsTheElementAndWritesNothingBack_data() {
    QTest::addColumn<ElementKind>("kind");
    QTest::addColumn<std::function<void(ZXFormBaseComponent&)>>("setUp");
    QTest::addColumn<QStringList>("expected"); // control=what it shows

    using SetUp = std::function<void(ZXFormBaseComponent&)>;
    QTest::newRow("text input") << ElementKind::TextInput << SetUp([](ZXFormBaseComponent& e) {
        auto& field = static_cast<ZXFormTextField&>(e);
        e.setName(QStringLiteral("Mail"));
        field.initValue = QStringLiteral("you@");
        field.password = field.emailBox = true;
        e.bkColor = rgbColor(255, 0, 0);
        e.setFontBold(true);
    }) << QStringList{"name=Mail",          "initValue=you@",   "password=checked",
                      "required=unchecked", "emailBox=checked", "bkColor=" + kRed,
                      "fontStyle=Bold "};
    QTest::newRow("text area") << ElementKind::TextArea << SetUp([](ZXFormBaseComponent& e) {
        auto& area = static_cast<ZXFormTextArea&>(e);
        area.wordWrap = false;
        area.required = true;
        e.setFontItalic(true);
        e.fontColor = rgbColor(0, 0, 0x80);
    })
                               << QStringList{"wordWrap=unchecked", "required=checked",
                                              "fontStyle=Italic", "fontColor=" + kNavy};
    QTest::newRow("check box") << ElementKind::CheckBox << SetUp([](ZXFormBaseComponent& e) {
        auto& box = static_cast<ZXFormCheckBox&>(e);
        box.setLabel(QStringLiteral("I <agree>"));
        box.checked = true;
        e.setFontSize(16);
        e.setFontBold(true);
        e.setFontItalic(true);
    })
                               << QStringList{"label=I <agree>", "checked=checked",
                                              "fontSize=Medium", "fontStyle=Bold and Italic"};
    QTest::newRow("radio button") << ElementKind::RadioButton << SetUp([](ZXFormBaseComponent& e) {
        static_cast<ZXFormRadioButton&>(e).groupName = QStringLiteral("Group 7");
        e.setFontSize(18);
    }) << QStringList{"groupName=Group 7", "checked=unchecked", "fontSize=Large"};
    QTest::newRow("label") << ElementKind::Label << SetUp([](ZXFormBaseComponent& e) {
        static_cast<ZXFormLabel&>(e).setText(QStringLiteral("Hello"));
        e.setFontSize(24);
    }) << QStringList{"text=Hello", "fontSize=24", "fontStyle=Regular"};
    QTest::newRow("drop-down") << ElementKind::DropDown << SetUp([](ZXFormBaseComponent& e) {
        static_cast<ZXFormComboBox&>(e).isEmail = true;
        e.setName(QStringLiteral("Contact"));
    }) << QStringList{"name=Contact", "isEmail=Yes"};
    QTest::newRow("list") << ElementKind::List
                          << SetUp([](ZXFormBaseComponent& e) { e.bkColor = rgbColor(0, 0, 0x80); })
                          << QStringList{"bkColor=" + kNavy};
    QTest::newRow("button") << ElementKind::Button << SetUp([](ZXFormBaseComponent& e) {
        auto& button = static_cast<ZXFormButton&>(e);
        button.isBrowse = true;
        button.label = QStringLiteral("Browse");
    }) << QStringList{"label=Browse", "isBrowse=Yes"};
}

// The record is taken and modified is cleared before the panel is shown, so any value that filling
// writes back would change the record or set the flag.
void TestPropertyPane::fillingShowsTheElementAndWritesNothingBack() {
    QFETCH(ElementKind, kind);
    QFETCH(std::function<void(ZXFormBaseComponent&)>, setUp);
    QFETCH(QStringList, expected);
    Fixture f;
    ZXFormBaseComponent& element = f.form.addElement(kind);
    setUp(element);
    const QString record = element.WriteRecord();
    f.form.setModified(false);

    f.inspector.showPanelFor(element);

    // The shown panel must sit at x 2, y 186. Its height is 230 for a text input and 220 for every
    // other kind, and its width is not checked.
    QCOMPARE(f.panel(kind)->geometry(),
             QRect(2, 186, f.panel(kind)->width(), kind == ElementKind::TextInput ? 230 : 220));
    // isVisibleTo is measured against the inspector because the inspector itself is never shown on
    // screen. Exactly the panel of this kind may be visible.
    for (ElementKind other : kPanelKinds)
        QCOMPARE(f.panel(other)->isVisibleTo(&f.inspector), other == kind);
    for (const QString& entry : expected) {
        // The control name is the text before the first '='. section(u'=', 1) keeps everything
        // after it, so an expected value could itself contain '='.
        const QString controlName = entry.section(u'=', 0, 0);
        QWidget* control = f.control(kind, controlName);
        QVERIFY2(control, qPrintable(controlName));
        QCOMPARE(shown(control), entry.section(u'=', 1));
    }
    QCOMPARE(element.WriteRecord(), record);
    QVERIFY(!f.form.modified());
    // Filling raises updatingControls to keep control signals from writing back, and it must be
    // lowered again afterwards.
    QVERIFY(!updatingControls);
    // Only the button panel repaints the form as it fills.
    QCOMPARE(f.repaints.isEmpty(), kind != ElementKind::Button);
}

// Rows where the element holds a value that the panel's list does not offer. The list must then
// show either the entry left by the previous element or no entry, and it must not overwrite the
// element's value.
void TestPropertyPane::listsWithoutAMatchingEntry_data() {
    QTest::addColumn<ElementKind>("kind");
    QTest::addColumn<QString>("control");
    QTest::addColumn<std::function<void(ZXFormBaseComponent&)>>("setUp");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<Probe>("probe");
    QTest::addColumn<QVariant>("kept");

    using SetUp = std::function<void(ZXFormBaseComponent&)>;
    // The previous element of the kind showed "Large".
    QTest::newRow("check box size 14 keeps the last choice")
        << ElementKind::CheckBox << QStringLiteral("fontSize")
        << SetUp([](ZXFormBaseComponent& e) { e.setFontSize(14); }) << QStringLiteral("Large")
        << Probe(fontSize) << QVariant(14);
    // Unlike the check box, the label's size list ends up with no entry at all for a size it
    // lacks.
    QTest::newRow("label size 20 shows no size")
        << ElementKind::Label << QStringLiteral("fontSize")
        << SetUp([](ZXFormBaseComponent& e) { e.setFontSize(20); }) << QString() << Probe(fontSize)
        << QVariant(20);
    QTest::newRow("radio group from a record shows no group")
        << ElementKind::RadioButton << QStringLiteral("groupName")
        << SetUp([](ZXFormBaseComponent& e) {
               static_cast<ZXFormRadioButton&>(e).groupName = QStringLiteral("Team A");
           })
        << QString() << Probe([](auto& e) { return QVariant(as<ZXFormRadioButton>(e).groupName); })
        << QVariant(QStringLiteral("Team A"));
}

// A first element of the same kind is shown at size 18 so the panel's lists already hold a choice
// when the second element is shown.
void TestPropertyPane::listsWithoutAMatchingEntry() {
    QFETCH(ElementKind, kind);
    QFETCH(QString, control);
    QFETCH(std::function<void(ZXFormBaseComponent&)>, setUp);
    QFETCH(QString, expected);
    QFETCH(Probe, probe);
    QFETCH(QVariant, kept);
    Fixture f;
    ZXFormBaseComponent& previous = f.form.addElement(kind);
    previous.setFontSize(18);
    f.inspector.showPanelFor(previous);
    ZXFormBaseComponent& element = f.form.addElement(kind);
    setUp(element);

    f.inspector.showPanelFor(element);
    QCOMPARE(shown(f.control(kind, control)), expected);

    // Editing another row keeps the value the list does not offer.
    retype(f.control<QLineEdit>(kind, kind == ElementKind::Label ? "text" : "name"),
           QStringLiteral("Changed"));
    // The edit on the other row must go through and mark the form modified, yet the probed
    // property must still hold the unoffered value.
    QVERIFY(f.form.modified());
    QCOMPARE(probe(element), kept);
}

// Showing an image's panel changes no visibility. Showing a button switches from the text input
// panel to the button panel, and hidePanels hides every element panel. The settings panel keeps
// its own fixed geometry and is hidden only by setFormOpen(false).
void TestPropertyPane::onePanelAtATime() {
    Fixture f;
    f.add(ElementKind::TextInput);
    ZXFormBkImage& image = f.form.addImage();
    f.inspector.showPanelFor(image);
    QVERIFY2(f.panel(ElementKind::TextInput)->isVisibleTo(&f.inspector),
             "an image leaves the panels as they were");

    f.inspector.showPanelFor(f.form.addButton());
    QVERIFY(!f.panel(ElementKind::TextInput)->isVisibleTo(&f.inspector));
    QVERIFY(f.panel(ElementKind::Button)->isVisibleTo(&f.inspector));

    f.inspector.hidePanels();
    for (ElementKind kind : kPanelKinds)
        QVERIFY(!f.panel(kind)->isVisibleTo(&f.inspector));

    QWidget* settings = f.inspector.findChild<QWidget*>(QStringLiteral("formSettingsPanel"));
    QCOMPARE(settings->geometry(), QRect(4, 4, 185, 169));
    QVERIFY(settings->isVisibleTo(&f.inspector));
    f.inspector.setFormOpen(false);
    QVERIFY(!settings->isVisibleTo(&f.inspector));
}

// The row lambda turns one call into one data row. Colour inputs are menu entry names and are
// expected back as hex names. Probes either use the shared readers above or cast to the concrete
// element type.
void TestPropertyPane::rowsEditTheirProperty_data() {
    QTest::addColumn<ElementKind>("kind");
    QTest::addColumn<QString>("control");
    QTest::addColumn<QVariant>("input");
    QTest::addColumn<Probe>("probe");
    QTest::addColumn<QVariant>("expected");

    const auto row = [](const char* title, ElementKind kind, const char* control,
                        const QVariant& input, Probe probe, const QVariant& expected) {
        QTest::newRow(title) << kind << QString::fromLatin1(control) << input << probe << expected;
    };
    // Booleans go to check boxes, while "Yes" and similar strings go to list entries, so the
    // drop-down's contact row expects a bool from a string input.
    const QVariant yes(true), no(false);
    const ElementKind input = ElementKind::TextInput;
    row("input name", input, "name", "Customer", name, "Customer");
    row(
        "input starting text", input, "initValue", "hello",
        [](auto& e) { return QVariant(as<ZXFormTextField>(e).initValue); }, "hello");
    row(
        "input disguise", input, "password", yes,
        [](auto& e) { return QVariant(as<ZXFormTextField>(e).password); }, yes);
    row(
        "input required", input, "required", yes,
        [](auto& e) { return QVariant(as<ZXFormTextField>(e).required); }, yes);
    row(
        "input e-mail", input, "emailBox", yes,
        [](auto& e) { return QVariant(as<ZXFormTextField>(e).emailBox); }, yes);
    row("input background", input, "bkColor", "Red", bkColor, kRed);
    row("input font colour", input, "fontColor", "Navy", fontColor, kNavy);
    row("input style", input, "fontStyle", "Bold and Italic", style, 3);

    const ElementKind area = ElementKind::TextArea;
    row("area name", area, "name", "Notes", name, "Notes");
    row(
        "area starting text", area, "initValue", "Dear",
        [](auto& e) { return QVariant(as<ZXFormTextArea>(e).initValue); }, "Dear");
    row(
        "area word wrap", area, "wordWrap", no,
        [](auto& e) { return QVariant(as<ZXFormTextArea>(e).wordWrap); }, no);
    row(
        "area required", area, "required", yes,
        [](auto& e) { return QVariant(as<ZXFormTextArea>(e).required); }, yes);
    row("area background", area, "bkColor", "Red", bkColor, kRed);
    row("area font colour", area, "fontColor", "Navy", fontColor, kNavy);
    row("area style", area, "fontStyle", "Italic", style, 2);

    const ElementKind check = ElementKind::CheckBox;
    row("check name", check, "name", "Agree", name, "Agree");
    // The check box label keeps "<" and ">", unlike the filtered fields in
    // filtersDropCharactersAndStepTheCaretBack.
    row(
        "check label unfiltered", check, "label", "I <do>",
        [](auto& e) { return QVariant(as<ZXFormCheckBox>(e).label()); }, "I <do>");
    row(
        "check checked", check, "checked", yes,
        [](auto& e) { return QVariant(as<ZXFormCheckBox>(e).checked); }, yes);
    row("check font colour", check, "fontColor", "Navy", fontColor, kNavy);
    row("check size", check, "fontSize", "Large", fontSize, 18);
    row("check style", check, "fontStyle", "Bold ", style, 1);

    const ElementKind radio = ElementKind::RadioButton;
    row("radio name", radio, "name", "Size", name, "Size");
    row(
        "radio label", radio, "label", "Small \"S\"",
        [](auto& e) { return QVariant(as<ZXFormRadioButton>(e).label()); }, "Small \"S\"");
    row(
        "radio group", radio, "groupName", "Group 30",
        [](auto& e) { return QVariant(as<ZXFormRadioButton>(e).groupName); }, "Group 30");
    row(
        "radio checked", radio, "checked", yes,
        [](auto& e) { return QVariant(as<ZXFormRadioButton>(e).checked); }, yes);
    row("radio size", radio, "fontSize", "Medium", fontSize, 16);
    row("radio style", radio, "fontStyle", "Italic", style, 2);

    const ElementKind label = ElementKind::Label;
    row(
        "label text", label, "text", "Welcome",
        [](auto& e) { return QVariant(as<ZXFormLabel>(e).text()); }, "Welcome");
    // The label's size is entered as the text "36" and read back as the point size 36.
    row("label point size", label, "fontSize", "36", fontSize, 36);
    row("label font colour", label, "fontColor", "Red", fontColor, kRed);
    row("label style", label, "fontStyle", "Bold and Italic", style, 3);

    const ElementKind drop = ElementKind::DropDown;
    row("drop-down name", drop, "name", "Department", name, "Department");
    row(
        "drop-down contact box", drop, "isEmail", "Yes",
        [](auto& e) { return QVariant(as<ZXFormComboBox>(e).isEmail); }, yes);
    row("drop-down background", drop, "bkColor", "Navy", bkColor, kNavy);
    row("drop-down font colour", drop, "fontColor", "Red", fontColor, kRed);

    const ElementKind list = ElementKind::List;
    row("list name", list, "name", "Choices", name, "Choices");
    row("list background", list, "bkColor", "Navy", bkColor, kNavy);
    row("list font colour", list, "fontColor", "Red", fontColor, kRed);

    const ElementKind button = ElementKind::Button;
    row(
        "button label", button, "label", "Send it",
        [](auto& e) { return QVariant(as<ZXFormButton>(e).label); }, "Send it");
    row("button font colour", button, "fontColor", "Red", fontColor, kRed);
    row("button size", button, "fontSize", "Medium", fontSize, 16);
    row("button style", button, "fontStyle", "Bold ", style, 1);
}

// After one user edit of one control, the probed property must hold the expected value, the form
// must be modified, formChanged must have fired and updatingControls must be down.
void TestPropertyPane::rowsEditTheirProperty() {
    QFETCH(ElementKind, kind);
    QFETCH(QString, control);
    QFETCH(QVariant, input);
    QFETCH(Probe, probe);
    QFETCH(QVariant, expected);
    Fixture f;
    ZXFormBaseComponent& element = f.add(kind);
    // Modified and the repaint spy are reset after the panel fills, so only the edit itself can
    // satisfy the checks below.
    f.form.setModified(false);
    f.repaints.clear();

    QWidget* field = f.control(kind, control);
    QVERIFY2(field, qPrintable(control));
    enter(field, input);

    QCOMPARE(probe(element), expected);
    QVERIFY(f.form.modified());
    QVERIFY(!f.repaints.isEmpty());
    QVERIFY(!updatingControls);
}

// Generates one row per panel kind; the drop-down and list panels are skipped.
void TestPropertyPane::fontListsWriteTheFontName_data() {
    QTest::addColumn<ElementKind>("kind");
    for (ElementKind kind : kPanelKinds)
        if (kind != ElementKind::DropDown && kind != ElementKind::List)
            QTest::newRow(panelName(kind)) << kind;
}

// Changing the font family must write the family into the element and leave the element's size
// untouched.
void TestPropertyPane::fontListsWriteTheFontName() {
    QFETCH(ElementKind, kind);
    Fixture f;
    ZXFormBaseComponent& element = f.add(kind);
    // A size is set beforehand so the test can tell whether choosing a family also rewrites the
    // size. It uses 14 for the label and 16 for the other kinds.
    element.setFontSize(kind == ElementKind::Label ? 14 : 16);
    f.form.setModified(false);
    auto* fonts = f.control<QFontComboBox>(kind, QStringLiteral("fontName"));
    // Two families are needed so the selection below can move. The list must not be editable, so
    // only listed families can be chosen.
    QVERIFY(fonts && fonts->count() > 1);
    QVERIFY(!fonts->isEditable());

    // Selects index 1 when 0 is current and 0 otherwise, so the current font always changes.
    fonts->setCurrentIndex(fonts->currentIndex() == 0 ? 1 : 0);

    QCOMPARE(element.fontName(), fonts->currentFont().family());
    QCOMPARE(element.fontSize(), kind == ElementKind::Label ? 14 : 16);
    QVERIFY(f.form.modified());
}

// Columns give the starting text and caret position, the text typed (pasted in one insert when
// pasted is true) and the expected text and caret. In "paste drops two", "x!?" inserted into "ab"
// at 1 gives "ax!?b" with the caret at 4. The filter drops "!" and "?" to leave "axb", and the
// caret steps back by one to 3. When nothing survives, as with "#" typed at caret 1, the caret
// stays at 1.
void TestPropertyPane::filtersDropCharactersAndStepTheCaretBack_data() {
    QTest::addColumn<ElementKind>("kind");
    QTest::addColumn<QString>("control");
    QTest::addColumn<QString>("before");
    QTest::addColumn<int>("caret");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("pasted");
    QTest::addColumn<QString>("after");
    QTest::addColumn<int>("caretAfter");

    const ElementKind input = ElementKind::TextInput;
    QTest::newRow("name typed") << input << "name"
                                << "" << 0 << "my field!" << false << "my field" << 8;
    QTest::newRow("name, in the middle") << input << "name"
                                         << "ab" << 1 << "#" << false << "ab" << 1;
    QTest::newRow("name, at the start") << input << "name"
                                        << "ab" << 0 << "#" << true << "ab" << 0;
    QTest::newRow("name, paste drops two, caret back by one")
        << input << "name"
        << "ab" << 1 << "x!?" << true << "axb" << 3;
    QTest::newRow("starting text typed") << input << "initValue"
                                         << "" << 0 << "a<b>" << false << "ab" << 2;
    QTest::newRow("area name") << ElementKind::TextArea << "name"
                               << "" << 0 << "a/b" << false << "ab" << 2;
    QTest::newRow("area starting text") << ElementKind::TextArea << "initValue"
                                        << "" << 0 << "say \"hi\"" << false << "say hi" << 6;
    QTest::newRow("check name") << ElementKind::CheckBox << "name"
                                << "" << 0 << "ok?" << false << "ok" << 2;
    QTest::newRow("radio name") << ElementKind::RadioButton << "name"
                                << "" << 0 << "r&b" << false << "rb" << 2;
    QTest::newRow("label text") << ElementKind::Label << "text"
                                << "" << 0 << "<b>x" << false << "bx" << 2;
    QTest::newRow("drop-down name") << ElementKind::DropDown << "name"
                                    << "" << 0 << "d.d" << false << "dd" << 2;
    QTest::newRow("list name") << ElementKind::List << "name"
                               << "" << 0 << "l@l" << false << "ll" << 2;
    QTest::newRow("button label") << ElementKind::Button << "label"
                                  << "" << 0 << "<Send>" << false << "Send" << 4;
}

// After the filter runs, the field must show the filtered text with the caret where the row says,
// and updatingControls must be down again.
void TestPropertyPane::filtersDropCharactersAndStepTheCaretBack() {
    QFETCH(ElementKind, kind);
    QFETCH(QString, control);
    QFETCH(QString, before);
    QFETCH(int, caret);
    QFETCH(QString, typed);
    QFETCH(bool, pasted);
    QFETCH(QString, after);
    QFETCH(int, caretAfter);
    Fixture f;
    ZXFormBaseComponent& element = f.add(kind);
    auto* edit = f.control<QLineEdit>(kind, control);
    QVERIFY(edit);
    edit->setText(before);
    edit->setCursorPosition(caret);

    if (pasted)
        edit->insert(typed);
    else
        QTest::keyClicks(edit, typed);

    QCOMPARE(edit->text(), after);
    QCOMPARE(edit->cursorPosition(), caretAfter);
    QVERIFY(!updatingControls);
    // The element holds what the field shows.
    edit->setText(edit->text() + QStringLiteral("z"));
    const QString record = element.WriteRecord();
    QVERIFY2(record.contains(QStringLiteral("\"%1z\"").arg(after)), qPrintable(record));
}

// One row per kind whose panel has a "name" field; the label and button panels are skipped.
void TestPropertyPane::anEmptyNameBecomesUntitled_data() {
    QTest::addColumn<ElementKind>("kind");
    for (ElementKind kind : kPanelKinds)
        if (kind != ElementKind::Label && kind != ElementKind::Button)
            QTest::newRow(panelName(kind)) << kind;
}

// Focus-out events are sent directly with chosen reasons. Leaving a filled field, or losing the
// focus to another window, must give no notice. Leaving an emptied field by mouse must post one
// notice, write "Untitled" into both element and field, and select it for retyping.
void TestPropertyPane::anEmptyNameBecomesUntitled() {
    QFETCH(ElementKind, kind);
    Fixture f;
    ZXFormBaseComponent& element = f.add(kind);
    auto* edit = f.control<QLineEdit>(kind, QStringLiteral("name"));
    const auto leave = [edit](Qt::FocusReason reason) {
        QFocusEvent focusOut(QEvent::FocusOut, reason);
        QCoreApplication::sendEvent(edit, &focusOut);
    };

    leave(Qt::TabFocusReason);
    QVERIFY2(f.prompts().notices.isEmpty(), "a name was there");

    edit->clear();
    // Clearing the field writes the empty name straight through; the rename to "Untitled" waits
    // for the focus to leave.
    QCOMPARE(element.name(), QString());
    leave(Qt::ActiveWindowFocusReason);
    QVERIFY2(f.prompts().notices.isEmpty(), "another window took the focus, the field did not");

    leave(Qt::MouseFocusReason);
    QCOMPARE(f.prompts().notices,
             QStringList{QStringLiteral("You must enter a name for this element!")});
    QCOMPARE(element.name(), QStringLiteral("Untitled"));
    QCOMPARE(edit->text(), QStringLiteral("Untitled"));
    QCOMPARE(edit->selectedText(), QStringLiteral("Untitled"));
}

void TestPropertyPane::requiredFieldsKeepNoStartingText_data() {
    QTest::addColumn<ElementKind>("kind");
    QTest::newRow("text input") << ElementKind::TextInput;
    QTest::newRow("text area") << ElementKind::TextArea;
}

// Ticking "required" empties the starting text in both field and element and keeps it empty while
// the box is ticked, even as keys are typed. Unticking lets typed text reach the element again.
void TestPropertyPane::requiredFieldsKeepNoStartingText() {
    QFETCH(ElementKind, kind);
    Fixture f;
    ZXFormBaseComponent& element = f.add(kind);
    const auto initValue = [&] {
        return kind == ElementKind::TextInput ? as<ZXFormTextField>(element).initValue
                                              : as<ZXFormTextArea>(element).initValue;
    };
    auto* text = f.control<QLineEdit>(kind, QStringLiteral("initValue"));
    auto* required = f.control<QCheckBox>(kind, QStringLiteral("required"));
    // Starting text is entered first, so the tick has something to clear.
    retype(text, QStringLiteral("hello"));
    QCOMPARE(initValue(), QStringLiteral("hello"));

    required->click();
    QCOMPARE(text->text(), QString());
    QCOMPARE(initValue(), QString());

    QTest::keyClicks(text, QStringLiteral("typed"));
    QCOMPARE(text->text(), QString());
    QCOMPARE(initValue(), QString());

    required->click();
    QTest::keyClicks(text, QStringLiteral("again"));
    QCOMPARE(initValue(), QStringLiteral("again"));
}

void TestPropertyPane::secondEmailFieldAsks_data() {
    QTest::addColumn<bool>("otherIsEmail");
    QTest::addColumn<bool>("answer");
    QTest::addColumn<bool>("moved");

    QTest::newRow("first e-mail field, no question") << false << false << true;
    QTest::newRow("second, Yes moves the mark") << true << true << true;
    QTest::newRow("second, No keeps it") << true << false << false;
}

// A second text input is added beside the one whose panel is shown, and is marked as the e-mail
// field or not per row. Ticking the shown field's box asks the scripted question only when the
// other is already marked. "Yes" moves the mark, "No" leaves the box unticked and the mark where
// it was, and findEmailBox must report the marked field or nullptr.
void TestPropertyPane::secondEmailFieldAsks() {
    QFETCH(bool, otherIsEmail);
    QFETCH(bool, answer);
    QFETCH(bool, moved);
    Fixture f;
    auto& other = f.form.addTextInput();
    other.emailBox = otherIsEmail;
    auto& field = static_cast<ZXFormTextField&>(f.add(ElementKind::TextInput));
    auto* box = f.control<QCheckBox>(ElementKind::TextInput, QStringLiteral("emailBox"));
    // One scripted answer is queued. In the row with no question it stays unused.
    f.prompts().answers = {answer};

    box->click();

    QCOMPARE(f.prompts().asked, otherIsEmail ? QStringList{kEmailQuestion} : QStringList{});
    QCOMPARE(field.emailBox, moved);
    QCOMPARE(box->isChecked(), moved);
    QCOMPARE(other.emailBox, otherIsEmail && !moved);
    QCOMPARE(f.form.findEmailBox(), moved ? &field : otherIsEmail ? &other : nullptr);

    // Unticking always clears the mark.
    if (box->isChecked()) {
        box->click();
        QVERIFY(!field.emailBox);
    }
}

// "Yes" in the list means a browse button and "No" a submit button. A default caption follows the
// switch ("Submit" becomes "Browse" and back), while a caption of the user's own stays. A second
// browse or submit button is refused with a notice, and the setting stays as it was.
void TestPropertyPane::uploadButtonSwitch_data() {
    QTest::addColumn<QList<bool>>("browse"); // one entry per button; the last one is shown
    QTest::addColumn<QString>("label");      // the shown button's label
    QTest::addColumn<QString>("choice");
    QTest::addColumn<QString>("notice");
    QTest::addColumn<bool>("isBrowse");
    QTest::addColumn<QString>("labelAfter");

    const QString browseTaken = QStringLiteral("Your form already has one browse button.");
    const QString submitTaken = QStringLiteral("Your form already has one submit button.");
    QTest::newRow("only submit becomes browse") << QList<bool>{false} << "Submit"
                                                << "Yes" << QString() << true << "Browse";
    QTest::newRow("only browse becomes submit") << QList<bool>{true} << "Browse"
                                                << "No" << QString() << false << "Submit";
    QTest::newRow("own caption stays") << QList<bool>{false} << "Send now"
                                       << "Yes" << QString() << true << "Send now";
    QTest::newRow("second browse refused") << QList<bool>{true, false} << "Submit"
                                           << "Yes" << browseTaken << false << "Submit";
    QTest::newRow("second submit refused") << QList<bool>{false, true} << "Browse"
                                           << "No" << submitTaken << true << "Browse";
}

// Buttons are created in the order given, and only the last one has its panel shown and its list
// changed.
void TestPropertyPane::uploadButtonSwitch() {
    QFETCH(QList<bool>, browse);
    QFETCH(QString, label);
    QFETCH(QString, choice);
    QFETCH(QString, notice);
    QFETCH(bool, isBrowse);
    QFETCH(QString, labelAfter);
    Fixture f;
    ZXFormButton* shownButton = nullptr;
    for (bool isBrowseButton : browse) {
        shownButton = &f.form.addButton();
        shownButton->isBrowse = isBrowseButton;
    }
    shownButton->label = label;
    f.inspector.showPanelFor(*shownButton);
    // Cleared after showing because the button panel repaints while it fills, so only the switch's
    // own repaint counts below.
    f.form.setModified(false);
    f.repaints.clear();
    auto* list = f.control<QComboBox>(ElementKind::Button, QStringLiteral("isBrowse"));
    auto* caption = f.control<QLineEdit>(ElementKind::Button, QStringLiteral("label"));

    pick(list, choice);

    QCOMPARE(f.prompts().notices, notice.isEmpty() ? QStringList{} : QStringList{notice});
    QCOMPARE(shownButton->isBrowse, isBrowse);
    QCOMPARE(shownButton->label, labelAfter);
    QCOMPARE(list->currentText(), isBrowse ? QStringLiteral("Yes") : QStringLiteral("No"));
    QCOMPARE(caption->text(), labelAfter);
    QVERIFY2(f.form.modified(), "set before the checks");
    QVERIFY(!f.repaints.isEmpty());
    QVERIFY(!updatingControls);
}

// With currentForm cleared, edits to an element control, a colour and a form size must all leave
// the element and form unchanged and must emit no formChanged. The expected 350 and kBlack are the
// values the form and element start with.
void TestPropertyPane::editsNeedAnOpenFormWithACurrentElement() {
    Fixture f;
    ZXFormBaseComponent& element = f.add(ElementKind::CheckBox);
    const QString name = element.name();
    f.form.setModified(false);

    currentForm = nullptr;
    retype(f.control<QLineEdit>(ElementKind::CheckBox, QStringLiteral("name")),
           QStringLiteral("x"));
    chooseColor(f.control<ColorPicker>(ElementKind::CheckBox, QStringLiteral("fontColor")),
                QStringLiteral("Red"));
    f.formControl<QSpinBox>("width")->setValue(700);
    QCOMPARE(element.name(), name);
    QCOMPARE(element.fontColor, kBlack);
    QCOMPARE(f.form.width, 350);
    QVERIFY(!f.form.modified());
    QVERIFY(f.repaints.isEmpty());
}

// Each row names a settings colour control and a reader for its field. Choosing background or
// border repaints the form, while the highlight colour does not.
void TestPropertyPane::formColours_data() {
    QTest::addColumn<QString>("control");
    QTest::addColumn<std::function<Color(const FormSettings&)>>("probe");
    QTest::addColumn<bool>("repaints");

    using SettingsProbe = std::function<Color(const FormSettings&)>;
    QTest::newRow("background") << "bkColor" << SettingsProbe([](auto& s) { return s.bkColor; })
                                << true;
    QTest::newRow("border") << "outlineColor"
                            << SettingsProbe([](auto& s) { return s.outlineColor; }) << true;
    QTest::newRow("highlight") << "themeColor"
                               << SettingsProbe([](auto& s) { return s.themeColor; }) << false;
}

// After "Red" is chosen in one colour control, that field must hold red, the form must be
// modified, and formChanged must fire only for the colours whose row says so.
void TestPropertyPane::formColours() {
    QFETCH(QString, control);
    QFETCH(std::function<Color(const FormSettings&)>, probe);
    QFETCH(bool, repaints);
    Fixture f;
    const FormSettings before = f.form.settings;
    f.form.setModified(false);

    chooseColor(f.formControl<ColorPicker>(qPrintable(control)), QStringLiteral("Red"));

    QCOMPARE(probe(f.form.settings), rgbColor(255, 0, 0));
    QVERIFY(f.form.modified());
    QCOMPARE(!f.repaints.isEmpty(), repaints);
    // The shared handler of the two surface colours leaves the other one as it was.
    for (auto side :
         {&FormSettings::bkColor, &FormSettings::outlineColor, &FormSettings::themeColor})
        if (f.form.settings.*side != rgbColor(255, 0, 0))
            QCOMPARE(f.form.settings.*side, before.*side);
}

// Width is capped at 1000 and height at 5000, and a zero height is taken as it is. Either way the
// other dimension keeps its starting 350.
void TestPropertyPane::widthAndHeightApplyToTheForm_data() {
    QTest::addColumn<QString>("control");
    QTest::addColumn<int>("value");
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("height");

    QTest::newRow("width") << "width" << 500 << 500 << 350;
    QTest::newRow("width beyond 1000") << "width" << 1200 << 1000 << 350;
    QTest::newRow("height up to 5000") << "height" << 4800 << 350 << 4800;
    QTest::newRow("height beyond 5000") << "height" << 6000 << 350 << 5000;
    QTest::newRow("zero") << "height" << 0 << 350 << 0;
}

// The lambda samples updatingControls at the moment formChanged fires. It must be up then, so the
// surface can refill the size fields during the repaint without their signals writing back.
void TestPropertyPane::widthAndHeightApplyToTheForm() {
    QFETCH(QString, control);
    QFETCH(int, value);
    QFETCH(int, width);
    QFETCH(int, height);
    Fixture f;
    auto* field = f.formControl<QSpinBox>(qPrintable(control));
    f.form.setModified(false);
    bool switchDuringRepaint = false;
    connect(&f.inspector, &PropertyPane::formChanged,
            [&] { switchDuringRepaint = updatingControls; });

    // Exactly one formChanged must follow a single value change.
    field->setValue(value);

    QCOMPARE(f.form.width, width);
    QCOMPARE(f.form.height, height);
    QVERIFY(f.form.modified());
    QCOMPARE(f.repaints.size(), 1);
    QVERIFY2(switchDuringRepaint, "the surface's refill of the size fields must stay quiet");
    QVERIFY(!updatingControls);

    // The size the form takes on the surface comes back without writing anything.
    f.form.setModified(false);
    // The form is resized directly, as the surface would, and refilling must only update the spin
    // boxes: no modified flag and no new repaint, so the count stays 1.
    f.form.width = 640;
    f.form.height = 480;
    f.inspector.fillFormSettings(f.form);
    QCOMPARE(f.formControl<QSpinBox>("width")->value(), 640);
    QCOMPARE(f.formControl<QSpinBox>("height")->value(), 480);
    QVERIFY(!f.form.modified());
    QCOMPARE(f.repaints.size(), 1);
}

// The transition list holds five entries, and stored values map to them by position (2 shows
// "Right", and choosing "Bottom" stores 3). A choice here never sets modified, and it writes even
// while updatingControls is up. A stored value with no entry, such as 9, leaves the list at index
// -1 and the value untouched.
void TestPropertyPane::transitionIgnoresTheSwitchAndTheModifiedFlag() {
    Fixture f;
    auto* list = f.formControl<QComboBox>("transition");
    QCOMPARE(list->count(), 5);
    f.form.settings.transition = 2;
    f.inspector.fillFormSettings(f.form);
    QCOMPARE(list->currentText(), QStringLiteral("Right"));
    f.form.setModified(false);

    pick(list, QStringLiteral("Bottom"));
    QCOMPARE(f.form.settings.transition, 3);
    QVERIFY(!f.form.modified());

    updatingControls = true;
    pick(list, QStringLiteral("Left"));
    updatingControls = false;
    QCOMPARE(f.form.settings.transition, 4);

    // A value the list does not offer, as only a record brings, is kept.
    f.form.settings.transition = 9;
    f.inspector.fillFormSettings(f.form);
    QCOMPARE(list->currentIndex(), -1);
    QCOMPARE(f.form.settings.transition, 9);
    QVERIFY(!f.form.modified());
}

// Form settings rows add an image, which has no panel of its own, and press their button in the
// settings panel. The element rows press the named button in their own panel.
void TestPropertyPane::buttonsAskTheWindow_data() {
    QTest::addColumn<ElementKind>("kind"); // Image for the form settings panel
    QTest::addColumn<QString>("button");
    QTest::addColumn<Request>("request"); // none for the item editors

    QTest::newRow("e-mail settings")
        << ElementKind::Image << "emailSettings" << Request(&PropertyPane::emailSettingsRequested);
    QTest::newRow("background picture") << ElementKind::Image << "backgroundPicture"
                                        << Request(&PropertyPane::backgroundPictureRequested);
    QTest::newRow("clear image") << ElementKind::Image << "clearImage"
                                 << Request(&PropertyPane::clearBackgroundRequested);
    QTest::newRow("button picture")
        << ElementKind::Button << "image" << Request(&PropertyPane::buttonPictureRequested);
    QTest::newRow("drop-down items") << ElementKind::DropDown << "items" << Request();
    QTest::newRow("list items") << ElementKind::List << "items" << Request();
}

// Each press must emit its own signal exactly once with no items-editor request. In the item rows,
// the press must ask for the items editor once, passing the shown element as an ItemElement.
void TestPropertyPane::buttonsAskTheWindow() {
    QFETCH(ElementKind, kind);
    QFETCH(QString, button);
    QFETCH(Request, request);
    Fixture f;
    ZXFormBaseComponent& element = f.add(kind);
    int requests = 0;
    // Rows with a null Request connect no counter, and their press is checked through itemsFor
    // alone.
    if (request)
        connect(&f.inspector, request, [&] { ++requests; });
    QList<ItemElement*> itemsFor;
    connect(&f.inspector, &PropertyPane::itemsEditorRequested,
            [&](ItemElement& items) { itemsFor.append(&items); });

    auto* pressed = kind == ElementKind::Image ? f.formControl<QAbstractButton>(qPrintable(button))
                                               : f.control<QAbstractButton>(kind, button);
    QVERIFY(pressed);
    pressed->click();

    if (request) {
        QCOMPARE(requests, 1);
        QVERIFY(itemsFor.isEmpty());
    } else {
        QCOMPARE(itemsFor, QList<ItemElement*>{static_cast<ItemElement*>(&element)});
    }
    // The clear button also carries the tooltip text a user sees on hover.
    if (button == u"clearImage")
        QCOMPARE(pressed->toolTip(), QStringLiteral("Clear Image"));
}

QTEST_MAIN(TestPropertyPane)
#include "tst_property_pane.moc"
