#pragma once

#include "elements/option_element.h"

// A check box with its caption to the right; it sizes itself to the caption.
class ZXFormCheckBox : public OptionElement {
public:
    explicit ZXFormCheckBox(ElementOwner& owner);

    void Paint(QPainter& painter) override;
    QString WriteRecord() const override;
    void ReadRecord(const QDomElement& node) override;
};
