#pragma once

#include <QColor>

// The fixed greys of sunken borders and plain button faces.
namespace palette {
inline const QColor edgeOuterSide(153, 153, 145);
inline const QColor edgeInnerSide(221, 221, 213);
inline const QColor edgeOuterBottom(221, 221, 213);
inline const QColor edgeInnerBottom(238, 238, 238);
inline const QColor edgeInnerTop(204, 204, 196);
inline const QColor edgeOuterTop(119, 119, 111);
inline const QColor buttonFace(248, 248, 248);
} // namespace palette
