#pragma once

#include "platform/ftp_client.h"
#include "platform/ftp_session_events.h"
#include "platform/ftp_transcript.h"

#include <QByteArray>
#include <QElapsedTimer>
#include <QList>
#include <QString>
#include <curl/curl.h>

// How one operation of a session ended; error 0 is success, other values are libcurl's codes.
struct FtpOutcome {
    int error = 0;
    QString text;
    QString certificateFingerprint; // of a TLS certificate that did not verify
};

// One login on a server, kept open between operations on a reused libcurl handle. Every call
// blocks until its network work is over, so a session belongs on a thread of its own.
class FtpSession {
public:
    explicit FtpSession(FtpSessionEvents& events);
    ~FtpSession();
    FtpSession(const FtpSession&) = delete;
    FtpSession& operator=(const FtpSession&) = delete;

    FtpOutcome open(const FtpConnection& connection);
    // Logs out politely when the connection is still up; harmless when closed.
    void close();
    // False once close() ran or the server was lost during an operation.
    bool isOpen() const { return handle_ != nullptr; }
    // The current remote folder, ending with "/".
    QString folder() const { return folder_; }

    // Relative paths are taken from the current folder, which becomes the listed one.
    FtpOutcome list(const QString& path, QList<RemoteEntry>& entries);
    FtpOutcome put(const QString& localPath, const QString& remoteName);
    FtpOutcome command(const QString& command);

private:
    static int traced(CURL*, curl_infotype type, char* data, size_t size, void* session);
    static size_t received(char* data, size_t size, size_t count, void* session);
    static int progressed(void* session, curl_off_t, curl_off_t, curl_off_t, curl_off_t sent);

    bool isSftp() const;
    bool usesTls() const;
    QByteArray baseUrl() const;
    QByteArray urlOf(const QString& folder, const QString& fileName = {}) const;
    void setConnectionOptions(CURL* handle);
    void prepareOperation();
    FtpOutcome perform(const QByteArray& url);
    FtpOutcome outcomeOf(CURLcode code) const;
    FtpOutcome trustCertificate(FtpOutcome failure);
    QByteArray fetchCertificate();
    void dropIfLost();

    FtpSessionEvents& events_;
    FtpTranscript transcript_;
    CURL* handle_ = nullptr;
    FtpConnection connection_;
    QString folder_ = QStringLiteral("/");
    QByteArray download_;
    QByteArray pin_;
    qint64 uploadSize_ = -1; // while a file goes up
    qint64 reportedPosition_ = -1;
    QElapsedTimer sinceReport_;
    char errorText_[CURL_ERROR_SIZE] = {};
};
