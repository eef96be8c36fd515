#pragma once

#include <QImage>

// Small fixed pictures the elements draw on the design surface, made once on first use. All are
// Format_ARGB32_Premultiplied; transparent pixels let the surface show through.

// 12 x 12 unchosen radio button.
const QImage& radioPicture();

// 18 x 21 arrow button at the right end of a drop-down; its last row is transparent.
const QImage& dropDownArrowPicture();

// Rounded corners of a plain button's outline, drawn over it at (0, 0), (W-5, 0), (W-4, H-4) and
// (0, H-4) of a W x H button.
const QImage& buttonCornerTopLeft();     // 5 x 5
const QImage& buttonCornerTopRight();    // 5 x 5
const QImage& buttonCornerBottomRight(); // 4 x 5, its last row below the button
const QImage& buttonCornerBottomLeft();  // 4 x 4
