#include "elements/element_art.h"

#include <QPointF>
#include <algorithm>
#include <cmath>

namespace {

constexpr QRgb transparent = 0;

QRgb grey(double level) {
    const int value = int(std::lround(level));
    return qRgb(value, value, value);
}

// Averages samplesPerAxis x samplesPerAxis samples of shade(point) per pixel, which smooths the
// curved and slanted edges. shade gives an unpremultiplied colour at a point in pixel units.
template <typename Shade> QImage supersampled(int width, int height, Shade shade) {
    constexpr int samplesPerAxis = 8;
    constexpr int samples = samplesPerAxis * samplesPerAxis;
    QImage picture(width, height, QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < height; ++y) {
        auto* line = reinterpret_cast<QRgb*>(picture.scanLine(y));
        for (int x = 0; x < width; ++x) {
            int red = 0, green = 0, blue = 0, alpha = 0;
            for (int sy = 0; sy < samplesPerAxis; ++sy) {
                for (int sx = 0; sx < samplesPerAxis; ++sx) {
                    const QPointF point(x + (sx + 0.5) / samplesPerAxis,
                                        y + (sy + 0.5) / samplesPerAxis);
                    const QRgb colour = qPremultiply(shade(point));
                    red += qRed(colour);
                    green += qGreen(colour);
                    blue += qBlue(colour);
                    alpha += qAlpha(colour);
                }
            }
            const auto mean = [](int sum) { return (sum + samples / 2) / samples; };
            line[x] = qRgba(mean(red), mean(green), mean(blue), mean(alpha));
        }
    }
    return picture;
}

QImage makeRadio() {
    return supersampled(12, 12, [](QPointF point) {
        const double distance = std::hypot(point.x() - 6, point.y() - 6);
        const double down = point.y() / 12; // both rim and face darken towards the bottom
        if (distance > 6)
            return transparent;
        if (distance > 5)
            return grey(196 - 53 * down);
        return grey(250 - 10 * down);
    });
}

// The triangle (6, 9), (12, 9), (9, 13): six pixels wide at its top, narrowing over four rows.
bool insideArrowHead(QPointF point) {
    const double depth = point.y() - 9;
    if (depth < 0 || depth > 4)
        return false;
    return std::abs(point.x() - 9) < 3 * (1 - depth / 4);
}

QRgb arrowButtonPixel(int x, int y) {
    constexpr int right = 17;
    constexpr int bottom = 19;
    if (y > bottom || (x == right && (y == 0 || y == bottom)))
        return transparent;
    if (x == 0 || x == right)
        return grey(217 - (217 - 154) * y / bottom);
    if (y == bottom)
        return grey(179);
    if (y == 0 || x == 1)
        return grey(254);
    return grey(247);
}

QImage makeDropDownArrow() {
    return supersampled(18, 21, [](QPointF point) {
        if (insideArrowHead(point))
            return qRgb(43, 51, 60);
        return arrowButtonPixel(int(point.x()), int(point.y()));
    });
}

// The button's straight outline lines stop 3 pixels short of each corner; this closes the gap with
// a quarter circle in the outline colour, wide enough to leave the corner pixel itself untouched.
// Everything else stays transparent, so the button's own inner outline and face, and the surface
// outside, show through.
QImage makeTopLeftCorner() {
    return supersampled(5, 5, [](QPointF point) {
        constexpr double radius = 3.5;
        const double inset = radius - std::hypot(std::max(radius - point.x(), 0.0),
                                                 std::max(radius - point.y(), 0.0));
        return inset >= 0 && inset < 1 ? qRgb(153, 153, 145) : transparent;
    });
}

} // namespace

const QImage& radioPicture() {
    static const QImage picture = makeRadio();
    return picture;
}

const QImage& dropDownArrowPicture() {
    static const QImage picture = makeDropDownArrow();
    return picture;
}

const QImage& buttonCornerTopLeft() {
    static const QImage picture = makeTopLeftCorner();
    return picture;
}

const QImage& buttonCornerTopRight() {
    static const QImage picture = buttonCornerTopLeft().mirrored(true, false);
    return picture;
}

// The bottom pieces sit one pixel further out than the top ones, so they are the mirrored top-left
// piece without its first row and column. Area beyond the mirrored piece comes out transparent.
const QImage& buttonCornerBottomRight() {
    static const QImage picture = buttonCornerTopLeft().mirrored(true, true).copy(1, 1, 4, 5);
    return picture;
}

const QImage& buttonCornerBottomLeft() {
    static const QImage picture = buttonCornerTopLeft().mirrored(false, true).copy(0, 1, 4, 4);
    return picture;
}
