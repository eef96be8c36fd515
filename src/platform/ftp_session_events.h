#pragma once

#include <QString>

// What an FTP session reports while it works, on the thread that runs it.
class FtpSessionEvents {
public:
    virtual ~FtpSessionEvents() = default;

    virtual void commandSent(const QString& command) = 0;
    // A whole reply, the lines of a multi-line one joined by "\n"; command is the one it answers.
    virtual void replied(const QString& command, int code, const QString& text) = 0;
    virtual void uploaded(qint64 position, qint64 total) = 0;
    // Polled while the network is busy; true ends the work under way.
    virtual bool stopRequested() = 0;
};
