/*
 * Works out which part of the surface picture must be drawn again between two sets of inputs, and
 * draws any clipped part of that picture from one set. changedSince returns the whole rectangle
 * when the size, the colours or the grid differ. Otherwise it returns the bounds of every layer
 * from the first unequal position onward, in both stacks. draw fills the region with the
 * background, outlines the edge, sets the grid dots and then paints each layer that meets the
 * region, in stack order.
 */
#include "document/surface_picture.h"

#include <QPainter>

namespace {

const int kGridPitch = 10;
const int kFirstGridDot = 9;

// The first grid line at or after start.
int firstDotFrom(int start) {
    if (start <= kFirstGridDot)
        return kFirstGridDot;
    // Rounds up to the next dot of the pitch; for start 23, 9 + (23 - 9 + 9) / 10 * 10 = 29, and
    // for start 19 it gives 19.
    return kFirstGridDot + (start - kFirstGridDot + kGridPitch - 1) / kGridPitch * kGridPitch;
}

} // namespace

QRegion SurfacePictureInputs::changedSince(const SurfacePictureInputs& before) const {
    const QRect whole(QPoint(0, 0), size);
    if (size != before.size || background != before.background || outline != before.outline ||
        grid != before.grid)
        return whole;
    // Layers up to the first difference are drawn alike; from there on, both stacks are redrawn.
    size_t same = 0;
    while (same < layers.size() && same < before.layers.size() &&
           layers[same] == before.layers[same])
        ++same;
    QRegion changed;
    // Both tails count: a layer that left the old stack leaves its old area stale, and a layer
    // that joined the new one needs its own area.
    for (const auto* stack : {&layers, &before.layers})
        for (size_t i = same; i < stack->size(); ++i)
            changed += (*stack)[i].bounds & whole;
    return changed;
}

void SurfacePictureInputs::draw(QImage& picture, const QRegion& region) const {
    QPainter painter(&picture);
    painter.setClipRegion(region);
    const QColor fill = toQColor(background);
    for (const QRect& part : region)
        painter.fillRect(part, fill);
    painter.setPen(QPen(toQColor(outline), 0));
    painter.drawRect(QRect(0, 0, size.width() - 1, size.height() - 1));
    if (grid) {
        // setPixel ignores the painter's clip, so each part of the region is cut to the picture by
        // hand before dots are set.
        const QRect inside = picture.rect();
        for (const QRect& area : region) {
            const QRect part = area & inside;
            for (int y = firstDotFrom(part.top()); y <= part.bottom(); y += kGridPitch)
                for (int x = firstDotFrom(part.left()); x <= part.right(); x += kGridPitch)
                    picture.setPixel(x, y, qRgb(0, 0, 0));
        }
    }
    for (const Layer& layer : layers)
        if (region.intersects(layer.bounds))
            painter.drawImage(layer.bounds.topLeft(), layer.picture);
}
