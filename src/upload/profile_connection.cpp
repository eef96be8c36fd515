/*
 * Builds the connection a server profile describes and tells whether the profile still lacks a
 * password.
 */
#include "upload/profile_connection.h"

#include "upload/server_profiles.h"
#include "upload/server_trust.h"

FtpConnection profileConnection(const ServerProfileData& profile, const QString& host,
                                const QString& userName, const QString& password, int port,
                                const ServerTrust& trust) {
    FtpConnection connection;
    connection.host = host.trimmed();
    // Anonymous wins over any user name given; with neither, the login and password stay as a
    // default FtpConnection has them.
    if (profile.anonymous) {
        connection.login = QStringLiteral("anonymous");
        connection.password = anonymousAddress();
    } else if (!userName.trimmed().isEmpty()) {
        connection.login = userName.trimmed();
        connection.password = password.trimmed();
    }
    connection.protocol = profile.protocol;
    connection.port = port;
    connection.passive = profile.passiveMode;
    // A timeout of zero or less becomes 60 seconds.
    connection.timeoutSeconds = profile.timeout > 0 ? profile.timeout : 60;
    connection.trustedCertificate = trust.certificate();
    connection.trustedHostKey = trust.hostKey();
    return connection;
}

bool needsPassword(const ServerProfileData& profile) {
    // The user name is trimmed but the password is not, so a password of a single space counts as
    // held.
    return !profile.anonymous && !profile.userName.trimmed().isEmpty() &&
           profile.password.isEmpty();
}
