/*
 * Reads and writes the proxy settings as five string values under one registry key. On the way,
 * the password passes through the scramble functions from the server profile code. read empties
 * the struct first, creates the key with empty values when its parent lists no Proxy subkey, and
 * reads only after a successful flush.
 */
#include "ftp/proxy_settings.h"

#include "platform/registry.h"
#include "upload/server_profiles.h"

namespace {

const QString kInternetKey = QStringLiteral("Software\\Zentorix Software\\Internet");
const QString kProxyKey = kInternetKey + QStringLiteral("\\Proxy");

// The value names the key is created with; read and write use the same five.
const char* const kNames[] = {"proxyhostname", "proxylogin", "proxypassword", "proxyport",
                              "proxytype"};

} // namespace

bool ProxySettings::read(Registry& registry) {
    *this = {};
    // A key exists here only through its values, so creating it means giving it empty ones.
    if (!registry.subKeys(kInternetKey).contains(QStringLiteral("Proxy")))
        for (const char* name : kNames)
            registry.setValue(kProxyKey, QLatin1String(name), {});
    // A failed flush ends the read with the settings still empty, and the caller reports it.
    if (!registry.flush())
        return false;
    hostName = registry.value(kProxyKey, QStringLiteral("proxyhostname"));
    login = registry.value(kProxyKey, QStringLiteral("proxylogin"));
    password = unscramblePassword(registry.value(kProxyKey, QStringLiteral("proxypassword")));
    port = registry.value(kProxyKey, QStringLiteral("proxyport"));
    type = registry.value(kProxyKey, QStringLiteral("proxytype"));
    return true;
}

bool ProxySettings::write(Registry& registry) const {
    registry.setValue(kProxyKey, QStringLiteral("proxyhostname"), hostName);
    registry.setValue(kProxyKey, QStringLiteral("proxylogin"), login);
    registry.setValue(kProxyKey, QStringLiteral("proxytype"), type);
    registry.setValue(kProxyKey, QStringLiteral("proxyport"), port);
    registry.setValue(kProxyKey, QStringLiteral("proxypassword"), scramblePassword(password));
    // All five values are set before a single flush, whose result is the only failure reported.
    return registry.flush();
}
