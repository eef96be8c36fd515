#pragma once

#include <QtGlobal>

class QImage;
class QString;
class ZXFormBaseComponent;
enum class ElementKind;

// All an element asks of the form that owns it. The form implements it; elements know nothing
// else of the document.
class ElementOwner {
public:
    // prefix followed by the lowest number that no element carries as its name.
    virtual QString uniqueName(const QString& prefix) const = 0;
    // Called by an element whose name changed, so the names stay indexed.
    virtual void noteRename(const ZXFormBaseComponent& element, const QString& oldName) = 0;
    // The newest element of the kind, whose style a new one takes; null when there is none.
    virtual const ZXFormBaseComponent* lastElementOfKind(ElementKind kind) const = 0;

    virtual void selectElement(ZXFormBaseComponent& element) = 0;
    // Fills the inspector again from the current element.
    virtual void showPropertyPanel() = 0;
    // A drag ended: the form is modified and the status bar shows where the element lies.
    virtual void noteMoved(const ZXFormBaseComponent& element) = 0;
    // One undo entry that puts back what the records describe (moveRecord, resizeRecord).
    virtual void recordUndo(const QString& records) = 0;

    // The form's surface, which elements paint under themselves so that they look transparent.
    virtual const QImage& surfacePicture() const = 0;
    // The folder, ending with a separator, where the pictures that records name are read from.
    virtual const QString& recordFolder() const = 0;

protected:
    ~ElementOwner() = default;

    // The owner's own marks on its elements: whether one is selected, and its place in the list.
    static void markSelected(ZXFormBaseComponent& element, bool selected);
    static quint64 listOrder(const ZXFormBaseComponent& element);
    static void setListOrder(ZXFormBaseComponent& element, quint64 order);
};
