#pragma once

#include <QString>
#include <exception>

// A form file, undo entry or clipboard text that cannot be read, or a file that cannot be
// written. The message is for the user.
class FormError : public std::exception {
public:
    explicit FormError(QString message) : message_(std::move(message)) {}
    const QString& message() const { return message_; }
    const char* what() const noexcept override { return "form error"; }

private:
    QString message_;
};
