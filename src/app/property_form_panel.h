#pragma once

#include "core/color.h"

#include <QWidget>

class ColorPicker;
class QComboBox;
class QSpinBox;
class ZXFlashForm;

// The open form's own settings at the top of the inspector: colours, size and transition, and the
// buttons that open the settings dialog and pick or clear the background picture.
class FormSettingsPanel : public QWidget {
    Q_OBJECT

public:
    explicit FormSettingsPanel(QWidget* parent);

    void fill(const ZXFlashForm& form);

signals:
    void formChanged();
    void emailSettingsRequested();
    void backgroundPictureRequested();
    void clearBackgroundRequested();

private:
    void coloursEdited();
    void highlightEdited(Color color);
    void sizeEdited(int ZXFlashForm::*side, int value);
    void transitionChosen(int position);

    ColorPicker* themeColor_;
    ColorPicker* bkColor_;
    ColorPicker* outlineColor_;
    QSpinBox* width_;
    QSpinBox* height_;
    QComboBox* transition_;
};
