#pragma once

#include "elements/base_component.h"

// What check boxes and radio buttons share: a caption to the right of their glyph, to which they
// size themselves, and a ticked state passed on to the movie.
class OptionElement : public ZXFormBaseComponent {
public:
    const QString& label() const { return label_; }
    void setLabel(const QString& label);
    bool checked = false;

protected:
    // padding is what the element adds to its caption's size.
    OptionElement(ElementOwner& owner, ElementKind kind, bool resizable, QSize padding);

    QFont captionFont() const { return drawingFont(drawingPointSize); }
    // Takes the size the caption asks for; painting does it too, so the caption always fits.
    void fitToCaption();
    void styleChanged() override;
    // Sets the caption as read from a record; the font read after it refits the element.
    void readLabel(const QDomElement& node);

private:
    QString label_ = QStringLiteral("Your Text Here");
    QSize caption_;
    const QSize padding_;
};
