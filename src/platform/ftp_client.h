#pragma once

#include "platform/ftp_outcome.h"

#include <QObject>
#include <QString>
#include <QStringList>
#include <memory>

// How to reach a server: what a server profile says about the connection.
struct FtpConnection {
    enum Protocol {
        Ftp = 0,
        Sftp = 1,
        FtpExplicitTls = 2,
        FtpExplicitTlsData = 3,
        FtpImplicitTls = 4
    };

    QString host;
    QString login; // empty: none is sent
    QString password;
    int port = 21;
    int protocol = Ftp;
    bool passive = true;
    int timeoutSeconds = 60;
    // The SHA-256 fingerprint (hex) of a TLS certificate the user chose to trust although it did
    // not verify; empty to trust only verified certificates.
    QString trustedCertificate;
    // The fingerprint ("SHA256:...") of an SFTP host key the user chose to trust although the
    // known-hosts file does not list it; empty to trust only listed keys.
    QString trustedHostKey;
    // The OpenSSH known-hosts file whose keys SFTP servers are checked against.
    QString knownHostsFile = userKnownHostsFile();

    // ~/.ssh/known_hosts, as OpenSSH users keep it.
    static QString userKnownHostsFile();
};

// One entry of a remote folder listing.
struct RemoteEntry {
    QString name;
    bool isFolder = false;
    qint64 size = 0;
};

// Our FTP client over libcurl: FTP, SFTP and the three FTP-over-TLS variants. Network work runs
// on a thread of its own; every signal arrives on the thread that owns the client (the user
// interface's). Each operation ends with exactly one done() — on completion, on failure, on a
// lost connection or when the connection's time-out passes — so a wait for it always ends. An
// operation that loses the connection reports disconnected() just before its done().
// Destroying the client stops the work under way at once.
class FtpClient : public QObject {
    Q_OBJECT

public:
    explicit FtpClient(QObject* parent = nullptr);
    ~FtpClient() override;

    bool isConnected() const;
    // The current remote folder, ending with "/".
    QString remotePath() const;

    // Connects and logs in; connected() or connectFailed() follows.
    void connectToHost(const FtpConnection& connection);
    // Ends any connection; disconnected() follows when one was up. Harmless when not connected.
    void disconnectFromHost();
    // Lists the folder and makes it the current remote folder: listed(), then done().
    void openFolder(const QString& path);
    // Sends the local file into the current remote folder under remoteName: progress(), done().
    void putFile(const QString& localPath, const QString& remoteName);
    // Sends one raw command (without line end), e.g. "SITE CHMOD 666 data.txt": reply(), done().
    void sendCommand(const QString& command);
    // Asks for the size of a file in the current remote folder: fileSize(), then done().
    void queryFileSize(const QString& name);

    // The text for a failure; "Host not found." when the host name could not be resolved.
    static QString hostNotFoundText();

signals:
    void connected();
    void connectFailed(const FtpOutcome& failure);
    void disconnected();
    void progress(qint64 position, qint64 total);
    void listed(const QList<RemoteEntry>& entries);
    // -1 when the folder holds no file of that name.
    void fileSize(const QString& name, qint64 size);
    void done(const FtpOutcome& outcome);
    // A command as sent to the server (passwords included: the log masks them).
    void commandSent(const QString& command);
    void reply(const QString& command, int code, const QString& text);

private:
    class Worker;
    std::unique_ptr<Worker> worker_;
};
