/*
 * Turns a command-line address into an FTP or SFTP connection and a folder. The scheme picks the
 * protocol and default port from a fixed table. The address is rejected when it lacks a host,
 * carries a password or, for SFTP, lacks a user; otherwise it is filled in with an anonymous login
 * or with a user who still needs a password.
 */
#include "cli/upload_destination.h"

#include "upload/server_profiles.h"

#include <QUrl>

namespace {

struct Scheme {
    const char* name;
    int protocol;
    int port;
};

const Scheme kSchemes[] = {
    {"ftp", FtpConnection::Ftp, 21},
    {"ftpes", FtpConnection::FtpExplicitTlsData, 21},
    {"ftps", FtpConnection::FtpImplicitTls, 990},
    {"sftp", FtpConnection::Sftp, 22},
};

QString folderOf(const QUrl& url, bool sftp) {
    const QString path = url.path(QUrl::FullyDecoded);
    if (sftp)
        return path.startsWith(QStringLiteral("/~/")) ? path.mid(3) : path;
    // Without the slash that separates it from the host; an encoded one left ("/%2Fwww" decodes
    // to "//www") makes it absolute.
    return path.mid(1);
}

} // namespace

std::optional<UrlDestination> parseDestinationUrl(const QString& text, QString& error) {
    const QUrl url(text, QUrl::StrictMode);
    const Scheme* scheme = nullptr;
    // An unknown scheme leaves scheme null, which the check below reports together with an invalid
    // address.
    for (const Scheme& candidate : kSchemes) {
        if (url.scheme() == QLatin1String(candidate.name))
            scheme = &candidate;
    }
    if (!url.isValid() || !scheme) {
        error =
            QStringLiteral("%1 is not an ftp://, ftpes://, ftps:// or sftp:// address.").arg(text);
        return std::nullopt;
    }
    if (url.host().isEmpty()) {
        error = QStringLiteral("%1 names no host.").arg(text);
        return std::nullopt;
    }
    if (!url.password().isEmpty()) {
        error = QStringLiteral("A password does not belong in the address, where others can see "
                               "it; give it in FORMELION_PASSWORD or when asked.");
        return std::nullopt;
    }
    // Only SFTP requires a user; the FTP schemes fall back to an anonymous login below.
    const bool sftp = scheme->protocol == FtpConnection::Sftp;
    if (sftp && url.userName().isEmpty()) {
        error = QStringLiteral("%1 names no user to log in as.").arg(text);
        return std::nullopt;
    }
    UrlDestination destination;
    FtpConnection& connection = destination.connection;
    connection.host = url.host();
    connection.port = url.port(scheme->port);
    connection.protocol = scheme->protocol;
    // Without a user, the login is anonymous with anonymousAddress() as its password, so nothing
    // is asked for.
    if (url.userName().isEmpty()) {
        connection.login = QStringLiteral("anonymous");
        connection.password = anonymousAddress();
    } else {
        connection.login = url.userName(QUrl::FullyDecoded);
        destination.needsPassword = true;
    }
    destination.folder = folderOf(url, sftp);
    return destination;
}
