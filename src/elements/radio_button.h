#pragma once

#include "elements/option_element.h"

// A radio button with its caption to the right; it sizes itself to the caption.
class ZXFormRadioButton : public OptionElement {
public:
    explicit ZXFormRadioButton(ElementOwner& owner);

    void Paint(QPainter& painter) override;
    QString WriteRecord() const override;
    void ReadRecord(const QDomElement& node) override;

    QString groupName = QStringLiteral("Group 1");
    // Passed on to the movie; only records change it.
    QString value = QStringLiteral("radiobutton1");
};
