#pragma once

#include "platform/ftp_session_events.h"

#include <QByteArray>
#include <QStringList>

// Turns the control-channel traffic that libcurl traces into commands sent and whole replies.
class FtpTranscript {
public:
    explicit FtpTranscript(FtpSessionEvents& events) : events_(events) {}

    void sent(const QByteArray& data);
    void received(const QByteArray& data);
    // Forgets a reply cut short, for a new connection.
    void reset();
    // The last reply since forgetErrorReply() that reported an error (code 400 and above).
    QString errorReply() const { return errorReply_; }
    void forgetErrorReply() { errorReply_.clear(); }

private:
    void receivedLine(const QString& line);
    void replied(int code, const QString& text);

    FtpSessionEvents& events_;
    QString lastCommand_;
    QByteArray partialLine_;
    QStringList replyLines_; // of a multi-line reply still open
    QString replyCode_;
    QString errorReply_;
};
