/*
 * Rebuilds the FTP dialogue from libcurl's trace. sent splits outgoing bytes into commands and
 * remembers the last one, while received holds incoming bytes until a newline and passes on each
 * whole line. receivedLine groups lines into replies and replied reports each reply with that last
 * command, keeping those of code 400 and above. reset drops a half-received line or reply.
 */
#include "platform/ftp_transcript.h"

namespace {

// The three-digit code that starts a reply line, or an empty text when there is none.
QString codeOf(const QString& line) {
    if (line.size() < 3 || !line.at(0).isDigit() || !line.at(1).isDigit() || !line.at(2).isDigit())
        return {};
    // So "2201" or "220x" has no code, while "220", "220 " and "220-" do.
    if (line.size() > 3 && line.at(3) != u' ' && line.at(3) != u'-')
        return {};
    return line.left(3);
}

} // namespace

void FtpTranscript::sent(const QByteArray& data) {
    for (const QByteArray& line : data.split('\n')) {
        const QString command = QString::fromUtf8(line).remove(u'\r');
        if (command.isEmpty())
            continue;
        lastCommand_ = command;
        events_.commandSent(command);
    }
}

void FtpTranscript::received(const QByteArray& data) {
    partialLine_.append(data);
    qsizetype lineEnd;
    while ((lineEnd = partialLine_.indexOf('\n')) >= 0) {
        const QString line = QString::fromUtf8(partialLine_.left(lineEnd)).remove(u'\r');
        partialLine_.remove(0, lineEnd + 1);
        receivedLine(line);
    }
}

void FtpTranscript::reset() {
    partialLine_.clear();
    replyLines_.clear();
    replyCode_.clear();
    lastCommand_.clear();
    errorReply_.clear();
}

void FtpTranscript::receivedLine(const QString& line) {
    const QString code = codeOf(line);
    if (!replyLines_.isEmpty()) {
        replyLines_.append(line);
        // A multi-line reply ends with its code followed by a space.
        if (code == replyCode_ && line.size() > 3 && line.at(3) == u' ') {
            replied(code.toInt(), replyLines_.join(u'\n'));
            replyLines_.clear();
        }
        return;
    }
    // Only a coded line with a dash opens a multi-line reply; "220 Ready" is a whole reply by
    // itself.
    if (!code.isEmpty() && line.size() > 3 && line.at(3) == u'-') {
        replyCode_ = code;
        replyLines_.append(line);
        return;
    }
    // A line without a code is reported with code 0, since an empty text converts to 0.
    replied(code.toInt(), line);
}

void FtpTranscript::replied(int code, const QString& text) {
    if (code >= 400)
        errorReply_ = text;
    events_.replied(lastCommand_, code, text);
}
