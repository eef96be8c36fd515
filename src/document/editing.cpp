/*
 * Removes, aligns and nudges elements, and each change pushes one undo entry made of concatenated
 * records. selected_ is keyed by list order, so walking it visits elements in the order they were
 * added or last reordered. Removal keeps selected_, byHandle_, the name counts and the current
 * element consistent with elements_.
 */
#include "document/document_host.h"
#include "document/flash_form.h"
#include "elements/undo_records.h"

std::vector<ZXFormBaseComponent*> ZXFlashForm::selectedElements() const {
    std::vector<ZXFormBaseComponent*> selected;
    selected.reserve(selected_.size());
    for (const auto& [order, element] : selected_)
        selected.push_back(element);
    return selected;
}

template <class Predicate> void ZXFlashForm::removeElements(Predicate remove) {
    // In one erase_if pass, each removed element is dropped from every index before its unique_ptr
    // is destroyed.
    std::erase_if(elements_, [&](const std::unique_ptr<ZXFormBaseComponent>& element) {
        if (!remove(*element))
            return false;
        selected_.erase(listOrder(*element));
        byHandle_.remove(element->handle());
        unindexName(element->name());
        if (currentElement_ == element.get())
            currentElement_ = nullptr;
        return true;
    });
    clearCoordinates();
    hidePanels();
}

void ZXFlashForm::deleteSelected() {
    QString records;
    // Records are collected in reverse list order, so the latest-added element comes first.
    for (auto it = selected_.rbegin(); it != selected_.rend(); ++it)
        records += it->second->heldRecord();
    undoHistory.push(records);
    removeElements([](const ZXFormBaseComponent& element) { return element.selected(); });
}

void ZXFlashForm::deleteElement(ZXFormBaseComponent& element) {
    undoHistory.push(element.heldRecord());
    // The address is captured first, because the element itself is destroyed inside erase_if.
    const ZXFormBaseComponent* doomed = &element;
    removeElements([doomed](const ZXFormBaseComponent& e) { return &e == doomed; });
    currentElement_ = nullptr;
}

// Moves every selected element to one extreme, recording where each was.
template <class Extreme, class Move>
void ZXFlashForm::align(int start, Extreme extreme, Move move) {
    // Nothing happens without a current element, even if other elements are selected.
    if (!currentElement_)
        return;
    const std::vector<ZXFormBaseComponent*> selected = selectedElements();
    // start lies beyond any expected coordinate. With lefts 30 and 50, alignLeft folds
    // min(1000000, 30, 50) to 30 and moves both elements to left 30.
    int value = start;
    for (const ZXFormBaseComponent* element : selected)
        value = extreme(value, *element);
    QString records;
    for (ZXFormBaseComponent* element : selected) {
        // Each old position is recorded before the move, so undo can put it back.
        records += moveRecord(element->handle(), element->left(), element->top());
        move(*element, value);
    }
    if (!records.isEmpty())
        undoHistory.push(records);
}

void ZXFlashForm::alignLeft() {
    align(
        1000000, [](int v, const ZXFormBaseComponent& e) { return std::min(v, e.left()); },
        [](ZXFormBaseComponent& e, int v) { e.moveTo(v, e.top()); });
}

void ZXFlashForm::alignRight() {
    align(
        -1000000,
        [](int v, const ZXFormBaseComponent& e) { return std::max(v, e.left() + e.width()); },
        [](ZXFormBaseComponent& e, int v) { e.moveTo(v - e.width(), e.top()); });
}

void ZXFlashForm::alignTop() {
    align(
        1000000, [](int v, const ZXFormBaseComponent& e) { return std::min(v, e.top()); },
        [](ZXFormBaseComponent& e, int v) { e.moveTo(e.left(), v); });
}

void ZXFlashForm::alignBottom() {
    align(
        -1000000,
        [](int v, const ZXFormBaseComponent& e) { return std::max(v, e.top() + e.height()); },
        [](ZXFormBaseComponent& e, int v) { e.moveTo(e.left(), v - e.height()); });
}

void ZXFlashForm::nudgeSelected(int dx, int dy) {
    QString records;
    for (auto it = selected_.rbegin(); it != selected_.rend(); ++it) {
        ZXFormBaseComponent& element = *it->second;
        records += moveRecord(element.handle(), element.left(), element.top());
        element.moveTo(element.left() + dx, element.top() + dy);
        // The status bar ends on the coordinates of the last element visited, which is the
        // earliest in list order.
        showCoordinates(element.left(), element.top());
    }
    if (!records.isEmpty())
        undoHistory.push(records);
}
