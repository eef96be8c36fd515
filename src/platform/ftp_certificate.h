#pragma once

#include <QByteArray>
#include <QString>

// The few facts about an X.509 certificate that a decision to trust it needs.

// The DER bytes of the first certificate in a PEM text; empty when there is none.
QByteArray certificateDerFromPem(const QByteArray& pem);

// The SHA-256 of the DER bytes as upper-case hex pairs joined by colons ("AB:CD:...").
QString certificateFingerprint(const QByteArray& der);

// Compares two fingerprints by their hex digits only, so "ab cd" matches "AB:CD".
bool sameFingerprint(const QString& first, const QString& second);

// The certificate's public key as libcurl's pinned-key text "sha256//<base64>"; empty when the
// DER bytes are not a certificate.
QByteArray publicKeyPin(const QByteArray& der);
