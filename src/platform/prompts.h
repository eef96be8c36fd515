#pragma once

#include <QString>
#include <optional>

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
    // A password, typed where it is not shown; nothing when the user called it off. Hosts that
    // have no one to ask (the console) call it off.
    virtual std::optional<QString> askPassword(const QString& /*text*/) { return std::nullopt; }
};
