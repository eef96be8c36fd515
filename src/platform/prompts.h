#pragma once

#include <QString>

// Every message box of the program goes through this, so tests can script the answers.
class Prompts {
public:
    virtual ~Prompts() = default;
    enum class Answer { Yes, No, Cancel };

    // A confirmation with Yes and No; true for Yes.
    virtual bool askYesNo(const QString& text) = 0;
    // A confirmation that can also be called off.
    virtual Answer askYesNoCancel(const QString& text) = 0;
    // A notice with one OK button.
    virtual void notify(const QString& text) = 0;
};
