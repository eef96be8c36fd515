#include "document/app_switches.h"
#include "document/attributes.h"
#include "document/clipboard.h"
#include "document/flash_form.h"
#include "document/form_error.h"

#include <QDomDocument>

namespace {

QDomElement parseSnippet(const QString& text, const QString& what) {
    QDomDocument document;
    QString error;
    if (!document.setContent(text, &error))
        throw FormError(QStringLiteral("The %1 could not be read: %2").arg(what, error));
    return document.documentElement();
}

// The names pasted elements are numbered after; images and buttons keep the name they carry.
QString pastePrefix(ElementKind kind, const QString& nameRead) {
    switch (kind) {
    case ElementKind::TextInput: return QStringLiteral("My Input Box ");
    case ElementKind::CheckBox: return QStringLiteral("My Check Box ");
    case ElementKind::RadioButton: return QStringLiteral("My Radio Button ");
    case ElementKind::DropDown: return QStringLiteral("My Drop Down ");
    case ElementKind::TextArea: return QStringLiteral("My Text Area ");
    case ElementKind::List: return QStringLiteral("My List Box ");
    case ElementKind::Label: return QStringLiteral("My Text ");
    case ElementKind::Image:
    case ElementKind::Button: return nameRead;
    }
    Q_UNREACHABLE();
}

// Applies one record of an undo entry.
void undoRecord(ZXFlashForm& form, const QDomElement& record) {
    const QString tag = record.tagName().toLower();
    if (tag == u"move" || tag == u"resize") {
        ZXFormBaseComponent* element =
            form.findByHandle(quint32(getIntAttr(record, QStringLiteral("handle"), 0)));
        if (!element)
            return;
        const int left = getIntAttr(record, QStringLiteral("left"), 0);
        const int top = getIntAttr(record, QStringLiteral("top"), 0);
        if (tag == u"move")
            element->restoreBounds(left, top, element->width(), element->height());
        else
            element->restoreBounds(left, top, getIntAttr(record, QStringLiteral("width"), 0),
                                   getIntAttr(record, QStringLiteral("height"), 0));
    } else if (const std::optional<ElementKind> kind = elementKindForTag(tag)) {
        form.addFromRecord(*kind, record);
    }
}

} // namespace

void ZXFlashForm::undo() {
    if (undoHistory.isEmpty())
        return;
    const QString entry = undoHistory.takeLast();
    const QDomElement root = parseSnippet(entry, QStringLiteral("undo entry"));
    if (root.tagName() != u"undo")
        return;
    for (QDomElement record = root.firstChildElement(); !record.isNull();
         record = record.nextSiblingElement())
        undoRecord(*this, record);
}

void ZXFlashForm::copySelection() {
    QString records;
    for (auto it = selected_.rbegin(); it != selected_.rend(); ++it)
        records += it->second->WriteRecord();
    clipboardText = QStringLiteral("<?xml version=\"1.0\"?>\r\n\r\n<form>") + records +
                    QStringLiteral("</form>");
}

void ZXFlashForm::cutSelection() {
    copySelection();
    deleteSelected();
}

void ZXFlashForm::paste() {
    if (clipboardText.isEmpty())
        return;
    struct Finish {
        ZXFlashForm& form;
        ~Finish() {
            form.showPropertyPanel();
            copyStyleOnCreate = true;
        }
    } finish{*this};
    const QDomElement root = parseSnippet(clipboardText, QStringLiteral("clipboard"));
    if (root.tagName() != u"form")
        return;
    copyStyleOnCreate = false;
    for (QDomElement record = root.firstChildElement(); !record.isNull();
         record = record.nextSiblingElement()) {
        const std::optional<ElementKind> kind = elementKindForTag(record.tagName());
        if (!kind)
            continue;
        ZXFormBaseComponent& element = addFromRecord(*kind, record);
        element.setName(uniqueName(pastePrefix(*kind, element.name())));
        element.moveTo(element.left() + 10, element.top() + 10);
    }
}
