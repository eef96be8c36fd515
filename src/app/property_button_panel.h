#pragma once

#include "app/property_panel.h"

class QComboBox;
class QLineEdit;

// The button's panel. A form has at most one submit and one browse button, so turning a button
// into the other kind is refused while the form already has one of that kind.
class ButtonPanel : public ElementPanel {
    Q_OBJECT

public:
    ButtonPanel(Prompts& prompts, QWidget* parent);

signals:
    void pictureRequested();

protected:
    // Repaints the form too, so a caption that a kind switch or the add-button command changed
    // shows at once.
    void load(ZXFormBaseComponent& element) override;

private:
    void uploadChosen(int position);

    QLineEdit* label_;
    QComboBox* isBrowse_;
};
