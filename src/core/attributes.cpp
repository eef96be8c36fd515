/*
 * Reads integers and colours from form attributes. parseInteger accepts decimal or hexadecimal and
 * keeps results within 32-bit signed range; hexadecimal values up to 0xFFFFFFFF wrap to negative
 * numbers. Integer readers fall back to a default on bad text, while colour readers throw
 * FormError. Colour texts are red first and are converted through the Color channel helpers.
 */
#include "core/attributes.h"

#include "core/form_error.h"

#include <optional>

namespace {

// Decimal, or hexadecimal after "0x" or "$"; nullopt when the text is no 32-bit signed integer.
std::optional<qint64> parseInteger(QStringView text) {
    QStringView digits = text.trimmed();
    bool negative = false;
    // One sign is taken; a second sign, after it or after the hex prefix, is rejected below, so
    // "--5" gives nullopt.
    if (digits.startsWith(u'-') || digits.startsWith(u'+')) {
        negative = digits.startsWith(u'-');
        digits = digits.mid(1);
    }
    int base = 10;
    if (digits.startsWith(QLatin1String("0x"), Qt::CaseInsensitive)) {
        digits = digits.mid(2);
        base = 16;
    } else if (digits.startsWith(u'$')) {
        digits = digits.mid(1);
        base = 16;
    }
    if (digits.isEmpty() || digits.startsWith(u'+') || digits.startsWith(u'-'))
        return std::nullopt;
    bool ok = false;
    const qint64 magnitude = digits.toLongLong(&ok, base);
    if (!ok)
        return std::nullopt;
    const qint64 value = negative ? -magnitude : magnitude;
    // "0xFFFFFFFF" gives 4294967295 and wraps to -1; "-0x10" is not wrapped and gives -16.
    if (base == 16 && !negative && value <= 0xFFFFFFFFLL)
        return qint32(quint32(value)); // hexadecimal literals wrap into the signed range
    if (value < INT32_MIN || value > INT32_MAX)
        return std::nullopt;
    return value;
}

QString rgbDigits(Color color) {
    // Two upper-case hex digits per channel, red first: red 255, green 128, blue 0 gives "FF8000".
    return QStringLiteral("%1%2%3")
        .arg(colorRed(color), 2, 16, QLatin1Char('0'))
        .arg(colorGreen(color), 2, 16, QLatin1Char('0'))
        .arg(colorBlue(color), 2, 16, QLatin1Char('0'))
        .toUpper();
}

} // namespace

QString getTextAttr(const QDomElement& node, const QString& name) {
    return node.attribute(name);
}

qint32 getIntAttr(const QDomElement& node, const QString& name, qint32 defaultValue) {
    if (!node.hasAttribute(name))
        return defaultValue;
    return intFromText(node.attribute(name), defaultValue);
}

qint32 intFromText(QStringView text, qint32 defaultValue) {
    return qint32(parseInteger(text).value_or(defaultValue));
}

QString colorToHexText(Color color) {
    return QStringLiteral("0x") + rgbDigits(color);
}

QString colorToHashText(Color color) {
    return QStringLiteral("#") + rgbDigits(color);
}

Color hexTextToColor(const QString& text) {
    const std::optional<qint64> value = parseInteger(text);
    // "0xFFFFFFFF" wraps to -1 in parseInteger and is therefore rejected here.
    if (!value || *value < 0)
        throw FormError(QStringLiteral("'%1' is not a valid colour value.").arg(text));
    // Only the low 24 bits count: "0x1FF0000" keeps FF0000, which is red 255.
    const quint32 rgb = quint32(*value) & 0xFFFFFF;
    return rgbColor(int(rgb >> 16), int(rgb >> 8), int(rgb));
}

Color hashTextToColor(const QString& text) {
    // Every "#" is removed, not only a leading one, before the text is read as hexadecimal:
    // "#FF8000" becomes "0xFF8000".
    return hexTextToColor(QStringLiteral("0x") + QString(text).remove(u'#'));
}

bool attrEquals(const QDomElement& node, const QString& name, QLatin1String text) {
    return node.attribute(name) == text;
}

void readColorAttr(const QDomElement& node, const QString& name, Color& target) {
    const QString text = node.attribute(name);
    // A missing or empty attribute leaves target unchanged.
    if (!text.isEmpty())
        target = hexTextToColor(text);
}
