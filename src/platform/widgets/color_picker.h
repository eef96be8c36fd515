#pragma once

#include "core/color.h"

#include <QColor>
#include <QToolButton>
#include <functional>

// A colour field: a button showing the colour as a swatch, whose menu offers the standard colours
// and "Custom..." for any other.
class ColorPicker : public QToolButton {
    Q_OBJECT

public:
    // Asks for any colour, starting from initial; an invalid colour means the user gave up.
    using CustomColorSource = std::function<QColor(const QColor& initial, QWidget* parent)>;

    explicit ColorPicker(QWidget* parent = nullptr);

    Color color() const { return color_; }
    // Shows the colour without emitting colorChanged: filling a field is not a user's choice.
    void setColor(Color color);

    // Replaces the colour chooser behind "Custom...", which is QColorDialog unless replaced.
    void setCustomColorSource(CustomColorSource source) { askCustomColor_ = std::move(source); }

signals:
    // The user chose a colour other than the one shown.
    void colorChanged(Color color);

private:
    void choose(Color color);
    void chooseCustom();

    Color color_ = kBlack;
    CustomColorSource askCustomColor_;
};
