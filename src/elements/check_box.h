#pragma once

#include "elements/base_component.h"

// A check box with its caption to the right; it sizes itself to the caption.
class ZXFormCheckBox : public ZXFormBaseComponent {
public:
    explicit ZXFormCheckBox(ZXFlashForm& owner);

    void Paint(QPainter& painter) override;
    QString WriteRecord() const override;
    void ReadRecord(const QDomElement& node) override;

    const QString& label() const { return label_; }
    void setLabel(const QString& label);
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

// The point size check boxes and radio buttons draw their caption with for a movie font size;
// any other size keeps the one drawn before.
int optionCaptionPointSize(int movieSize, int previous);
