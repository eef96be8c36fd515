#pragma once

#include <QColor>
#include <QFont>
#include <QPoint>
#include <QSize>
#include <QString>

class QPainter;
class ZXFormBaseComponent;

// A 1-pixel horizontal or vertical line from `from` up to, but not including, `to`.
void drawSegment(QPainter& painter, QPoint from, QPoint to, const QColor& color);

// The sunken border of an input field `width` pixels wide; drop-downs draw it left of their arrow.
void paintSunkenFrame(QPainter& painter, int width, int height);

// An input field as the designer shows it: its background in a sunken border, no text.
void paintEmptyInput(QPainter& painter, const ZXFormBaseComponent& element);

// The font elements use where they do not apply their own: the surface's 8-point face.
QFont surfaceDefaultFont();

// The size a self-sizing caption takes: its text's advance and the font's line height.
QSize captionSize(const QFont& font, const QString& text);
// Draws text with its top-left corner at topLeft and no background.
void drawCaption(QPainter& painter, QPoint topLeft, const QFont& font, const QColor& color,
                 const QString& text);
