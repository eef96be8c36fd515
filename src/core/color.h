#pragma once

#include <QColor>
#include <QtGlobal>

// A 24-bit colour held the way stored forms carry it: red in the low byte, then green, then blue.
using Color = quint32;

constexpr Color rgbColor(int red, int green, int blue) {
    return Color(red & 0xFF) | Color(green & 0xFF) << 8 | Color(blue & 0xFF) << 16;
}
constexpr int colorRed(Color c) {
    return int(c & 0xFF);
}
constexpr int colorGreen(Color c) {
    return int(c >> 8 & 0xFF);
}
constexpr int colorBlue(Color c) {
    return int(c >> 16 & 0xFF);
}

inline QColor toQColor(Color c) {
    return QColor(colorRed(c), colorGreen(c), colorBlue(c));
}
inline Color fromQColor(const QColor& c) {
    return rgbColor(c.red(), c.green(), c.blue());
}

constexpr Color kBlack = rgbColor(0, 0, 0);
constexpr Color kWhite = rgbColor(255, 255, 255);
