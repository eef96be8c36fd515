#pragma once

#include <QString>

class Registry;

// The certificates and SFTP host keys the user chose to trust, by their fingerprints. A site's
// are kept with its profile, so they go when the profile is deleted or renamed; a server named
// only by its address (as formelion-cli may) has a key of its own.
class ServerTrust {
public:
    // Nothing is kept for a profile without a name: the trust lasts for the connection.
    static ServerTrust forProfile(Registry& registry, const QString& itemName);
    static ServerTrust forServer(Registry& registry, const QString& host, int port);

    QString certificate() const;
    void trustCertificate(const QString& fingerprint);
    QString hostKey() const;
    void trustHostKey(const QString& fingerprint);

private:
    ServerTrust(Registry& registry, QString key) : registry_(registry), key_(std::move(key)) {}

    QString value(const QString& name) const;
    void setValue(const QString& name, const QString& fingerprint);

    Registry& registry_;
    QString key_;
};
