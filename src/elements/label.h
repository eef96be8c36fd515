#pragma once

#include "elements/base_component.h"

// A static text; it sizes itself to its text. Its font size is in points.
class ZXFormLabel : public ZXFormBaseComponent {
public:
    explicit ZXFormLabel(ZXFlashForm& owner);

    void Paint(QPainter& painter) override;
    QString WriteRecord() const override;
    void ReadRecord(const QDomElement& node) override;

    const QString& text() const { return text_; }
    void setText(const QString& text);

protected:
    void styleChanged() override;

private:
    QString text_ = QStringLiteral("Your Text Here");
};

// The movie's text sizes and the point sizes the designer offers.
int labelMovieSize(int pointSize);
int labelPointSize(int movieSize);
