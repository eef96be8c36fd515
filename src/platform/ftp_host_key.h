#pragma once

#include <QByteArray>
#include <QString>

// The fingerprint of an SSH host key as OpenSSH shows it: "SHA256:" followed by the unpadded
// base64 of the SHA-256 of the key blob.
QString hostKeyFingerprint(const QByteArray& keyBlob);

// True when both name the same key; the "SHA256:" prefix and base64 padding are optional, so a
// fingerprint copied from ssh-keygen matches. Empty never matches.
bool sameHostKey(const QString& first, const QString& second);
