/*
 * Holds the panels of the check box, the radio button and the label. Each constructor builds its
 * rows and connects every control to a handler that writes into the current element and emits
 * elementChanged, and load sets the controls from an element. The check box and radio button share
 * OptionPanel; name, checked state and group go through one handler that writes all of them at
 * once, while the caption has its own. Handlers check the element's kind before casting, so a
 * panel never writes into an element of another kind.
 */
#include "app/property_caption_panels.h"

#include "elements/label.h"
#include "elements/radio_button.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>

namespace {

// Thirty entries, "Group 1" to "Group 30"; a group outside them is not in the list.
QStringList groupNames() {
    QStringList names;
    for (int group = 1; group <= 30; ++group)
        names.append(QStringLiteral("Group %1").arg(group));
    return names;
}

// Sizes are kept as text; load and the size handler convert between text and number.
const QStringList kLabelPointSizes{
    QStringLiteral("8"),  QStringLiteral("10"), QStringLiteral("12"),
    QStringLiteral("14"), QStringLiteral("18"), QStringLiteral("24"),
    QStringLiteral("36"), QStringLiteral("48"), QStringLiteral("72")};

} // namespace

OptionPanel::OptionPanel(ElementKind kind, Prompts& prompts, QWidget* parent)
    : ElementPanel(kind, kind == ElementKind::RadioButton ? "radioPanel" : "checkPanel", 220,
                   prompts, parent) {
    name_ = addNameRow();
    label_ = addTextRow(QStringLiteral("Label:"), "label", TextFilter::None);
    // Only radio buttons get the group row; every later use of groupName_ tests it first.
    if (kind == ElementKind::RadioButton)
        groupName_ = addPickRow(QStringLiteral("Radio Group:"), groupNames(), "groupName");
    checked_ = addCheckRow(QStringLiteral("Checked"), "checked");
    addFontFaceRow(QStringLiteral("Font Face:"));
    addFontColorRow();
    addSizeRow();
    addStyleRow(QStringLiteral("Font Style"));

    connect(name_, &QLineEdit::textChanged, this, [this] { edited(name_); });
    connect(checked_, &QCheckBox::toggled, this, [this] { edited(checked_); });
    if (groupName_)
        connect(groupName_, &QComboBox::currentIndexChanged, this, [this] { edited(groupName_); });
    connect(label_, &QLineEdit::textChanged, this, &OptionPanel::labelEdited);
}

void OptionPanel::load(ZXFormBaseComponent& element) {
    // Relies on the panel being loaded only with its own kind.
    auto& option = static_cast<OptionElement&>(element);
    name_->setText(option.name());
    label_->setText(option.label());
    checked_->setChecked(option.checked);
    // findText gives -1 for a group not in the list, which leaves the box with no selection.
    if (groupName_)
        groupName_->setCurrentIndex(
            groupName_->findText(static_cast<ZXFormRadioButton&>(element).groupName));
}

void OptionPanel::edited(QObject* source) {
    ZXFormBaseComponent* element = beginEdit(source);
    // The kind check guards the casts below: a check box panel never writes into a radio button.
    if (!element || element->kind() != kind())
        return;
    auto& option = static_cast<OptionElement&>(*element);
    // Every field is written from the controls, not just the one that changed, so the element
    // always matches the panel.
    option.setName(name_->text());
    option.checked = checked_->isChecked();
    // A group only a record brought stays until the user picks one of the list's.
    if (groupName_ && groupName_->currentIndex() >= 0)
        static_cast<ZXFormRadioButton&>(option).groupName = groupName_->currentText();
    emit elementChanged();
}

void OptionPanel::labelEdited() {
    ZXFormBaseComponent* element = beginEdit(label_);
    if (!element || element->kind() != kind())
        return;
    // The caption is written alone, leaving name, checked state and group untouched.
    static_cast<OptionElement&>(*element).setLabel(label_->text());
    emit elementChanged();
}

LabelPanel::LabelPanel(Prompts& prompts, QWidget* parent)
    : ElementPanel(ElementKind::Label, "labelPanel", 220, prompts, parent) {
    text_ = addTextRow(QStringLiteral("Your Text:"), "text", TextFilter::Markup);
    addFontFaceRow(QStringLiteral("Font Face:"));
    addFontColorRow();
    fontSize_ = addPickRow(QStringLiteral("Font Size:"), kLabelPointSizes, "fontSize");
    addStyleRow(QStringLiteral("Font Style:"));

    connect(text_, &QLineEdit::textChanged, this, [this] {
        auto* label = dynamic_cast<ZXFormLabel*>(beginEdit(text_));
        if (!label)
            return;
        label->setText(text_->text());
        emit elementChanged();
    });
    connect(fontSize_, &QComboBox::currentIndexChanged, this, [this](int position) {
        auto* label = dynamic_cast<ZXFormLabel*>(beginEdit());
        // Position -1 comes from a cleared selection, such as load with a size the list lacks, and
        // leaves the size as it was.
        if (!label || position < 0)
            return;
        // Position 4 holds "18", so the label gets size 18.
        label->setFontSize(fontSize_->itemText(position).toInt());
        emit elementChanged();
    });
}

void LabelPanel::load(ZXFormBaseComponent& element) {
    auto& label = static_cast<ZXFormLabel&>(element);
    text_->setText(label.text());
    // Size 24 finds "24" at position 5; size 20 is not listed, so findText gives -1 and no size is
    // shown.
    fontSize_->setCurrentIndex(fontSize_->findText(QString::number(label.fontSize())));
}
