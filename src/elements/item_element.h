#pragma once

#include "elements/base_component.h"

#include <QStringList>

// What the drop-down and the list share: an ordered list of item texts.
class ItemElement : public ZXFormBaseComponent {
public:
    const QStringList& items() const { return items_; }
    void AddItem(const QString& text);
    // The item editors replace the items as a whole.
    void clearItems() { items_.clear(); }
    // Widens the element to its widest item when that is wider than 100 pixels; never shrinks it.
    void FitWidthToItems();
    // The common attributes and the two colours; the kinds read their items after their own.
    void ReadRecord(const QDomElement& node) override;

protected:
    ItemElement(ElementOwner& owner, ElementKind kind, bool resizable, const QString& firstItem);

    // name, x, y, bkcolor and fontcolor, the start of both records.
    RecordText startItemsRecord(QLatin1String tag) const;
    // w and h, closing the start tag, then one line per item.
    void finishItemsRecord(RecordText& record, bool maskAddresses) const;
    // The "item" children of a record.
    void readItems(const QDomElement& node, bool unmaskAddresses);

private:
    QStringList items_;
};
