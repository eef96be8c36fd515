/*
 * Builds the multi-line text area. A new one gets a unique name and a 100 by 50 size. Paint draws
 * it as an empty input box. WriteRecord and ReadRecord carry its initial text, limits, flags,
 * background and font to and from a record. Flags are written only when on, so a flag missing from
 * a record reads as absent.
 */
#include "elements/text_area.h"

#include "core/attributes.h"
#include "core/text_helpers.h"
#include "elements/drawing.h"
#include "elements/record_text.h"

#include <QPainter>

ZXFormTextArea::ZXFormTextArea(ElementOwner& owner)
    : ZXFormBaseComponent(owner, ElementKind::TextArea, true) {
    setName(owner.uniqueName(QStringLiteral("My Text Area ")));
    resize(100, 50);
}

void ZXFormTextArea::Paint(QPainter& painter) {
    paintEmptyInput(painter, *this);
}

QString ZXFormTextArea::WriteRecord() const {
    return startRecord(QLatin1String("textarea"), height())
        .attr(QLatin1String("initvalue"), EscapeXml(initValue))
        .flag(maxChars > 0, QLatin1String(" maxchars=\"") + QString::number(maxChars) + u'"')
        .flag(password, QLatin1String(" password=\"true\""))
        .flag(focused, QLatin1String(" focused=\"true\""))
        .flag(wordWrap, QLatin1String(" wordwrap=\"true\""))
        .flag(required, QLatin1String(" required=\"true\""))
        .color(QLatin1String("bkcolor"), bkColor)
        .flag(fontBold(), QLatin1String(" fontbold=\"bold\""))
        .flag(fontItalic(), QLatin1String(" fontitalic=\"italic\""))
        .attr(QLatin1String("fontsize"), fontSize(), 2)
        .attr(QLatin1String("fontname"), EscapeXml(fontName()), 2)
        .color(QLatin1String("fontcolor"), fontColor, 2)
        .close(QLatin1String("></textarea>"));
}

void ZXFormTextArea::ReadRecord(const QDomElement& node) {
    readCommonAttributes(node);
    // Both are cleared before reading, so a record without their lines turns them off. This holds
    // even for wordWrap, which a new area starts with on.
    password = false;
    wordWrap = false;
    initValue = getTextAttr(node, QStringLiteral("initvalue"));
    maxChars = getIntAttr(node, QStringLiteral("maxchars"), 0);
    if (attrEquals(node, QStringLiteral("password"), QLatin1String("true")))
        password = true;
    // required is only ever set here, never cleared, so it keeps its earlier value when the record
    // lacks the line.
    if (attrEquals(node, QStringLiteral("required"), QLatin1String("true")))
        required = true;
    if (attrEquals(node, QStringLiteral("wordwrap"), QLatin1String("true")))
        wordWrap = true;
    readColorAttr(node, QStringLiteral("bkcolor"), bkColor);
    readFontStyle(node);
    // Without a fontsize line the size becomes 16.
    setFontSize(getIntAttr(node, QStringLiteral("fontsize"), 16));
    readFontFaceAndColor(node);
}
