#pragma once

#include "app/property_panel.h"

class QCheckBox;
class QComboBox;
class QLineEdit;

// The panel of the check box, or with a group row that of the radio button. Their captions take
// any text. Checking a radio button here leaves the others of its group alone.
class OptionPanel : public ElementPanel {
    Q_OBJECT

public:
    // kind is CheckBox or RadioButton.
    OptionPanel(ElementKind kind, Prompts& prompts, QWidget* parent);

protected:
    void load(ZXFormBaseComponent& element) override;

private:
    void edited(QObject* source);
    void labelEdited();

    QLineEdit* name_;
    QLineEdit* label_;
    QComboBox* groupName_ = nullptr;
    QCheckBox* checked_;
};

// The label's panel; its size list offers point sizes, not the movie's three sizes.
class LabelPanel : public ElementPanel {
    Q_OBJECT

public:
    LabelPanel(Prompts& prompts, QWidget* parent);

protected:
    void load(ZXFormBaseComponent& element) override;

private:
    QLineEdit* text_;
    QComboBox* fontSize_;
};
