/*
 * Turns the FTP client's outcomes into the messages a user reads when an upload fails. Each
 * function switches on the outcome's kind. Where a reply is worth showing, reason takes the
 * server's reply over the client's own text, and sentence tidies a text that ends in that reply.
 * fileFailure names the file and whether it was being sent or checked, connectionFailure names the
 * host, and the two folder functions name the folder, with initialFolderFailure building on
 * folderFailure. connectionFailure reuses the fixed messages for an unknown site and a refused
 * login.
 */
#include "upload/failure_words.h"

namespace {

// The server's reply when it gave one, else what the client knows.
QString reason(const FtpOutcome& outcome) {
    return outcome.reply.isEmpty() ? outcome.text : outcome.reply;
}

// Trims before adding the period, so a reply ending in a line break, such as "550 Denied\r\n",
// ends the message as "550 Denied."; a text already ending in a period gets no second one, and an
// empty text stays empty.
QString sentence(QString text) {
    text = text.trimmed();
    if (!text.isEmpty() && !text.endsWith(u'.'))
        text.append(u'.');
    return text;
}

} // namespace

QString siteNotFoundMessage() {
    return QStringLiteral("Site not found. Make sure you are connected to the internet and your "
                          "hostname is spelled correctly.");
}

QString loginErrorMessage() {
    return QStringLiteral("Login Error: The Username and/or Password supplied are incorrect.\n\r"
                          "Please check your server settings and try again.");
}

QString fileFailure(const FtpOutcome& outcome, const QString& name, FileStep step) {
    // Only the three connection-level kinds below use this phrase; the other kinds name the file
    // at the start instead.
    const QString during = step == FileStep::Sending
                               ? QStringLiteral("while sending %1").arg(name)
                               : QStringLiteral("while checking %1 on the server").arg(name);
    switch (outcome.kind) {
    case FtpOutcome::ConnectionLost:
        return QStringLiteral("The server closed the connection %1.").arg(during);
    case FtpOutcome::TimedOut:
        return QStringLiteral("The server stopped answering %1.").arg(during);
    case FtpOutcome::Unreachable:
        return QStringLiteral("The server could not be reached %1.").arg(during);
    case FtpOutcome::Refused:
        // While checking, a refusal means the size query failed, so it is worded apart from a
        // refused transfer.
        return step == FileStep::Sending
                   ? sentence(
                         QStringLiteral("The server refused %1: %2").arg(name, reason(outcome)))
                   : sentence(QStringLiteral("The server would not tell the size of %1: %2")
                                  .arg(name, reason(outcome)));
    case FtpOutcome::LocalFileUnreadable:
        // A file that could not be read locally has no server reply, so only the client's text is
        // shown.
        return sentence(
            QStringLiteral("%1 could not be read on this computer: %2").arg(name, outcome.text));
    case FtpOutcome::NotConnected:
        return QStringLiteral("%1 was not sent: the connection to the server was lost.").arg(name);
    case FtpOutcome::Cancelled:
        return QStringLiteral("%1 was not sent: the upload was stopped.").arg(name);
    // Any kind not listed here falls back to the reply, or to the client's text when there is no
    // reply.
    default:
        return sentence(QStringLiteral("%1 could not be sent: %2").arg(name, reason(outcome)));
    }
}

QString connectionFailure(const FtpOutcome& outcome, const QString& host) {
    switch (outcome.kind) {
    // Both fixed texts ignore the host argument.
    case FtpOutcome::HostNotFound:
        return siteNotFoundMessage();
    case FtpOutcome::LoginRefused:
        return loginErrorMessage();
    case FtpOutcome::Unreachable:
        return QStringLiteral("Nothing answered at %1. Check the host name, the port and the "
                              "connection type of the site.")
            .arg(host);
    case FtpOutcome::TimedOut:
        return QStringLiteral("%1 did not answer in time. Check the port and the connection type "
                              "of the site, or try again later.")
            .arg(host);
    // This case and the two host key cases put the offered fingerprint on a line of its own after
    // the host.
    case FtpOutcome::UntrustedCertificate:
        return QStringLiteral("The certificate of %1 could not be verified, so the connection was "
                              "not made.\nSHA-256 fingerprint: %2")
            .arg(host, outcome.fingerprint);
    case FtpOutcome::UnknownHostKey:
        return QStringLiteral("The host key of %1 is not known, so the connection was not made.\n"
                              "Fingerprint: %2")
            .arg(host, outcome.fingerprint);
    case FtpOutcome::ChangedHostKey:
        return QStringLiteral(
                   "WARNING: The host key of %1 has changed!\n\nThe server now offers the key\n%2\n"
                   "which is not the one known for it. Someone may be posing as the server to "
                   "learn your password, or the server's key was replaced. The connection was "
                   "refused and your password was not sent. Ask your web host whether the key "
                   "changed; only if it did, remove the old key (from ~/.ssh/known_hosts, or by "
                   "adding the site again) and connect again.")
            .arg(host, outcome.fingerprint);
    case FtpOutcome::Refused:
        return sentence(QStringLiteral("%1 refused the connection: %2").arg(host, reason(outcome)));
    default:
        return sentence(QStringLiteral("Could not connect to %1: %2").arg(host, reason(outcome)));
    }
}

QString folderFailure(const FtpOutcome& outcome, const QString& folder) {
    return sentence(QStringLiteral("The folder %1 could not be opened on the server: %2")
                        .arg(folder, reason(outcome)));
}

QString initialFolderFailure(const FtpOutcome& outcome, const QString& folder) {
    // folderFailure's text already ends in a period, so the added words follow after a space:
    // "...: 550 No such folder. Nothing was sent. ...".
    return folderFailure(outcome, folder) +
           QStringLiteral(" Nothing was sent. Check the folder the site starts in.");
}
