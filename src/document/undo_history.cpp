/*
 * Keeps undo entries wrapped in undo tags and hands back the newest one, taking it out.
 */
#include "document/undo_history.h"

void UndoHistory::push(const QString& records) {
    entries_.append(QStringLiteral("<undo>") + records + QStringLiteral("</undo>"));
}

std::optional<QString> UndoHistory::takeLatest() {
    if (entries_.isEmpty())
        return std::nullopt;
    return entries_.takeLast();
}
