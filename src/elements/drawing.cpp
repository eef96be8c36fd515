/*
 * Shared drawing helpers for the design surface: 1-pixel segments, the sunken field border, an
 * empty input, and caption measuring and drawing. captionSize and drawCaption use the same font
 * metrics, so a caption drawn at the offset its element was sized for fits the reported size.
 */
#include "elements/drawing.h"

#include "elements/base_component.h"
#include "elements/element_palette.h"

#include <QFontMetrics>
#include <QPainter>

void drawSegment(QPainter& painter, QPoint from, QPoint to, const QColor& color) {
    // Equal end points draw nothing.
    if (from == to)
        return;
    // step is the sign of each axis difference. For (0,0) to (0,5) it is (0,1), last is (0,4), and
    // one column of five pixels, y 0 to 4, is filled.
    const QPoint step((to.x() > from.x()) - (to.x() < from.x()),
                      (to.y() > from.y()) - (to.y() < from.y()));
    const QPoint last = to - step;
    painter.fillRect(QRect(QPoint(std::min(from.x(), last.x()), std::min(from.y(), last.y())),
                           QPoint(std::max(from.x(), last.x()), std::max(from.y(), last.y()))),
                     color);
}

void paintSunkenFrame(QPainter& p, int w, int h) {
    // For w = 100, the outer sides lie at x 0 and 99 and the inner sides at x 1 and 98.
    drawSegment(p, {0, 0}, {0, h}, palette::edgeOuterSide);
    drawSegment(p, {w - 1, 0}, {w - 1, h}, palette::edgeOuterSide);
    drawSegment(p, {1, 2}, {1, h - 1}, palette::edgeInnerSide);
    drawSegment(p, {w - 2, 1}, {w - 2, h - 1}, palette::edgeInnerSide);
    drawSegment(p, {1, h - 1}, {w - 1, h - 1}, palette::edgeOuterBottom);
    drawSegment(p, {2, h - 2}, {w - 2, h - 2}, palette::edgeInnerBottom);
    drawSegment(p, {1, 1}, {w - 2, 1}, palette::edgeInnerTop);
    drawSegment(p, {1, 0}, {w - 1, 0}, palette::edgeOuterTop);
}

void paintEmptyInput(QPainter& painter, const ZXFormBaseComponent& element) {
    painter.fillRect(QRect(0, 0, element.width(), element.height()), toQColor(element.bkColor));
    paintSunkenFrame(painter, element.width(), element.height());
    if (element.selected())
        element.PaintSelectionMark(painter);
}

QFont surfaceDefaultFont() {
    QFont font(QStringLiteral("MS Sans Serif"));
    font.setPixelSize(pixelsForPoints(8));
    return font;
}

QSize captionSize(const QFont& font, const QString& text) {
    const QFontMetrics metrics(font);
    return {metrics.horizontalAdvance(text), metrics.height()};
}

void drawCaption(QPainter& painter, QPoint topLeft, const QFont& font, const QColor& color,
                 const QString& text) {
    // save and restore keep the caller's font and pen unchanged.
    painter.save();
    painter.setFont(font);
    painter.setPen(color);
    // drawText places text by its baseline, so adding the ascent puts the top of the line at
    // topLeft.
    painter.drawText(topLeft + QPoint(0, QFontMetrics(font).ascent()), text);
    painter.restore();
}
