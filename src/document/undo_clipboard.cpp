/*
 * Applies undo entries and runs copy, cut and paste for the form, all through element records
 * written as XML. Copy joins the held records of the selected elements into a form snippet. Paste
 * parses that snippet, builds an element for each known tag, names it afresh and shifts it down
 * and right. Undo takes the newest entry out of the history and streams through its records: move
 * and resize records put geometry back, and element records rebuild elements. Undo and paste both
 * hold a NoticeBatch while they work, and text that cannot be read ends in a FormError.
 */
#include "core/attributes.h"
#include "core/form_error.h"
#include "document/clipboard.h"
#include "document/flash_form.h"
#include "elements/style_copy.h"

#include <QDomDocument>
#include <QXmlStreamReader>

namespace {

QDomElement parseSnippet(const QString& text, const QString& what) {
    QDomDocument document;
    QString error;
    // The parser's own message is kept in the error so the user sees what was wrong.
    if (!document.setContent(text, &error))
        throw FormError(QStringLiteral("The %1 could not be read: %2").arg(what, error));
    return document.documentElement();
}

// The names pasted elements are numbered after; images and buttons keep the name they carry.
QString pastePrefix(ElementKind kind, const QString& nameRead) {
    switch (kind) {
    case ElementKind::TextInput:
        return QStringLiteral("My Input Box ");
    case ElementKind::CheckBox:
        return QStringLiteral("My Check Box ");
    case ElementKind::RadioButton:
        return QStringLiteral("My Radio Button ");
    case ElementKind::DropDown:
        return QStringLiteral("My Drop Down ");
    case ElementKind::TextArea:
        return QStringLiteral("My Text Area ");
    case ElementKind::List:
        return QStringLiteral("My List Box ");
    case ElementKind::Label:
        return QStringLiteral("My Text ");
    case ElementKind::Image:
    case ElementKind::Button:
        return nameRead;
    }
    // Every enumerator returns above, so only a value outside the enum gets here.
    Q_UNREACHABLE();
}

// The element the stream reader stands on, with its attributes and children, as a DOM element
// for the element records' readers.
QDomElement readSubtree(QXmlStreamReader& reader, QDomDocument& document) {
    QDomElement element = document.createElement(reader.name().toString());
    for (const QXmlStreamAttribute& attribute : reader.attributes())
        element.setAttribute(attribute.name().toString(), attribute.value().toString());
    // readNextStartElement stops at this element's end tag, so the reader is left on it and the
    // caller's loop goes on with the next sibling.
    while (reader.readNextStartElement())
        element.appendChild(readSubtree(reader, document));
    return element;
}

// Puts an element back where a move or resize record says, without recording anything.
void undoGeometry(ZXFlashForm& form, const QXmlStreamReader& reader, bool resize) {
    const QXmlStreamAttributes attributes = reader.attributes();
    const auto number = [&](QLatin1String name) { return intFromText(attributes.value(name), 0); };
    ZXFormBaseComponent* element = form.findByHandle(quint32(number(QLatin1String("handle"))));
    // A record for an element no longer on the form is passed over.
    if (!element)
        return;
    const int left = number(QLatin1String("left")), top = number(QLatin1String("top"));
    if (resize)
        element->restoreBounds(left, top, number(QLatin1String("width")),
                               number(QLatin1String("height")));
    else
        element->restoreBounds(left, top, element->width(), element->height());
}

} // namespace

void ZXFlashForm::undo() {
    const std::optional<QString> entry = undoHistory.takeLatest();
    if (!entry)
        return;
    // Entries of many thousands of moves are read as a stream: a document tree would cost
    // many times what the change itself did.
    QXmlStreamReader reader(*entry);
    const NoticeBatch batch(*this);
    QDomDocument records;
    if (reader.readNextStartElement() && reader.name() == u"undo") {
        while (reader.readNextStartElement()) {
            const QString tag = reader.name().toString().toLower();
            // Geometry records fall through to skipCurrentElement below, since move and resize are
            // not element tags; that moves the reader past the record's end.
            if (tag == u"move" || tag == u"resize")
                undoGeometry(*this, reader, tag == u"resize");
            if (const std::optional<ElementKind> kind = elementKindForTag(tag)) {
                // readSubtree has already read to the record's end tag, so skipping it as well
                // would lose the next record.
                addFromHeldRecord(*kind, readSubtree(reader, records));
                continue;
            }
            reader.skipCurrentElement();
        }
    }
    // A stream error ends the loop early; the records applied before it stay applied, and the
    // entry is already out of the history.
    if (reader.hasError())
        throw FormError(
            QStringLiteral("The undo entry could not be read: %1").arg(reader.errorString()));
}

void ZXFlashForm::copySelection() {
    QString records;
    // Records are joined in the reverse of selected_'s order.
    for (auto it = selected_.rbegin(); it != selected_.rend(); ++it)
        records += it->second->heldRecord();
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
    const StyleCopyPause pause;
    const NoticeBatch batch(*this);
    const QDomElement root = parseSnippet(clipboardText, QStringLiteral("clipboard"));
    // A snippet whose root is not "form" is ignored without an error.
    if (root.tagName() != u"form")
        return;
    for (QDomElement record = root.firstChildElement(); !record.isNull();
         record = record.nextSiblingElement()) {
        const std::optional<ElementKind> kind = elementKindForTag(record.tagName());
        if (!kind)
            continue;
        ZXFormBaseComponent& element = addFromHeldRecord(*kind, record);
        // Image and button names go through uniqueName as read; the other kinds get a numbered
        // prefix of their own kind.
        element.setName(uniqueName(pastePrefix(*kind, element.name())));
        // The ten-pixel shift keeps the copy from lying exactly over the element it was copied
        // from.
        element.moveTo(element.left() + 10, element.top() + 10);
    }
}
