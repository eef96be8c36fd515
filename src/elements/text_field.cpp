/*
 * Builds the single-line text input: its creation, painting, record pair and hit test.
 * horizontalHitTest is shared by the kinds that resize only sideways. It claims a 4-pixel strip at
 * each side as that edge and hands every other point to the base test.
 */
#include "elements/text_field.h"

#include "core/attributes.h"
#include "core/text_helpers.h"
#include "elements/drawing.h"
#include "elements/record_text.h"

#include <QPainter>

ZXFormTextField::ZXFormTextField(ElementOwner& owner)
    : ZXFormBaseComponent(owner, ElementKind::TextInput, true) {
    setName(owner.uniqueName(QStringLiteral("My Input Box ")));
    resizable = false;
    resize(175, 22);
}

HitZone horizontalHitTest(ZXFormBaseComponent& element, QPoint point) {
    // With the default width of 175, x from 0 to 4 is Left and x from 171 on is Right. Anything
    // between goes to the base test.
    if (point.x() <= 4)
        return HitZone::Left;
    if (point.x() >= element.width() - 4)
        return HitZone::Right;
    // The qualified call reaches the base version directly, so an override that calls this
    // function does not end up calling itself.
    return element.ZXFormBaseComponent::HitTest(point);
}

HitZone ZXFormTextField::HitTest(QPoint point) {
    return horizontalHitTest(*this, point);
}

void ZXFormTextField::Paint(QPainter& painter) {
    paintEmptyInput(painter, *this);
}

QString ZXFormTextField::WriteRecord() const {
    // No fontsize line is written for this kind, and ReadRecord reads none. The closing tag goes
    // on a line of its own.
    return startRecord(QLatin1String("textinput"), height())
        .attr(QLatin1String("initvalue"), EscapeXml(initValue))
        .flag(maxChars > 0, QLatin1String(" maxchars=\"") + QString::number(maxChars) + u'"')
        .flag(password, QLatin1String(" password=\"true\""))
        .flag(focused, QLatin1String(" focused=\"true\""))
        .color(QLatin1String("bkcolor"), bkColor)
        .flag(fontBold(), QLatin1String(" fontbold=\"bold\""))
        .flag(fontItalic(), QLatin1String(" fontitalic=\"italic\""))
        .attr(QLatin1String("fontname"), EscapeXml(fontName()), 2)
        .color(QLatin1String("fontcolor"), fontColor, 2)
        .flag(required, QLatin1String(" required=\"true\""))
        .flag(emailBox, QLatin1String(" emailbox=\"true\""))
        .close(QLatin1String(">\r\n</textinput>"));
}

void ZXFormTextField::ReadRecord(const QDomElement& node) {
    readCommonAttributes(node, 22);
    initValue = getTextAttr(node, QStringLiteral("initvalue"));
    maxChars = getIntAttr(node, QStringLiteral("maxchars"), 0);
    readColorAttr(node, QStringLiteral("bkcolor"), bkColor);
    // password and emailBox take the comparison result outright, so a missing line sets them
    // false. required is only ever set to true.
    password = attrEquals(node, QStringLiteral("password"), QLatin1String("true"));
    if (attrEquals(node, QStringLiteral("required"), QLatin1String("true")))
        required = true;
    readFontStyle(node);
    readFontFaceAndColor(node);
    emailBox = attrEquals(node, QStringLiteral("emailbox"), QLatin1String("true"));
}
