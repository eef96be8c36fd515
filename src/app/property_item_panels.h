#pragma once

#include "app/property_panel.h"

class ItemElement;
class QComboBox;
class QLineEdit;

// The panel of the drop-down, with its e-mail contact row, or of the list. Their items are edited
// in the item editors, which the main window opens.
class ItemsPanel : public ElementPanel {
    Q_OBJECT

public:
    // kind is DropDown or List.
    ItemsPanel(ElementKind kind, Prompts& prompts, QWidget* parent);

signals:
    void itemsEditorRequested(ItemElement& element);

protected:
    void load(ZXFormBaseComponent& element) override;

private:
    QLineEdit* name_;
    QComboBox* isEmail_ = nullptr;
};
