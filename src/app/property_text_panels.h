#pragma once

#include "app/property_panel.h"

class QCheckBox;
class QLineEdit;
class ZXFormTextField;

// The single-line text input's panel. At most one input of a form takes the visitor's e-mail
// address, and a required input never keeps a starting text.
class TextInputPanel : public ElementPanel {
    Q_OBJECT

public:
    TextInputPanel(Prompts& prompts, QWidget* parent);

protected:
    void load(ZXFormBaseComponent& element) override;

private:
    void edited(QObject* source);
    void takeEmailMark(ZXFormTextField& field);

    QLineEdit* name_;
    QLineEdit* initValue_;
    QCheckBox* password_;
    QCheckBox* required_;
    QCheckBox* emailBox_;
};

// The text area's panel; a required area never keeps a starting text either.
class TextAreaPanel : public ElementPanel {
    Q_OBJECT

public:
    TextAreaPanel(Prompts& prompts, QWidget* parent);

protected:
    void load(ZXFormBaseComponent& element) override;

private:
    void edited(QObject* source);

    QLineEdit* name_;
    QLineEdit* initValue_;
    QCheckBox* wordWrap_;
    QCheckBox* required_;
};
