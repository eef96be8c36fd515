#pragma once

#include "elements/base_component.h"

// The multi-line text area, resizable from every edge and corner.
class ZXFormTextArea : public ZXFormBaseComponent {
public:
    explicit ZXFormTextArea(ElementOwner& owner);

    void Paint(QPainter& painter) override;
    QString WriteRecord() const override;
    void ReadRecord(const QDomElement& node) override;

    int maxChars = 0;
    QString initValue;
    bool wordWrap = true;
    bool password = false;
    bool required = false;
};
