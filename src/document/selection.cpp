/*
 * Keeps the form's selection, an ordered map from list order to element, whose last entry becomes
 * the current element that shows its property panel. Band selection wraps every hit in one
 * NoticeBatch and raises extendingSelection_, so hits add to the selection instead of replacing it
 * and the host hears only the final coordinates and panel.
 */
#include "document/document_host.h"
#include "document/flash_form.h"

void ZXFlashForm::selectElement(ZXFormBaseComponent& element) {
    if (!extendingSelection_ && !ctrlHeld())
        deselectAll();
    markSelected(element, true);
    // Keyed by list order, so the current element is the selected one latest in the list, not the
    // one clicked last; selecting an element twice keeps one entry.
    selected_.emplace(listOrder(element), &element);
    updateCurrentElement();
    setModified(true);
    showCoordinates(element.left(), element.top());
}

void ZXFlashForm::deselectAll() {
    for (const auto& [order, element] : selected_)
        markSelected(*element, false);
    selected_.clear();
    clearCoordinates();
    hidePanels();
}

void ZXFlashForm::updateCurrentElement() {
    currentElement_ = selected_.empty() ? nullptr : selected_.rbegin()->second;
    showPropertyPanel();
}

void ZXFlashForm::showPropertyPanel() {
    if (currentElement_ && currentElement_->kind() != ElementKind::Image)
        showPanelOf(*currentElement_);
}

namespace {

// Whether two spans, each including its start and excluding its end, share a pixel.
bool spansOverlap(int start1, int end1, int start2, int end2) {
    return std::max(start1, start2) < std::min(end1, end2);
}

} // namespace

void ZXFlashForm::selectInBand(QPoint corner1, QPoint corner2) {
    const int left = std::min(corner1.x(), corner2.x()), right = std::max(corner1.x(), corner2.x());
    const int top = std::min(corner1.y(), corner2.y()), bottom = std::max(corner1.y(), corner2.y());
    const NoticeBatch batch(*this);
    extendingSelection_ = true;
    for (const auto& element : elements_)
        if (spansOverlap(left, right, element->left(), element->left() + element->width()) &&
            spansOverlap(top, bottom, element->top(), element->top() + element->height()))
            element->Select();
    extendingSelection_ = false;
}
