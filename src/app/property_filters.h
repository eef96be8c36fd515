#pragma once

#include <QLineEdit>

class Prompts;

// Drop what an inspector edit box may not hold, as the user types: names keep letters, digits,
// space, "_" and "-"; texts lose double quotes and angle brackets. The rewrite runs with
// updatingControls on, so the box's own change handler ignores it, and the caret steps back by one.
void FilterNameEdit(QLineEdit& edit);
void FilterTextEdit(QLineEdit& edit);

// An element name field: left empty, it gets "Untitled" after a notice, so no element goes
// nameless.
class NameEdit : public QLineEdit {
public:
    NameEdit(Prompts& prompts, QWidget* parent = nullptr);

protected:
    void focusOutEvent(QFocusEvent* event) override;

private:
    Prompts& prompts_;
};
