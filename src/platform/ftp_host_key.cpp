/*
 * Produces OpenSSH-style SHA-256 host key fingerprints and compares two of them by their base64
 * digest alone.
 */
#include "platform/ftp_host_key.h"

#include <QCryptographicHash>

namespace {

const QString kPrefix = QStringLiteral("SHA256:");

QString digestPart(QString fingerprint) {
    // For example, " sha256:AbC= " becomes "AbC"; the prefix is removed whatever its case.
    fingerprint = fingerprint.trimmed();
    if (fingerprint.startsWith(kPrefix, Qt::CaseInsensitive))
        fingerprint.remove(0, kPrefix.size());
    while (fingerprint.endsWith(u'='))
        fingerprint.chop(1);
    return fingerprint;
}

} // namespace

QString hostKeyFingerprint(const QByteArray& keyBlob) {
    const QByteArray digest = QCryptographicHash::hash(keyBlob, QCryptographicHash::Sha256);
    // Without padding, the 32-byte digest gives 43 base64 characters.
    return kPrefix + QString::fromLatin1(digest.toBase64(QByteArray::Base64Encoding |
                                                         QByteArray::OmitTrailingEquals));
}

bool sameHostKey(const QString& first, const QString& second) {
    const QString digest = digestPart(first);
    return !digest.isEmpty() && digest == digestPart(second);
}
