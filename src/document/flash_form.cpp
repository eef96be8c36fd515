/*
 * Keeps the form's element store. It creates elements by kind, places new ones at a free cascade
 * spot, keeps handle and name indexes, reorders elements, answers queries about buttons and the
 * email box, and picks unique default names. Each added element gets a rising list order, is
 * registered in byHandle_ and nameCounts_, and is selected. nameCounts_ counts duplicates, so a
 * name stays taken until its last holder is removed. freeNameHints_ remembers, for each prefix,
 * where the search for a free number starts, and unindexName lowers that hint when a number is
 * freed.
 */
#include "document/flash_form.h"

#include "core/file_helpers.h"
#include "document/document_host.h"
#include "document/updating_controls.h"
#include "elements/bk_image.h"
#include "elements/button.h"
#include "elements/check_box.h"
#include "elements/combo_box.h"
#include "elements/label.h"
#include "elements/list_box.h"
#include "elements/radio_button.h"
#include "elements/text_area.h"
#include "elements/text_field.h"
#include "platform/prompts.h"

#include <QSet>
#include <unordered_map>

namespace {

std::unique_ptr<ZXFormBaseComponent> makeElement(ElementKind kind, ZXFlashForm& form) {
    switch (kind) {
    case ElementKind::TextInput:
        return std::make_unique<ZXFormTextField>(form);
    case ElementKind::TextArea:
        return std::make_unique<ZXFormTextArea>(form);
    case ElementKind::CheckBox:
        return std::make_unique<ZXFormCheckBox>(form);
    case ElementKind::RadioButton:
        return std::make_unique<ZXFormRadioButton>(form);
    case ElementKind::Label:
        return std::make_unique<ZXFormLabel>(form);
    case ElementKind::DropDown:
        return std::make_unique<ZXFormComboBox>(form);
    case ElementKind::List:
        return std::make_unique<ZXFormList>(form);
    case ElementKind::Button:
        return std::make_unique<ZXFormButton>(form);
    case ElementKind::Image:
        return std::make_unique<ZXFormBkImage>(form);
    }
    Q_UNREACHABLE();
}

// The number that follows prefix in name, when name is prefix and a plain decimal number.
int numberAfterPrefix(const QString& name, const QString& prefix) {
    // Leading zeros and any trailing characters fail the round trip. With prefix Label, the name
    // Label12 gives 12, while Label012, Label and Label+5 give 0.
    if (!name.startsWith(prefix) || name.size() == prefix.size() || name.at(prefix.size()) == u'0')
        return 0;
    bool ok = false;
    const int number = QStringView(name).mid(prefix.size()).toInt(&ok);
    return ok && QString::number(number).size() == name.size() - prefix.size() ? number : 0;
}

} // namespace

ZXFlashForm::ZXFlashForm(DocumentHost& host, FormSettings settings)
    : settings(std::move(settings)), host_(host) {
    // The window shows the new form's settings and panel as soon as the form is constructed.
    pushSettingsToMainWindow();
    showPropertyPanel();
}

ZXFlashForm::~ZXFlashForm() = default;

void ZXFlashForm::deriveOutputNames() {
    // Names are cut at the first dot, so my.form.xml gives my.html, my.php and my.swf.
    // settings.url is overwritten as well.
    const QString base = StemBeforeFirstDot(fileName);
    htmlName = (base + QStringLiteral(".html")).toLower();
    settings.url = (base + QStringLiteral(".php")).toLower();
    movieName = (base + QStringLiteral(".swf")).toLower();
}

const ZXFormBaseComponent* ZXFlashForm::lastElementOfKind(ElementKind kind) const {
    // The scan runs from the back, so the most recently appended element of that kind wins.
    for (auto it = elements_.rbegin(); it != elements_.rend(); ++it)
        if ((*it)->kind() == kind)
            return it->get();
    return nullptr;
}

QPoint ZXFlashForm::cascadePosition() const {
    QSet<int> lefts, tops;
    for (const auto& element : elements_) {
        lefts.insert(element->left());
        tops.insert(element->top());
    }
    QPoint position(0, 0);
    // The position steps diagonally until neither coordinate is in use. With elements at (0,0) and
    // (10,50), (0,0) and (10,24) fail on x, and (20,48) is returned.
    while (lefts.contains(position.x()) || tops.contains(position.y()))
        position += QPoint(10, 24);
    return position;
}

ZXFormBaseComponent& ZXFlashForm::addElement(ElementKind kind, Placement placement) {
    std::unique_ptr<ZXFormBaseComponent> element = makeElement(kind, *this);
    if (placement == Placement::Cascade) {
        const QPoint position = cascadePosition();
        element->moveTo(position.x(), position.y());
    }
    // List orders start at 1 and are never reused. Until this line an element's order is 0, which
    // noteRename treats as not yet on the form, so a name set during construction is indexed only
    // once, here.
    setListOrder(*element, nextListOrder_++);
    byHandle_.insert(element->handle(), element.get());
    indexName(element->name());
    ZXFormBaseComponent& added = *elements_.emplace_back(std::move(element));
    added.Select();
    return added;
}

