/*
 * Keeps the caption shared by check boxes and radio buttons and sizes the element to it plus each
 * kind's padding. styleChanged picks the point size drawn for the movie size, then remeasures the
 * caption in that font and refits.
 */
#include "elements/option_element.h"

#include "core/attributes.h"
#include "elements/drawing.h"

namespace {

// The movie's three sizes drawn in points; any other size keeps the one drawn before.
int captionPointSize(int movieSize, int previous) {
    switch (movieSize) {
    case 12:
        return 9;
    case 16:
        return 13;
    case 18:
        return 14;
    default:
        return previous;
    }
}

} // namespace

OptionElement::OptionElement(ElementOwner& owner, ElementKind kind, bool resizable, QSize padding)
    : ZXFormBaseComponent(owner, kind, resizable), padding_(padding) {}

void OptionElement::setLabel(const QString& label) {
    label_ = label;
    styleChanged();
}

void OptionElement::readLabel(const QDomElement& node) {
    label_ = getTextAttr(node, QStringLiteral("label"));
}

void OptionElement::styleChanged() {
    // For example, font size 16 draws at 13 points, while a size such as 20 keeps the drawing size
    // chosen before.
    drawingPointSize = captionPointSize(fontSize(), drawingPointSize);
    caption_ = captionSize(captionFont(), label_);
    fitToCaption();
}

void OptionElement::fitToCaption() {
    resize(caption_.width() + padding_.width(), caption_.height() + padding_.height());
}
