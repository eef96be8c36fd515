#include "app/property_filters.h"

#include "core/text_helpers.h"
#include "document/updating_controls.h"
#include "platform/prompts.h"

#include <QFocusEvent>

namespace {

void filterLineEdit(QLineEdit& edit, QString (*filter)(const QString&)) {
    const UpdatingControls updating;
    const FilteredEdit result = filterEdit(edit.text(), edit.cursorPosition(), filter);
    if (result.changed) {
        edit.setText(result.text);
        edit.setCursorPosition(result.caret);
    }
}

} // namespace

void FilterNameEdit(QLineEdit& edit) {
    filterLineEdit(edit, KeepNameChars);
}

void FilterTextEdit(QLineEdit& edit) {
    filterLineEdit(edit, StripMarkupChars);
}

NameEdit::NameEdit(Prompts& prompts, QWidget* parent) : QLineEdit(parent), prompts_(prompts) {}

void NameEdit::focusOutEvent(QFocusEvent* event) {
    QLineEdit::focusOutEvent(event);
    // Only a move to another control counts; the notice's own window takes the focus too.
    if (event->reason() == Qt::ActiveWindowFocusReason || event->reason() == Qt::PopupFocusReason ||
        !text().isEmpty())
        return;
    prompts_.notify(QStringLiteral("You must enter a name for this element!"));
    // Through the field, so its change handler names the element.
    setText(QStringLiteral("Untitled"));
    selectAll();
}
