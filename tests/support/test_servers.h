#pragma once

#include <QProcess>
#include <QString>
#include <QStringList>

// A self-signed RSA certificate for "localhost" and its key, made with openssl.
struct TestCertificate {
    QString certificate; // PEM file
    QString key;         // PEM file
    QString fingerprint; // SHA-256 of the certificate, "AB:CD:..."
};

// Makes the certificate in folder; an empty fingerprint when openssl failed.
TestCertificate makeTestCertificate(const QString& folder);

// One of the servers in tests/servers, started for one test on 127.0.0.1 with a configuration
// of its own and stopped when this goes. vsftpd takes the anonymous login; the others one user
// of their own. None needs a system account.
class TestServer {
public:
    enum class Kind { Pyftpdlib, Vsftpd, Proftpd, Sftp };

    struct Setup {
        Kind kind = Kind::Pyftpdlib;
        int protocol = 0;      // FtpConnection::Protocol; SFTP goes with Kind::Sftp only
        QString root;          // the folder served
        QString work;          // configuration, host key and logs
        TestCertificate tls;   // for the TLS protocols
        QStringList arguments; // further arguments of the server's script
    };

    TestServer() = default;
    ~TestServer();
    TestServer(const TestServer&) = delete;
    TestServer& operator=(const TestServer&) = delete;

    // The port the server listens on, or 0 when it did not start (error() says why).
    int start(const Setup& setup);
    // Ends the server at once, as a crash would.
    void kill();
    // Stops the server politely; start() may bring up another one.
    void stop();

    // Waits for a line that the server prints as it runs, such as "STALLED" from ftp_server.py;
    // false when none came.
    bool waitForLine(const QByteArray& line);

    // The SFTP server's host key as asyncssh fingerprints it ("SHA256:...").
    QString hostKeyFingerprint() const;
    QString login() const { return login_; }
    QString password() const { return password_; }
    QString error() const { return error_; }

private:
    QProcess process_;
    QString work_;
    QString login_;
    QString password_;
    QString error_;
};
