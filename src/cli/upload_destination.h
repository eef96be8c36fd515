#pragma once

#include "platform/ftp_client.h"

#include <QString>
#include <optional>

// Where `formelion-cli upload` sends a form when it is given a URL instead of a site:
// ftp://[USER@]HOST[:PORT]/FOLDER for plain FTP, ftpes:// for explicit TLS with protected data,
// ftps:// for implicit TLS, sftp://USER@HOST[:PORT]/FOLDER for SFTP.
struct UrlDestination {
    FtpConnection connection; // without the password, which never comes from the command line
    QString folder;           // empty: the folder the login starts in
    bool needsPassword = false;
};

// An FTP path is taken from the login folder ("ftp://host/www" is its "www"), as curl does;
// "/%2F" at its start makes it absolute. An SFTP path is absolute, and "/~/" starts it in the
// login folder. Nothing, with the reason in error, for a URL of another kind, without a host or
// with a password in it.
std::optional<UrlDestination> parseDestinationUrl(const QString& text, QString& error);
