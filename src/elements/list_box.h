#pragma once

#include "elements/item_element.h"

// The list box, resizable from every edge and corner; the designer shows its items.
class ZXFormList : public ItemElement {
public:
    explicit ZXFormList(ElementOwner& owner);

    void Paint(QPainter& painter) override;
    QString WriteRecord() const override;
    void ReadRecord(const QDomElement& node) override;
};
