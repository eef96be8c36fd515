/*
 * Builds the panels for single-line text inputs and text areas and writes their fields back into
 * the open form's current element. Each constructor adds its rows in order. It then connects every
 * line edit's textChanged and every check box's toggled to edited, passing the sending field as
 * source so that beginEdit runs that field's filter. edited rewrites all of the element's
 * panel-backed values at once, not only the one that changed; load copies them the other way when
 * ElementPanel::fill runs. The text input also keeps the form-wide e-mail mark through
 * takeEmailMark, which asks the user before moving it from another input.
 */
#include "app/property_text_panels.h"

#include "document/current_form.h"
#include "document/flash_form.h"
#include "elements/text_area.h"
#include "elements/text_field.h"
#include "platform/prompts.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>

namespace {

// A caption-less box with its text wrapped beside it: the text is too long for one line.
QCheckBox* addWrappedCheck(QWidget* row, const QString& text, const char* objectName) {
    // The box is created without text because QCheckBox does not wrap its text. A separate
    // word-wrapped label carries the caption instead.
    auto* box = new QCheckBox;
    box->setObjectName(QLatin1String(objectName));
    auto* caption = new QLabel(text);
    caption->setWordWrap(true);
    caption->setBuddy(box);
    // The layout is installed on the row, so the row reports the height the wrapped caption needs.
    // placeRow then gives the row that height.
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    // The box stays level with the caption's first line, and stretch 1 gives the caption all the
    // remaining width.
    layout->addWidget(box, 0, Qt::AlignTop);
    layout->addWidget(caption, 1);
    return box;
}

// One template serves both element types, which share setName, initValue and required.
template <class TextElement>
void writeNameAndText(TextElement& element, const QLineEdit& name, QLineEdit& initValue,
                      bool required) {
    element.setName(name.text());
    element.initValue = initValue.text();
    element.required = required;
    // The visitor must type a required field's text himself. Emptying the field comes back
    // through the handler, which empties initValue.
    if (required)
        initValue.clear();
}

} // namespace

TextInputPanel::TextInputPanel(Prompts& prompts, QWidget* parent)
    : ElementPanel(ElementKind::TextInput, "textFieldProps", 230, prompts, parent) {
    name_ = addNameRow();
    // The starting text goes through the markup filter in beginEdit; the name row has its own
    // filter.
    initValue_ = addTextRow(QStringLiteral("Starting Text:"), "initValue", TextFilter::Markup);
    password_ = addCheckRow(QStringLiteral("Disguise Text"), "password");
    required_ = addCheckRow(QStringLiteral("Required Field"), "required");
    auto* emailRow = new QWidget;
    emailBox_ = addWrappedCheck(emailRow, QStringLiteral("E-mail Address Field"), "emailBox");
    addRow(QString(), emailRow);
    addBackgroundRow();
    addFontFaceRow(QStringLiteral("Font Face:"));
    addFontColorRow();
    addStyleRow(QStringLiteral("Font Style"));

    // Each lambda captures its own field, so edited knows which control sent the change.
    for (QLineEdit* edit : {name_, initValue_})
        connect(edit, &QLineEdit::textChanged, this, [this, edit] { edited(edit); });
    for (QCheckBox* box : {password_, required_, emailBox_})
        connect(box, &QCheckBox::toggled, this, [this, box] { edited(box); });
}

void TextInputPanel::load(ZXFormBaseComponent& element) {
    // A static_cast is used because the pane picks this panel only for elements whose kind is
    // TextInput.
    auto& field = static_cast<ZXFormTextField&>(element);
    name_->setText(field.name());
    initValue_->setText(field.initValue);
    password_->setChecked(field.password);
    required_->setChecked(field.required);
    emailBox_->setChecked(field.emailBox);
}

void TextInputPanel::edited(QObject* source) {
    // dynamic_cast also turns beginEdit's null into null, so refused edits stop here.
    auto* field = dynamic_cast<ZXFormTextField*>(beginEdit(source));
    if (!field)
        return;
    // takeEmailMark runs only when this box was the one just checked. Edits to other fields leave
    // the element's emailBox flag as it is while the box stays checked.
    if (source == emailBox_ && emailBox_->isChecked())
        takeEmailMark(*field);
    // Unchecking the box always clears the flag. This also covers the nested edited call that
    // takeEmailMark causes when it unchecks the box.
    if (!emailBox_->isChecked())
        field->emailBox = false;
    field->password = password_->isChecked();
    // The name and text are written last because writeNameAndText may clear the starting-text
    // field, which calls edited again while this one is still running.
    writeNameAndText(*field, *name_, *initValue_, required_->isChecked());
    emit elementChanged();
}

// One input per form takes the visitor's address: the mark moves only when the user agrees.
void TextInputPanel::takeEmailMark(ZXFormTextField& field) {
    // The form's current holder of the mark is looked up; it may be this very field.
    ZXFormTextField* holder = currentForm->findEmailBox();
    if (!holder || holder == &field) {
        field.emailBox = true;
    } else if (prompts_.askYesNo(QStringLiteral(
                   "You have already selected one Input Box as an E-mail address field, would you "
                   "like to use this one instead?"))) {
        field.emailBox = true;
        holder->emailBox = false;
    } else {
        // Unchecking the box re-enters edited through toggled, which clears this field's flag; the
        // other input keeps the mark.
        emailBox_->setChecked(false);
    }
}

// Four rows from the top this panel has only Word Wrap, where the text input has two check boxes
// and the e-mail row, so its panel is 10 pixels shorter.
TextAreaPanel::TextAreaPanel(Prompts& prompts, QWidget* parent)
    : ElementPanel(ElementKind::TextArea, "textAreaPanel", 220, prompts, parent) {
    name_ = addNameRow();
    initValue_ = addTextRow(QStringLiteral("Starting Text:"), "initValue", TextFilter::Markup);
    wordWrap_ = addCheckRow(QStringLiteral("Word Wrap"), "wordWrap");
    required_ = addCheckRow(QStringLiteral("Required Field"), "required");
    addBackgroundRow();
    addFontFaceRow(QStringLiteral("Font Face:"));
    addFontColorRow();
    addStyleRow(QStringLiteral("Font Style:"));

    for (QLineEdit* edit : {name_, initValue_})
        connect(edit, &QLineEdit::textChanged, this, [this, edit] { edited(edit); });
    for (QCheckBox* box : {wordWrap_, required_})
        connect(box, &QCheckBox::toggled, this, [this, box] { edited(box); });
}

void TextAreaPanel::load(ZXFormBaseComponent& element) {
    // A static_cast is used because this panel is picked only for elements whose kind is TextArea.
    auto& area = static_cast<ZXFormTextArea&>(element);
    name_->setText(area.name());
    initValue_->setText(area.initValue);
    wordWrap_->setChecked(area.wordWrap);
    required_->setChecked(area.required);
}

void TextAreaPanel::edited(QObject* source) {
    auto* area = dynamic_cast<ZXFormTextArea*>(beginEdit(source));
    if (!area)
        return;
    // The flag is taken from the box on every edit, so any change rewrites it.
    area->wordWrap = wordWrap_->isChecked();
    writeNameAndText(*area, *name_, *initValue_, required_->isChecked());
    emit elementChanged();
}
