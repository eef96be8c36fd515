/*
 * Text filters for form names, XML attribute values and published addresses, plus a check of
 * e-mail syntax and the caret rule for filtered edit boxes.
 */
#include "core/text_helpers.h"

#include <QRegularExpression>

namespace {

// The character ranges XML 1.0 allows; EscapeXml drops anything outside them.
bool isXmlChar(char32_t c) {
    return c == 0x9 || c == 0xA || c == 0xD || (c >= 0x20 && c <= 0xD7FF) ||
           (c >= 0xE000 && c <= 0xFFFD) || (c >= 0x10000 && c <= 0x10FFFF);
}

} // namespace

QString EscapeXml(const QString& text) {
    QString result;
    result.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        switch (c.unicode()) {
        case u'"':
            result += QLatin1String("&quot;");
            break;
        case u'\'':
            result += QLatin1String("&apos;");
            break;
        case u'&':
            result += QLatin1String("&amp;");
            break;
        case u'<':
            result += QLatin1String("&lt;");
            break;
        case u'>':
            result += QLatin1String("&gt;");
            break;
        case u'\r':
            result += QLatin1String("&#13;");
            break;
        case u'\n':
            result += QLatin1String("&#10;");
            break;
        case u'\t':
            result += QLatin1String("&#9;");
            break;
        default:
            // A surrogate pair is copied whole and the index skips its second half; a lone
            // surrogate of either kind is dropped.
            if (c.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) {
                result += c;
                result += text.at(++i);
            } else if (!c.isSurrogate() && isXmlChar(c.unicode())) {
                result += c;
            }
        }
    }
    return result;
}

QString KeepNameChars(const QString& text) {
    QString result;
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if ((u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || (u >= '0' && u <= '9') ||
            u == ' ' || u == '_' || u == '-')
            result += c;
    }
    return result;
}

QString StripMarkupChars(const QString& text) {
    QString result = text;
    result.remove(u'"').remove(u'<').remove(u'>');
    return result;
}

QString MaskEmail(const QString& text) {
    if (!text.contains(u'@'))
        return text;
    return QString(text).replace(u'@', u';').replace(u'.', u'=');
}

QString UnmaskEmail(const QString& text) {
    // Every ";" and "=" turns back, including any that were in the text before masking.
    return QString(text).replace(u';', u'@').replace(u'=', u'.');
}

bool IsValidEmail(const QString& text) {
    static const QRegularExpression address(
        QStringLiteral(R"([_a-zA-Z\d\-\.]+@([_a-zA-Z\d\-]+(\.[_a-zA-Z\d\-]+)+))"),
        QRegularExpression::CaseInsensitiveOption);
    return address.match(text).hasMatch();
}

FilteredEdit filterEdit(const QString& text, int caret, QString (*filter)(const QString&)) {
    const QString filtered = filter(text);
    if (filtered == text)
        return {text, caret, false};
    // The caret moves back one place, kept between 0 and the new length; a text the filter leaves
    // as it was keeps its caret and reports no change.
    return {filtered, qBound(0, caret - 1, int(filtered.size())), true};
}
