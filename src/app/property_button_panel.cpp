/*
 * Builds the button's rows (caption, upload kind, font, colour, size, style and a picture button)
 * and writes each edit into the current button. Edits go through beginEdit, whose result is cast
 * to ZXFormButton and dropped when the cast fails, then elementChanged is emitted. The picture
 * button only passes its click on as pictureRequested. Switching the upload kind is checked
 * against the whole form's buttons before it is applied.
 */
#include "app/property_button_panel.h"

#include "document/current_form.h"
#include "document/flash_form.h"
#include "elements/button.h"
#include "platform/prompts.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

ButtonPanel::ButtonPanel(Prompts& prompts, QWidget* parent)
    : ElementPanel(ElementKind::Button, "btnPanel", 220, prompts, parent) {
    label_ = addTextRow(QStringLiteral("Label:"), "label", TextFilter::Markup);
    isBrowse_ = addPickRow(QStringLiteral("Upload Button:"),
                           {QStringLiteral("Yes"), QStringLiteral("No")}, "isBrowse");
    addFontFaceRow(QStringLiteral("Font:"));
    addFontColorRow();
    addSizeRow();
    addStyleRow(QStringLiteral("Font Style:"));
    auto* picture = new QPushButton(QStringLiteral("Browse..."));
    picture->setObjectName(QStringLiteral("image"));
    addRow(QStringLiteral("Button Image:"), picture);

    connect(label_, &QLineEdit::textChanged, this, [this] {
        auto* button = dynamic_cast<ZXFormButton*>(beginEdit(label_));
        if (!button)
            return;
        button->label = label_->text();
        emit elementChanged();
    });
    connect(isBrowse_, &QComboBox::currentIndexChanged, this, &ButtonPanel::uploadChosen);
    connect(picture, &QPushButton::clicked, this, &ButtonPanel::pictureRequested);
}

void ButtonPanel::load(ZXFormBaseComponent& element) {
    // Relies on the panel being loaded only with buttons, the kind it was made for.
    auto& button = static_cast<ZXFormButton&>(element);
    label_->setText(button.label);
    isBrowse_->setCurrentIndex(button.isBrowse ? 0 : 1);
    emit elementChanged();
}

void ButtonPanel::uploadChosen(int position) {
    auto* button = dynamic_cast<ZXFormButton*>(beginEdit());
    // Position -1 comes when the list has no selection and is ignored.
    if (!button || position < 0)
        return;
    const bool browse = position == 0;
    const ZXFlashForm& form = *currentForm;
    // The form is asked whether it already has a button of the kind being chosen.
    if (browse ? form.hasBrowseButton() : form.hasSubmitButton()) {
        prompts_.notify(browse ? QStringLiteral("Your form already has one browse button.")
                               : QStringLiteral("Your form already has one submit button."));
        fill(*button); // the list shows the button's kind again
        return;
    }
    button->isBrowse = browse;
    // Only the default caption follows the kind; the user's own caption stays.
    const QString oldDefault = browse ? QStringLiteral("Submit") : QStringLiteral("Browse");
    if (button->label == oldDefault)
        button->label = browse ? QStringLiteral("Browse") : QStringLiteral("Submit");
    emit elementChanged();
    // Refills the panel so the caption box shows a caption changed by the switch.
    fill(*button);
}
