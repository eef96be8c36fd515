/*
 * Draws a static text at its own measured size and writes and reads its "label" record. In the
 * record the font size is in the movie's units, not in points. labelMovieSize and labelPointSize
 * convert through one table. styleChanged remeasures the text whenever text or style change, and
 * fitToCaption adds 2 pixels at each side.
 */
#include "elements/label.h"

#include "core/attributes.h"
#include "core/text_helpers.h"
#include "elements/drawing.h"
#include "elements/record_text.h"

#include <QPainter>

namespace {

const QPoint kCaptionOffset(2, 0);

struct SizePair {
    int points;
    int movie;
};
// Each pair is a point size the designer offers and the movie size written for it; for example, 12
// points is written as 16.
constexpr SizePair kSizes[] = {{8, 11},  {10, 13}, {12, 16}, {14, 19}, {18, 23},
                               {24, 32}, {36, 49}, {48, 64}, {72, 96}};

} // namespace

// Sizes outside the table are written as they are, as the reader keeps unknown movie sizes.
int labelMovieSize(int pointSize) {
    for (const SizePair& size : kSizes)
        if (size.points == pointSize)
            return size.movie;
    // For example, 13 points is not in the table and is written as 13.
    return pointSize;
}

int labelPointSize(int movieSize) {
    // Movie sizes 12 and 18 are not in the table; they read as 10 and 14 points, whose own movie
    // sizes are 13 and 19.
    switch (movieSize) {
    case 12:
        return 10; // older files wrote the nearest sizes too
    case 18:
        return 14;
    }
    for (const SizePair& size : kSizes)
        if (size.movie == movieSize)
            return size.points;
    // A movie size that matches nothing is kept, so 20 reads as 20 points.
    return movieSize;
}

ZXFormLabel::ZXFormLabel(ElementOwner& owner)
    : ZXFormBaseComponent(owner, ElementKind::Label, true) {
    setName(owner.uniqueName(QStringLiteral("My Text ")));
    resize(50, 15);
    // The base constructor was given true, but the label always takes its text's size instead.
    resizable = false;
    setFontSize(10);
}

void ZXFormLabel::setText(const QString& text) {
    text_ = text;
    // The text is remeasured so the element grows or shrinks with it.
    styleChanged();
}

void ZXFormLabel::styleChanged() {
    caption_ = captionSize(drawingFont(fontSize()), text_);
    fitToCaption();
}

void ZXFormLabel::fitToCaption() {
    // For example, text with a 46-pixel advance gives a width of 50.
    resize(caption_.width() + kCaptionOffset.x() * 2, caption_.height());
}

void ZXFormLabel::Paint(QPainter& painter) {
    fitToCaption();
    paintSurfaceUnder(painter);
    drawCaption(painter, kCaptionOffset, drawingFont(fontSize()), toQColor(fontColor), text_);
    if (selected())
        PaintSelectionMark(painter);
}

QString ZXFormLabel::WriteRecord() const {
    // The record height is the element's own height, without the 4 pixels that check boxes add.
    return startRecord(QLatin1String("label"), height())
        .attr(QLatin1String("text"), EscapeXml(text_))
        .flag(fontBold(), QLatin1String(" fontbold=\"bold\""))
        .flag(fontItalic(), QLatin1String(" fontitalic=\"italic\""))
        .attr(QLatin1String("fontname"), EscapeXml(fontName()), 2)
        .color(QLatin1String("fontcolor"), fontColor, 2)
        .attr(QLatin1String("fontsize"), labelMovieSize(fontSize()), 2)
        .close(QLatin1String("></label>"));
}

void ZXFormLabel::ReadRecord(const QDomElement& node) {
    readCommonAttributes(node);
    text_ = getTextAttr(node, QStringLiteral("text"));
    if (attrEquals(node, QStringLiteral("fontbold"), QLatin1String("bold")))
        setFontItalic(false); // bold replaces the style; italic may come back just below
    readFontStyle(node);
    // A record without fontsize reads as movie size 10. That is not in the table, so it stays 10
    // points.
    setFontSize(labelPointSize(getIntAttr(node, QStringLiteral("fontsize"), 10)));
    readFontFaceAndColor(node);
}
