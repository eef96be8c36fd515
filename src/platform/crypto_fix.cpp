/*
 * Turns text into upper-case hex of its UTF-8 bytes, each mixed with a cycling key byte and a
 * running chain, and back again. Restoring undoes each step with the same starting chain, so only
 * the same key gives the text back.
 */
#include "platform/crypto_fix.h"

#include <QByteArray>
#include <cctype>

namespace {

// Every byte is mixed with the key and with the byte stored before it, so repeated characters do
// not show as repeated pairs; hexadecimal digits keep the stored form printable.
quint8 startingChain(const QByteArray& key) {
    // The starting chain depends on every key byte. For key "k" it is 90 * 31 + 107 = 2897, kept
    // modulo 256 as 81.
    quint8 chain = 0x5A;
    for (const char c : key)
        chain = quint8(chain * 31 + quint8(c));
    return chain;
}

quint8 keyByte(const QByteArray& key, qsizetype position) {
    // The key repeats: with a three-byte key, position 4 uses its second byte.
    return key.isEmpty() ? quint8(0xA5) : quint8(key[position % key.size()]);
}

QString scramble(const QString& text, const QByteArray& key) {
    const QByteArray plain = text.toUtf8();
    QByteArray mixed(plain.size(), '\0');
    quint8 chain = startingChain(key);
    for (qsizetype i = 0; i < plain.size(); ++i) {
        // The chain carried forward is the stored byte itself, which restore reads straight from
        // its input.
        chain = quint8(plain[i]) ^ keyByte(key, i) ^ quint8(chain + i);
        mixed[i] = char(chain);
    }
    return QString::fromLatin1(mixed.toHex().toUpper());
}

QString restore(const QString& stored, const QByteArray& key) {
    // Two hex digits per byte, so an odd length, or any character that is not a hex digit, gives
    // the empty text.
    if (stored.size() % 2 != 0)
        return {};
    const QByteArray digits = stored.toLatin1();
    for (const char c : digits)
        if (!std::isxdigit(quint8(c)))
            return {};
    const QByteArray mixed = QByteArray::fromHex(digits);
    QByteArray plain(mixed.size(), '\0');
    quint8 chain = startingChain(key);
    for (qsizetype i = 0; i < mixed.size(); ++i) {
        plain[i] = char(quint8(mixed[i]) ^ keyByte(key, i) ^ quint8(chain + i));
        // Chaining on the stored byte, as scramble does, keeps both directions in step.
        chain = quint8(mixed[i]);
    }
    return QString::fromUtf8(plain);
}

} // namespace

QString CryptoFix(const QString& text, const QString& key, CryptoDirection direction) {
    const QByteArray keyBytes = key.toUtf8();
    return direction == CryptoDirection::Store ? scramble(text, keyBytes) : restore(text, keyBytes);
}
