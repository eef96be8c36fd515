#pragma once

#include "elements/base_component.h"

// The single-line text input. Only its left and right edges resize it.
class ZXFormTextField : public ZXFormBaseComponent {
public:
    explicit ZXFormTextField(ElementOwner& owner);

    void Paint(QPainter& painter) override;
    QString WriteRecord() const override;
    void ReadRecord(const QDomElement& node) override;
    HitZone HitTest(QPoint point) override;

    int maxChars = 0;
    QString initValue;
    bool password = false;
    bool required = false;
    // This field takes the visitor's own e-mail address.
    bool emailBox = false;
};

// The test of the kinds that resize only sideways.
HitZone horizontalHitTest(ZXFormBaseComponent& element, QPoint point);
