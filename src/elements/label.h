#pragma once

#include "elements/base_component.h"

// A static text; it sizes itself to its text. Its font size is in points.
class ZXFormLabel : public ZXFormBaseComponent {
public:
    explicit ZXFormLabel(ElementOwner& owner);

    void Paint(QPainter& painter) override;
    QString WriteRecord() const override;
    void ReadRecord(const QDomElement& node) override;

    const QString& text() const { return text_; }
    void setText(const QString& text);

protected:
    void styleChanged() override;

private:
    // Takes the size the text asks for; painting does it too, so the text always fits.
    void fitToCaption();

    QString text_ = QStringLiteral("Your Text Here");
    QSize caption_;
};

// The movie's text sizes and the point sizes the designer offers.
int labelMovieSize(int pointSize);
int labelPointSize(int movieSize);
