#pragma once

#include <QWidget>
#include <vector>

class ElementPanel;
class FormSettingsPanel;
class ItemElement;
class Prompts;
class ZXFlashForm;
class ZXFormBaseComponent;

// The "Form Settings" page beside the surface: the open form's settings at the top and below them
// the panel of the current element's kind. Edits go straight into the open form (currentForm) or
// its current element and mark the form modified; the window connects the signals to the surface
// and to the dialogs.
class PropertyPane : public QWidget {
    Q_OBJECT

public:
    PropertyPane(Prompts& prompts, QWidget* parent);

    // Fills and shows the panel of the element's kind and hides the others. Images have no panel:
    // for them nothing changes.
    void showPanelFor(ZXFormBaseComponent& element);
    void hidePanels();
    // Also after the form was resized on the surface.
    void fillFormSettings(const ZXFlashForm& form);
    void setFormOpen(bool open);

signals:
    // An edit changed what the surface shows.
    void formChanged();
    void emailSettingsRequested();
    void backgroundPictureRequested();
    void clearBackgroundRequested();
    void buttonPictureRequested();
    void itemsEditorRequested(ItemElement& element);

private:
    // The page's picture behind the element panels takes the clicks wherever no panel is shown;
    // the rule always is, so the mask is never empty (which would mean no mask).
    void updateMask();

    FormSettingsPanel* formPanel_;
    std::vector<ElementPanel*> elementPanels_;
};
