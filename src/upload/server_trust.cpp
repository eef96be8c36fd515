/*
 * Stores the fingerprints the user trusts for a site under a registry key chosen by the two
 * factories. A profile's values sit inside the profile's own key from serverProfileKey, while a
 * bare server gets a key under a separate store. All reads and writes go through value and
 * setValue, which do nothing when the key is empty. In that case every fingerprint reads as empty.
 */
#include "upload/server_trust.h"

#include "platform/registry.h"
#include "upload/server_profiles.h"

namespace {

const QString kServersKey = QStringLiteral("Software\\Zentorix Software\\Internet\\Servers");
const QString kCertificate = QStringLiteral("TrustedCertificate");
const QString kHostKey = QStringLiteral("TrustedHostKey");

} // namespace

ServerTrust ServerTrust::forProfile(Registry& registry, const QString& itemName) {
    return {registry, itemName.isEmpty() ? QString() : serverProfileKey(itemName)};
}

ServerTrust ServerTrust::forServer(Registry& registry, const QString& host, int port) {
    // A separator in the host would nest keys.
    QString name = host.toLower() + u':' + QString::number(port);
    name.replace(u'/', u'_').replace(u'\\', u'_');
    return {registry, kServersKey + u'\\' + name};
}

QString ServerTrust::certificate() const {
    return value(kCertificate);
}

void ServerTrust::trustCertificate(const QString& fingerprint) {
    setValue(kCertificate, fingerprint);
}

QString ServerTrust::hostKey() const {
    return value(kHostKey);
}

void ServerTrust::trustHostKey(const QString& fingerprint) {
    setValue(kHostKey, fingerprint);
}

QString ServerTrust::value(const QString& name) const {
    return key_.isEmpty() ? QString() : registry_.value(key_, name);
}

void ServerTrust::setValue(const QString& name, const QString& fingerprint) {
    // With no key, trusting a fingerprint stores nothing.
    if (key_.isEmpty())
        return;
    registry_.setValue(key_, name, fingerprint);
    // Each trust is flushed at once instead of waiting for a profile save.
    registry_.flush();
}
