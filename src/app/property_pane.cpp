/*
 * Builds the inspector page: the form-settings panel at the top, a sunken rule under it, and one
 * element panel for each kind that has one, all direct children of the pane. The children's
 * signals are forwarded as the pane's own, so the window connects only to the pane. showPanelFor
 * finds the panel whose kind matches the element, fills it and places it under the rule.
 * hidePanels and setFormOpen only switch visibility. After every such change updateMask rebuilds
 * the pane's mask from the children that are shown.
 */
#include "app/property_pane.h"

#include "app/property_button_panel.h"
#include "app/property_caption_panels.h"
#include "app/property_form_panel.h"
#include "app/property_item_panels.h"
#include "app/property_text_panels.h"

#include <QFrame>
#include <QRegion>
#include <algorithm>

PropertyPane::PropertyPane(Prompts& prompts, QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("inspector"));
    formPanel_ = new FormSettingsPanel(this);
    // The form panel sits at (4, 4) and the rule at y 177, so the form settings have the first 173
    // pixels of height.
    formPanel_->move(4, 4);
    formPanel_->hide();
    auto* rule = new QFrame(this);
    rule->setFrameShape(QFrame::HLine);
    rule->setFrameShadow(QFrame::Sunken);
    rule->setGeometry(4, 177, 185, 2);

    // These two are kept in named variables because only they emit itemsEditorRequested, and the
    // button panel alone emits pictureRequested.
    auto* dropDown = new ItemsPanel(ElementKind::DropDown, prompts, this);
    auto* list = new ItemsPanel(ElementKind::List, prompts, this);
    auto* button = new ButtonPanel(prompts, this);
    // showPanelFor takes the first panel whose kind matches, so the order here only matters if two
    // panels share a kind.
    elementPanels_ = {new TextInputPanel(prompts, this),
                      new TextAreaPanel(prompts, this),
                      new OptionPanel(ElementKind::CheckBox, prompts, this),
                      new OptionPanel(ElementKind::RadioButton, prompts, this),
                      new LabelPanel(prompts, this),
                      dropDown,
                      list,
                      button};
    for (ElementPanel* panel : elementPanels_)
        connect(panel, &ElementPanel::elementChanged, this, &PropertyPane::formChanged);
    for (ItemsPanel* panel : {dropDown, list})
        connect(panel, &ItemsPanel::itemsEditorRequested, this,
                &PropertyPane::itemsEditorRequested);
    connect(button, &ButtonPanel::pictureRequested, this, &PropertyPane::buttonPictureRequested);
    connect(formPanel_, &FormSettingsPanel::formChanged, this, &PropertyPane::formChanged);
    connect(formPanel_, &FormSettingsPanel::emailSettingsRequested, this,
            &PropertyPane::emailSettingsRequested);
    connect(formPanel_, &FormSettingsPanel::backgroundPictureRequested, this,
            &PropertyPane::backgroundPictureRequested);
    connect(formPanel_, &FormSettingsPanel::clearBackgroundRequested, this,
            &PropertyPane::clearBackgroundRequested);
    // The form panel was hidden above and ElementPanel's constructor hides every element panel, so
    // the first mask covers only the rule.
    updateMask();
}

void PropertyPane::showPanelFor(ZXFormBaseComponent& element) {
    const auto found =
        std::find_if(elementPanels_.begin(), elementPanels_.end(),
                     [&](ElementPanel* panel) { return panel->kind() == element.kind(); });
    if (found == elementPanels_.end())
        return;
    ElementPanel* chosen = *found;
    // The fields are filled before the panel is moved and shown, so it never appears with the
    // previous element's values.
    chosen->fill(element);
    // y 186 is just below the rule, which covers y 177 and 178.
    chosen->move(2, 186);
    // Every panel gets setVisible, the chosen one included, so whatever panel was shown before is
    // hidden in the same pass.
    for (ElementPanel* panel : elementPanels_)
        panel->setVisible(panel == chosen);
    updateMask();
}

void PropertyPane::hidePanels() {
    for (ElementPanel* panel : elementPanels_)
        panel->hide();
    updateMask();
}

void PropertyPane::fillFormSettings(const ZXFlashForm& form) {
    formPanel_->fill(form);
}

void PropertyPane::setFormOpen(bool open) {
    formPanel_->setVisible(open);
    updateMask();
}

void PropertyPane::updateMask() {
    QRegion shown;
    // Only the pane's direct children are counted: the form panel, the rule and the element
    // panels. The fields inside them lie within their geometry.
    for (QWidget* panel : findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        if (!panel->isHidden())
            shown += panel->geometry();
    setMask(shown);
}
