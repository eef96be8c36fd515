#pragma once

#include <QStringList>
#include <optional>

// The form's undo entries, newest last. An entry is "<undo>", the records that put back what one
// change altered, then "</undo>".
class UndoHistory {
public:
    // Adds the entry of the records.
    void push(const QString& records);
    // Takes the newest entry out, for the form to apply; nullopt when there is none.
    std::optional<QString> takeLatest();
    void clear() { entries_.clear(); }
    qsizetype size() const { return entries_.size(); }
    bool isEmpty() const { return entries_.isEmpty(); }
    // Oldest first.
    const QStringList& entries() const { return entries_; }

private:
    QStringList entries_;
};
