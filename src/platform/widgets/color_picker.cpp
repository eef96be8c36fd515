/*
 * A tool button that shows a colour as a framed swatch icon and opens a menu on click. The
 * constructor builds the menu from kStandardColors plus "Custom...", whose chooser is a
 * replaceable function. Choices from either route go through choose, which emits colorChanged only
 * for a colour other than the one shown. setColor alone updates the icon and tooltip without a
 * signal.
 */
#include "platform/widgets/color_picker.h"

#include <QColorDialog>
#include <QMenu>
#include <QPainter>
#include <QPixmap>

namespace {

// name is the untranslated menu text; the constructor passes it through tr.
struct NamedColor {
    const char* name;
    Color color;
};

// The sixteen basic web colours with a few greys between black and white.
constexpr NamedColor kStandardColors[] = {
    {"Black", rgbColor(0x00, 0x00, 0x00)},     {"White", rgbColor(0xFF, 0xFF, 0xFF)},
    {"Dark Grey", rgbColor(0x33, 0x33, 0x33)}, {"Dim Grey", rgbColor(0x66, 0x66, 0x66)},
    {"Gray", rgbColor(0x80, 0x80, 0x80)},      {"Medium Grey", rgbColor(0x99, 0x99, 0x99)},
    {"Silver", rgbColor(0xC0, 0xC0, 0xC0)},    {"Light Grey", rgbColor(0xDD, 0xDD, 0xDD)},
    {"Pale Grey", rgbColor(0xF0, 0xF0, 0xF0)}, {"Maroon", rgbColor(0x80, 0x00, 0x00)},
    {"Red", rgbColor(0xFF, 0x00, 0x00)},       {"Purple", rgbColor(0x80, 0x00, 0x80)},
    {"Fuchsia", rgbColor(0xFF, 0x00, 0xFF)},   {"Green", rgbColor(0x00, 0x80, 0x00)},
    {"Lime", rgbColor(0x00, 0xFF, 0x00)},      {"Olive", rgbColor(0x80, 0x80, 0x00)},
    {"Yellow", rgbColor(0xFF, 0xFF, 0x00)},    {"Navy", rgbColor(0x00, 0x00, 0x80)},
    {"Blue", rgbColor(0x00, 0x00, 0xFF)},      {"Teal", rgbColor(0x00, 0x80, 0x80)},
    {"Aqua", rgbColor(0x00, 0xFF, 0xFF)},
};

// Framed, so that white shows on a white menu.
QIcon swatch(Color color, QSize size) {
    QPixmap pixmap(size);
    pixmap.fill(toQColor(color));
    QPainter painter(&pixmap);
    painter.setPen(Qt::darkGray);
    // With a one-pixel pen, drawRect covers one pixel more than the width and height it is given,
    // so the frame takes the last row and column. Example: a 16 by 16 swatch draws drawRect(0, 0,
    // 15, 15), which frames the pixmap's outer edge.
    painter.drawRect(0, 0, size.width() - 1, size.height() - 1);
    return QIcon(pixmap);
}

} // namespace

ColorPicker::ColorPicker(QWidget* parent)
    : QToolButton(parent), askCustomColor_([](const QColor& initial, QWidget* owner) {
          return QColorDialog::getColor(initial, owner);
      }) {
    setPopupMode(QToolButton::InstantPopup);
    setToolButtonStyle(Qt::ToolButtonIconOnly);
    // The button shows a wide, flat swatch of 36 by 14, while the menu entries use 16 by 16.
    setIconSize(QSize(36, 14));

    auto* menu = new QMenu(this);
    for (const NamedColor& entry : kStandardColors) {
        // Copied for each entry so that every lambda captures its own colour.
        const Color color = entry.color;
        menu->addAction(swatch(color, QSize(16, 16)), tr(entry.name), this,
                        [this, color] { choose(color); });
    }
    menu->addSeparator();
    menu->addAction(tr("Custom..."), this, &ColorPicker::chooseCustom);
    setMenu(menu);

    // Shows the initial kBlack without emitting, so the button has an icon and a tooltip from the
    // start.
    setColor(color_);
}

void ColorPicker::setColor(Color color) {
    color_ = color;
    setIcon(swatch(color, iconSize()));
    // The tooltip is the colour in uppercase hex, for example "#FF0000" for Red.
    setToolTip(toQColor(color).name(QColor::HexRgb).toUpper());
}

void ColorPicker::choose(Color color) {
    // Choosing the colour already shown emits nothing.
    if (color == color_)
        return;
    setColor(color);
    emit colorChanged(color);
}

void ColorPicker::chooseCustom() {
    // The dialog is owned by this button's top-level window. An invalid QColor, meaning the user
    // gave up, leaves the colour unchanged.
    const QColor chosen = askCustomColor_(toQColor(color_), window());
    if (chosen.isValid())
        choose(fromQColor(chosen));
}
