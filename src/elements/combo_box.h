#pragma once

#include "elements/item_element.h"

// The drop-down. As an e-mail contact box its items are "label:address" pairs whose addresses
// are masked in the published file. Only its left and right edges resize it.
class ZXFormComboBox : public ItemElement {
public:
    explicit ZXFormComboBox(ElementOwner& owner);

    void Paint(QPainter& painter) override;
    QString WriteRecord() const override;
    void ReadRecord(const QDomElement& node) override;
    HitZone HitTest(QPoint point) override;

    bool isEmail = false;
};
