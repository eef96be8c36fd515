/*
 * Reads just enough DER to pull the subject public key info out of a certificate. Turns
 * certificates into the text forms that trust decisions compare: a colon-separated SHA-256
 * fingerprint and libcurl's pinned-key string. PEM text is unwrapped to DER first, and
 * fingerprints are compared on their hex digits alone.
 */
#include "platform/ftp_certificate.h"

#include <QCryptographicHash>
#include <optional>

namespace {

// One DER element: its tag and where its encoding and its content lie in the bytes.
struct DerElement {
    int tag = 0;
    qsizetype start = 0;
    qsizetype contentStart = 0;
    qsizetype end = 0;
};

std::optional<DerElement> readElement(const QByteArray& der, qsizetype at, qsizetype limit) {
    // A tag byte and a length byte are the least an element can have.
    if (at + 2 > limit)
        return std::nullopt;
    DerElement element;
    element.tag = static_cast<uchar>(der[at]);
    if ((element.tag & 0x1f) == 0x1f)
        return std::nullopt; // multi-byte tags do not occur in the parts we read
    element.start = at;
    qsizetype position = at + 1;
    const int first = static_cast<uchar>(der[position++]);
    qsizetype length = first;
    // Lengths of 128 and more come as 0x80 plus a count of big-endian length bytes. For example,
    // 30 82 01 0A is a sequence of 266 content bytes starting four bytes in. A count of zero
    // (indefinite length) or above four is refused.
    if (first >= 0x80) {
        const int lengthBytes = first & 0x7f;
        if (lengthBytes == 0 || lengthBytes > 4 || position + lengthBytes > limit)
            return std::nullopt;
        length = 0;
        for (int i = 0; i < lengthBytes; ++i)
            length = (length << 8) | static_cast<uchar>(der[position++]);
    }
    // The content must end within limit, the enclosing element's end, so no later read leaves it.
    if (length > limit - position)
        return std::nullopt;
    element.contentStart = position;
    element.end = position + length;
    return element;
}

constexpr int sequenceTag = 0x30;
constexpr int explicitVersionTag = 0xa0;

// Certificate ::= SEQUENCE { tbsCertificate SEQUENCE { [0] version OPTIONAL, serialNumber,
// signature, issuer, validity, subject, subjectPublicKeyInfo, ... }, ... }
QByteArray subjectPublicKeyInfo(const QByteArray& der) {
    const auto certificate = readElement(der, 0, der.size());
    if (!certificate || certificate->tag != sequenceTag)
        return {};
    const auto toBeSigned = readElement(der, certificate->contentStart, certificate->end);
    if (!toBeSigned || toBeSigned->tag != sequenceTag)
        return {};
    qsizetype position = toBeSigned->contentStart;
    auto field = readElement(der, position, toBeSigned->end);
    if (field && field->tag == explicitVersionTag) {
        position = field->end;
        field = readElement(der, position, toBeSigned->end);
    }
    // Skips serialNumber, signature, issuer, validity and subject, so the next field is the key
    // info. A field that cannot be read ends the walk early and yields empty.
    for (int skipped = 0; field && skipped < 5; ++skipped) {
        position = field->end;
        field = readElement(der, position, toBeSigned->end);
    }
    if (!field || field->tag != sequenceTag)
        return {};
    // The whole element, tag and length bytes included, is what the pin hashes.
    return der.mid(field->start, field->end - field->start);
}

QString hexDigits(const QString& fingerprint) {
    QString digits;
    for (const QChar c : fingerprint) {
        if (c.isDigit() || (c.toLower() >= u'a' && c.toLower() <= u'f'))
            digits.append(c.toUpper());
    }
    return digits;
}

} // namespace

QByteArray certificateDerFromPem(const QByteArray& pem) {
    static const QByteArray begin = "-----BEGIN CERTIFICATE-----";
    static const QByteArray end = "-----END CERTIFICATE-----";
    const qsizetype from = pem.indexOf(begin);
    // The end marker is searched for only after the begin marker. Between them, the base64 decoder
    // skips the line breaks.
    const qsizetype to = from < 0 ? -1 : pem.indexOf(end, from);
    if (to < 0)
        return {};
    const qsizetype bodyStart = from + begin.size();
    return QByteArray::fromBase64(pem.mid(bodyStart, to - bodyStart));
}

QString certificateFingerprint(const QByteArray& der) {
    // A SHA-256 digest has 32 bytes, so this gives 32 colon-joined pairs.
    const QByteArray hex = QCryptographicHash::hash(der, QCryptographicHash::Sha256).toHex(':');
    return QString::fromLatin1(hex).toUpper();
}

bool sameFingerprint(const QString& first, const QString& second) {
    const QString digits = hexDigits(first);
    // A fingerprint with no hex digits matches nothing, so an empty trusted fingerprint trusts no
    // certificate.
    return !digits.isEmpty() && digits == hexDigits(second);
}

QByteArray publicKeyPin(const QByteArray& der) {
    const QByteArray key = subjectPublicKeyInfo(der);
    if (key.isEmpty())
        return {};
    return "sha256//" + QCryptographicHash::hash(key, QCryptographicHash::Sha256).toBase64();
}
