#pragma once

#include <QMetaType>
#include <QString>

// How a connection attempt or an operation of the FTP client ended, in terms that let the
// upload tell the user what happened.
struct FtpOutcome {
    enum Kind {
        Success,
        HostNotFound,         // the host name could not be resolved
        Unreachable,          // nothing accepted the connection
        LoginRefused,         // the user name or the password was refused
        UntrustedCertificate, // no authority vouches for the server's TLS certificate
        UnknownHostKey,       // an SFTP server whose key was never seen or trusted
        ChangedHostKey,       // an SFTP server whose key differs from the one known for it
        Refused,              // the server answered the request with an error
        ConnectionLost,       // the control connection closed under way
        TimedOut,             // the server stayed silent for the connection's time-out
        LocalFileUnreadable,  // the file to send could not be read
        NotConnected,         // no connection was open for the operation
        Cancelled,            // a disconnection or a new connection stopped the work
        Failed,               // anything else; text says what
    };

    Kind kind = Success;
    QString text;        // the technical wording, for the log
    QString reply;       // the server's last error reply ("553 Could not create file."), if any
    QString fingerprint; // the certificate's or the host key's, for the trust decisions

    bool ok() const { return kind == Success; }
};

Q_DECLARE_METATYPE(FtpOutcome)
