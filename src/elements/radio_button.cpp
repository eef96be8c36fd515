/*
 * Builds the radio button that sits in a form. A new one gets a unique name and a 13 by 13 glyph
 * size. Paint first fits the button to its caption, then draws the surface, glyph, caption and
 * selection mark. WriteRecord and ReadRecord carry its label, group, value, checked state and font
 * to and from a record.
 */
#include "elements/radio_button.h"

#include "core/attributes.h"
#include "core/text_helpers.h"
#include "elements/drawing.h"
#include "elements/element_art.h"
#include "elements/record_text.h"

#include <QPainter>

namespace {

// The caption's corner relative to the element: 14 pixels right, clearing the 13-pixel glyph, and
// 2 pixels down.
const QPoint kCaptionOffset(14, 2);

// The glyph sits lower for larger captions; sizes the movie does not know get none.
int glyphTop(int movieSize) {
    // For example, font size 16 puts the glyph 6 pixels down. Size 14 falls to the default, and
    // the -1 makes Paint skip the glyph.
    switch (movieSize) {
    case 12:
        return 3;
    case 16:
        return 6;
    case 18:
        return 9;
    default:
        return -1;
    }
}

} // namespace

ZXFormRadioButton::ZXFormRadioButton(ElementOwner& owner)
    : OptionElement(owner, ElementKind::RadioButton, false, QSize(16, 4)) {
    setName(owner.uniqueName(QStringLiteral("My Radio Button ")));
    // Only the glyph's size to start with; fitToCaption in Paint adjusts it once there is a
    // caption to measure.
    resize(13, 13);
    styleChanged();
}

void ZXFormRadioButton::Paint(QPainter& painter) {
    // Fitting comes first so that the surface, caption and selection mark below all use the size
    // for the current caption.
    fitToCaption();
    paintSurfaceUnder(painter);
    // The init-statement keeps top local to the test; a negative value means no glyph is drawn,
    // though the caption still is.
    if (const int top = glyphTop(fontSize()); top >= 0)
        painter.drawImage(QPoint(0, top), radioPicture());
    drawCaption(painter, kCaptionOffset, captionFont(), toQColor(fontColor), label());
    if (selected())
        PaintSelectionMark(painter);
}

// labelPos is written as right in every record, since the caption is only drawn there. The three
// font lines take a two-space indent.
QString ZXFormRadioButton::WriteRecord() const {
    return startRecord(QLatin1String("radiobutton"), height())
        .flag(focused, QLatin1String(" focused=\"true\""))
        .attr(QLatin1String("label"), EscapeXml(label()))
        .flag(fontBold(), QLatin1String(" fontbold=\"bold\""))
        .flag(fontItalic(), QLatin1String(" fontitalic=\"italic\""))
        .flag(true, QLatin1String(" labelPos=\"right\""))
        .flag(!groupName.isEmpty(), QLatin1String(" groupname=\"") + EscapeXml(groupName) + u'"')
        .attr(QLatin1String("value"), EscapeXml(value))
        .flag(checked, QLatin1String(" checked=\"true\""))
        .attr(QLatin1String("fontsize"), fontSize(), 2)
        .attr(QLatin1String("fontname"), EscapeXml(fontName()), 2)
        .color(QLatin1String("fontcolor"), fontColor, 2)
        .close(QLatin1String("></radiobutton>"));
}

void ZXFormRadioButton::ReadRecord(const QDomElement& node) {
    readCommonAttributes(node);
    resize(13, 13); // the record's size does not count: the caption decides
    // Cleared before reading, so a record without checked="true" leaves the button unchecked even
    // if it was checked before the read.
    checked = false;
    readLabel(node);
    value = getTextAttr(node, QStringLiteral("value"));
    groupName = getTextAttr(node, QStringLiteral("groupname"));
    if (attrEquals(node, QStringLiteral("checked"), QLatin1String("true")))
        checked = true;
    readFontStyle(node);
    // A record without fontsize gets 16, one of the sizes glyphTop places.
    setFontSize(getIntAttr(node, QStringLiteral("fontsize"), 16));
    readFontFaceAndColor(node);
}
