/*
 * Draws the check box on the design surface and writes and reads its "checkbox" record. Its size
 * always comes from its caption. OptionElement measures the caption and adds the 16-pixel offset
 * to its width, and both the constructor and Paint refit the box to it.
 */
#include "elements/check_box.h"

#include "core/attributes.h"
#include "core/text_helpers.h"
#include "elements/drawing.h"
#include "elements/element_palette.h"
#include "elements/record_text.h"

#include <QPainter>

namespace {
// The caption starts 16 pixels from the left, 4 past the 12-pixel glyph. The same x is the width
// padding handed to OptionElement, so the element is caption width plus 16.
const QPoint kCaptionOffset(16, 0);
}

ZXFormCheckBox::ZXFormCheckBox(ElementOwner& owner)
    : OptionElement(owner, ElementKind::CheckBox, true, QSize(kCaptionOffset.x(), 0)) {
    setName(owner.uniqueName(QStringLiteral("My Check Box ")));
    // This 12 x 12 size is replaced straight away by styleChanged, which fits the element to its
    // caption.
    resize(12, 12);
    resizable = false;
    styleChanged();
}

void ZXFormCheckBox::Paint(QPainter& painter) {
    fitToCaption();
    painter.fillRect(QRect(0, 0, width(), height()), Qt::white);
    paintSurfaceUnder(painter);
    // y0 centres the 12-pixel glyph vertically; a caption 16 pixels high gives y0 = 2.
    const int y0 = height() / 2 - 6;
    // drawSegment stops one pixel short of its end point, so the four sides meet at the corners
    // without overlapping. The right and bottom sides use the outer-top grey; the left and top
    // sides use the outer-bottom grey.
    drawSegment(painter, {12, y0}, {12, y0 + 12}, palette::edgeOuterTop);
    drawSegment(painter, {12, y0 + 12}, {0, y0 + 12}, palette::edgeOuterTop);
    drawSegment(painter, {0, y0 + 12}, {0, y0}, palette::edgeOuterBottom);
    drawSegment(painter, {0, y0}, {12, y0}, palette::edgeOuterBottom);
    painter.fillRect(QRect(2, y0 + 2, 9, 9), palette::edgeInnerBottom);
    drawCaption(painter, kCaptionOffset, captionFont(), toQColor(fontColor), label());
    if (selected())
        PaintSelectionMark(painter);
}

QString ZXFormCheckBox::WriteRecord() const {
    return startRecord(QLatin1String("checkbox"), height() + 4)
        .flag(focused, QLatin1String(" focused=\"true\""))
        .attr(QLatin1String("label"), EscapeXml(label()))
        .flag(true, QLatin1String(" labelPos=\"right\""))
        .flag(true, QLatin1String(" value=\"checked\""))
        .flag(fontBold(), QLatin1String(" fontbold=\"bold\""))
        .flag(fontItalic(), QLatin1String(" fontitalic=\"italic\""))
        .flag(checked, QLatin1String(" checked=\"true\""))
        .attr(QLatin1String("fontsize"), fontSize(), 2)
        .attr(QLatin1String("fontname"), EscapeXml(fontName()), 2)
        .color(QLatin1String("fontcolor"), fontColor, 2)
        .close(QLatin1String("></checkbox>"));
}

void ZXFormCheckBox::ReadRecord(const QDomElement& node) {
    readCommonAttributes(node);
    // checked is overwritten by the comparison, not only turned on.
    checked = attrEquals(node, QStringLiteral("checked"), QLatin1String("true"));
    resizable = false;
    readLabel(node);
    readFontStyle(node);
    // With no fontsize the box takes 16, one of the movie sizes that captionPointSize draws at 13
    // points.
    setFontSize(getIntAttr(node, QStringLiteral("fontsize"), 16));
    readFontFaceAndColor(node);
}
