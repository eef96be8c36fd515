#pragma once

#include "platform/ftp_client.h"
#include "platform/ftp_session_events.h"
#include "platform/ftp_transcript.h"

#include <QByteArray>
#include <QElapsedTimer>
#include <QList>
#include <QSet>
#include <QString>
#include <curl/curl.h>
#include <mutex>

// One login on a server, kept open between operations on a reused libcurl handle. Every call
// blocks until its network work is over, so a session belongs on a thread of its own; the work
// stops soon after the events ask for it.
class FtpSession {
public:
    explicit FtpSession(FtpSessionEvents& events);
    ~FtpSession();
    FtpSession(const FtpSession&) = delete;
    FtpSession& operator=(const FtpSession&) = delete;

    FtpOutcome open(const FtpConnection& connection);
    // Logs out politely when the connection is still up; harmless when closed.
    void close();
    // Drops the connection without a word to the server, which may not answer any more.
    void abandon();
    // Makes every network wait of the session end at once; callable from any thread.
    void shutDownSockets();
    // False once close() ran or the server was lost during an operation.
    bool isOpen() const { return handle_ != nullptr; }
    // The current remote folder, ending with "/".
    QString folder() const { return folder_; }

    // Relative paths are taken from the current folder, which becomes the listed one.
    FtpOutcome list(const QString& path, QList<RemoteEntry>& entries);
    FtpOutcome put(const QString& localPath, const QString& remoteName);
    FtpOutcome command(const QString& command);
    // The size of a file in the current folder, or -1 when the folder holds no such file.
    FtpOutcome fileSize(const QString& name, qint64& size);

private:
    static int traced(CURL*, curl_infotype type, char* data, size_t size, void* session);
    static size_t received(char* data, size_t size, size_t count, void* session);
    static int progressed(void* session, curl_off_t, curl_off_t, curl_off_t, curl_off_t sent);
    static int checkHostKey(CURL*, const curl_khkey*, const curl_khkey* found, curl_khmatch match,
                            void* session);
    static curl_socket_t openSocket(void* session, curlsocktype, curl_sockaddr* address);
    static int closeSocket(void* session, curl_socket_t socket);

    bool isSftp() const;
    bool usesTls() const;
    bool protectsData() const;
    QByteArray baseUrl() const;
    QByteArray urlOf(const QString& folder, const QString& fileName = {}) const;
    void setConnectionOptions(CURL* handle);
    void prepareOperation();
    FtpOutcome perform(const QByteArray& url);
    FtpOutcome settled(const FtpOutcome& outcome);
    FtpOutcome outcomeOf(CURLcode code, bool lost) const;
    FtpOutcome trustCertificate(FtpOutcome failure);
    QByteArray fetchCertificate();
    FtpOutcome sizeFromListing(const QString& name, qint64& size);

    FtpSessionEvents& events_;
    FtpTranscript transcript_;
    CURLM* multi_ = nullptr;
    CURL* handle_ = nullptr;
    FtpConnection connection_;
    QString folder_ = QStringLiteral("/");
    QByteArray download_;
    QByteArray pin_;
    qint64 uploadSize_ = -1; // while a file goes up
    qint64 reportedPosition_ = -1;
    QElapsedTimer sinceReport_;
    std::mutex socketsMutex_;
    QSet<curl_socket_t> sockets_; // every socket libcurl holds open for this session
    FtpOutcome hostKeyRefusal_;   // why the last host key check failed
    bool lost_ = false;           // the last request lost the connection or was stopped
    char errorText_[CURL_ERROR_SIZE] = {};
};