ZXFormTextField& ZXFlashForm::addTextInput() {
    return static_cast<ZXFormTextField&>(addElement(ElementKind::TextInput));
}
ZXFormTextArea& ZXFlashForm::addTextArea() {
    return static_cast<ZXFormTextArea&>(addElement(ElementKind::TextArea));
}
ZXFormCheckBox& ZXFlashForm::addCheckBox() {
    return static_cast<ZXFormCheckBox&>(addElement(ElementKind::CheckBox));
}
ZXFormRadioButton& ZXFlashForm::addRadioButton() {
    return static_cast<ZXFormRadioButton&>(addElement(ElementKind::RadioButton));
}
ZXFormLabel& ZXFlashForm::addLabel() {
    return static_cast<ZXFormLabel&>(addElement(ElementKind::Label));
}
ZXFormComboBox& ZXFlashForm::addDropDown() {
    return static_cast<ZXFormComboBox&>(addElement(ElementKind::DropDown));
}
ZXFormList& ZXFlashForm::addList() {
    return static_cast<ZXFormList&>(addElement(ElementKind::List));
}
ZXFormButton& ZXFlashForm::addButton() {
    return static_cast<ZXFormButton&>(addElement(ElementKind::Button));
}
ZXFormBkImage& ZXFlashForm::addImage() {
    return static_cast<ZXFormBkImage&>(addElement(ElementKind::Image));
}

ZXFormBaseComponent& ZXFlashForm::addFromRecord(ElementKind kind, const QDomElement& record) {
    ZXFormBaseComponent& element = addElement(kind, Placement::FromRecord);
    // The record is read after the element is added, so a name from the record goes through
    // noteRename and the indexes stay right.
    element.ReadRecord(record);
    return element;
}

ZXFormBaseComponent& ZXFlashForm::addFromHeldRecord(ElementKind kind, const QDomElement& record) {
    ZXFormBaseComponent& element = addElement(kind, Placement::FromRecord);
    element.readHeldRecord(record);
    return element;
}

void ZXFlashForm::setElementOrder(const std::vector<ZXFormBaseComponent*>& order) {
    Q_ASSERT(order.size() == elements_.size());
    // Ownership moves into a map keyed by address and is handed back in the new order. at() throws
    // if the order names an element that is not on the form.
    std::unordered_map<const ZXFormBaseComponent*, std::unique_ptr<ZXFormBaseComponent>> owned;
    for (auto& element : elements_)
        owned.emplace(element.get(), std::move(element));
    elements_.clear();
    selected_.clear();
    for (ZXFormBaseComponent* element : order) {
        // Fresh list orders follow the new order, and selected_ is rebuilt under them. byHandle_
        // needs no change because the pointers stay the same.
        setListOrder(*element, nextListOrder_++);
        if (element->selected())
            selected_.emplace(listOrder(*element), element);
        elements_.push_back(std::move(owned.at(element)));
    }
}

bool ZXFlashForm::hasSubmitButton() const {
    return std::any_of(elements_.begin(), elements_.end(), [](const auto& element) {
        return element->kind() == ElementKind::Button &&
               !static_cast<const ZXFormButton&>(*element).isBrowse;
    });
}

bool ZXFlashForm::hasBrowseButton() const {
    return std::any_of(elements_.begin(), elements_.end(), [](const auto& element) {
        return element->kind() == ElementKind::Button &&
               static_cast<const ZXFormButton&>(*element).isBrowse;
    });
}

ZXFormTextField* ZXFlashForm::findEmailBox() const {
    for (const auto& element : elements_)
        if (element->kind() == ElementKind::TextInput &&
            static_cast<ZXFormTextField&>(*element).emailBox)
            return static_cast<ZXFormTextField*>(element.get());
    return nullptr;
}

QString ZXFlashForm::uniqueName(const QString& prefix) const {
    // The search starts at the cached hint, or 1, and steps past taken names. With Label1 and
    // Label2 taken, it returns Label3 and stores 3 as the next starting point.
    int number = freeNameHints_.value(prefix, 1);
    while (nameCounts_.contains(prefix + QString::number(number)))
        ++number;
    freeNameHints_.insert(prefix, number);
    return prefix + QString::number(number);
}

void ZXFlashForm::noteRename(const ZXFormBaseComponent& element, const QString& oldName) {
    if (listOrder(element) == 0)
        return; // not on the form yet: indexed when it is added
    unindexName(oldName);
    indexName(element.name());
}

void ZXFlashForm::indexName(const QString& name) {
    ++nameCounts_[name];
}

void ZXFlashForm::unindexName(const QString& name) {
    auto count = nameCounts_.find(name);
    if (count == nameCounts_.end())
        return;
    // A name held by several elements stays indexed until the last of them goes.
    if (--*count > 0)
        return;
    nameCounts_.erase(count);
    // A freed number may lie below a hint: lower the hint so the lowest free number still wins.
    for (auto hint = freeNameHints_.begin(); hint != freeNameHints_.end(); ++hint)
        if (const int number = numberAfterPrefix(name, hint.key()); number > 0 && number < *hint)
            *hint = number;
}

void ZXFlashForm::noteMoved(const ZXFormBaseComponent& element) {
    setModified(true);
    showCoordinates(element.left(), element.top());
}

void ZXFlashForm::pushSettingsToMainWindow() {
    const UpdatingControls updating;
    host_.fillSettingsPanel(*this);
}

bool ZXFlashForm::release() {
    // An unmodified form is released without asking.
    if (modified_) {
        switch (host_.prompts().askYesNoCancel(QStringLiteral("Save changes to your form?"))) {
        case Prompts::Answer::Cancel:
            return false;
        case Prompts::Answer::Yes:
            // When the save fails or is called off, the form stays open and release returns false.
            if (!host_.save())
                return false;
            break;
        case Prompts::Answer::No:
            break;
        }
    }
    // The status bar is cleared only when the form is actually given up.
    clearCoordinates();
    return true;
}
