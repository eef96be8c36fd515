/*
 * Holds the item list shared by drop-downs and lists, and the parts of their records that match. A
 * kind's WriteRecord calls startItemsRecord, adds its own attributes, then calls finishItemsRecord
 * and closes the tag. Its ReadRecord calls ItemElement::ReadRecord and then readItems.
 */
#include "elements/item_element.h"

#include "core/attributes.h"
#include "core/text_helpers.h"
#include "elements/drawing.h"
#include "elements/record_text.h"

#include <QFontMetrics>

ItemElement::ItemElement(ElementOwner& owner, ElementKind kind, bool resizable,
                         const QString& firstItem)
    : ZXFormBaseComponent(owner, kind, resizable), items_{firstItem} {}

void ItemElement::AddItem(const QString& text) {
    items_.append(text);
    // The inspector is refilled only when this element is the selected one, so it shows the added
    // item.
    if (selected())
        owner().showPropertyPanel();
}

void ItemElement::FitWidthToItems() {
    // Items are measured in the surface's default font, not in the element's own font.
    const QFontMetrics metrics(surfaceDefaultFont());
    int widest = 0;
    for (const QString& item : items_)
        widest = std::max(widest, metrics.horizontalAdvance(item));
    if (widest > 100)
        resize(widest, height());
}

RecordText ItemElement::startItemsRecord(QLatin1String tag) const {
    RecordText record(tag);
    // Markup characters are stripped from the name before escaping, so the written name can differ
    // from name().
    record.attr(QLatin1String("name"), EscapeXml(StripMarkupChars(name())))
        .attr(QLatin1String("x"), left())
        .attr(QLatin1String("y"), top())
        .color(QLatin1String("bkcolor"), bkColor)
        .color(QLatin1String("fontcolor"), fontColor);
    return record;
}

void ItemElement::finishItemsRecord(RecordText& record, bool maskAddresses) const {
    record.attr(QLatin1String("w"), width())
        .raw(QLatin1String(" h=\"") + QString::number(height()) + QLatin1String("\">\r\n"));
    for (const QString& item : items_)
        record.raw(QLatin1String("  <item name=\"") +
                   EscapeXml(maskAddresses ? MaskEmail(item) : item) +
                   QLatin1String("\"></item>\r\n"));
}

void ItemElement::ReadRecord(const QDomElement& node) {
    readCommonAttributes(node);
    readColorAttr(node, QStringLiteral("bkcolor"), bkColor);
    readColorAttr(node, QStringLiteral("fontcolor"), fontColor);
}

void ItemElement::readItems(const QDomElement& node, bool unmaskAddresses) {
    // All current items, the placeholder included, are dropped first, so a record with no item
    // children leaves the list empty.
    items_.clear();
    for (QDomNode child = node.firstChild(); !child.isNull(); child = child.nextSibling()) {
        // The tag name is matched case-insensitively; text nodes and other elements are skipped.
        if (!child.isElement() || child.nodeName().toLower() != QLatin1String("item"))
            continue;
        const QString text = getTextAttr(child.toElement(), QStringLiteral("name"));
        // Each item goes through AddItem, so the inspector refreshes once per item while this
        // element is selected.
        AddItem(unmaskAddresses ? UnmaskEmail(text) : text);
    }
}
