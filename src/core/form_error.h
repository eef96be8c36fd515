#pragma once

#include <QByteArray>
#include <QString>
#include <exception>

// A form file, undo entry or clipboard text that cannot be read, or a file that cannot be
// written. The message is for the user; what() carries it too, for whatever catches any
// std::exception.
class FormError : public std::exception {
public:
    explicit FormError(QString message) : message_(std::move(message)), utf8_(message_.toUtf8()) {}
    const QString& message() const { return message_; }
    const char* what() const noexcept override { return utf8_.constData(); }

private:
    QString message_;
    QByteArray utf8_;
};
