#pragma once

#include "elements/base_component.h"

// A radio button with its caption to the right; it sizes itself to the caption.
class ZXFormRadioButton : public ZXFormBaseComponent {
public:
    explicit ZXFormRadioButton(ZXFlashForm& owner);

    void Paint(QPainter& painter) override;
    QString WriteRecord() const override;
    void ReadRecord(const QDomElement& node) override;

    const QString& label() const { return label_; }
    void setLabel(const QString& label);
    QString groupName = QStringLiteral("Group 1");
    // Passed on to the movie; only records change it.
    QString value = QStringLiteral("radiobutton1");
    bool checked = false;

protected:
    void styleChanged() override;

private:
    QFont captionFont() const;
    // Takes the size the caption asks for; painting does it too, so the caption always fits.
    void fitToCaption();

    QString label_ = QStringLiteral("Your Text Here");
    QSize caption_;
};
