#pragma once

#include "platform/ftp_client.h"

class ServerTrust;
struct ServerProfileData;

// The connection a server profile describes: its host, port and connection type, its login
// (the anonymous one, or the user name with the password given), and what the user trusts for
// the site.
FtpConnection profileConnection(const ServerProfileData& profile, const QString& host,
                                const QString& userName, const QString& password, int port,
                                const ServerTrust& trust);

// True when the profile logs in with a user name but holds no password to go with it: the user
// is asked for one when connecting.
bool needsPassword(const ServerProfileData& profile);
