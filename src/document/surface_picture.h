#pragma once

#include "core/color.h"

#include <QImage>
#include <QRect>
#include <QRegion>
#include <vector>

// What the form's surface picture is drawn from: its size, colours and grid, and the pictures of
// its image elements in drawing order. Comparing what a picture was drawn from with what it must
// show now tells which part has to be drawn again, so a paint of a small area costs little
// whatever the size of the form.
struct SurfacePictureInputs {
    struct Layer {
        QImage picture; // shared with its element, not copied
        QRect bounds;
        bool operator==(const Layer& other) const {
            return picture.cacheKey() == other.picture.cacheKey() && bounds == other.bounds;
        }
    };

    QSize size;
    Color background = kWhite;
    Color outline = kWhite;
    bool grid = false;
    std::vector<Layer> layers;

    // Where the picture drawn from before differs from one drawn from this; all of it when the
    // size, the colours or the grid changed.
    QRegion changedSince(const SurfacePictureInputs& before) const;
    // Draws the part of picture within region; picture has the size of these inputs.
    void draw(QImage& picture, const QRegion& region) const;
};
