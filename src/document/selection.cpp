#include "document/document_host.h"
#include "document/flash_form.h"

void ZXFlashForm::selectElement(ZXFormBaseComponent& element) {
    if (!extendingSelection_ && !host_.ctrlHeld())
        deselectAll();
    element.selected_ = true;
    selected_.emplace(element.listOrder_, &element);
    updateCurrentElement();
    setModified(true);
    host_.showCoordinates(element.left(), element.top());
}

void ZXFlashForm::deselectAll() {
    for (const auto& [order, element] : selected_)
        element->selected_ = false;
    selected_.clear();
    host_.clearCoordinates();
    host_.hidePropertyPanels();
}

void ZXFlashForm::updateCurrentElement() {
    currentElement_ = selected_.empty() ? nullptr : selected_.rbegin()->second;
    showPropertyPanel();
}

void ZXFlashForm::showPropertyPanel() {
    if (currentElement_ && currentElement_->kind() != ElementKind::Image)
        host_.showPropertyPanel(*currentElement_);
}

void ZXFlashForm::selectInBand(QPoint corner1, QPoint corner2) {
    const QRect band(QPoint(std::min(corner1.x(), corner2.x()), std::min(corner1.y(), corner2.y())),
                     QPoint(std::max(corner1.x(), corner2.x()) - 1,
                            std::max(corner1.y(), corner2.y()) - 1));
    extendingSelection_ = true;
    for (const auto& element : elements_)
        if (band.intersects(element->bounds()))
            element->Select();
    extendingSelection_ = false;
}
