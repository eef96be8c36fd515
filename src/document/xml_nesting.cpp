#include "document/xml_nesting.h"

#include <cstring>

namespace {

bool startsAt(const QByteArray& text, qsizetype at, const char* prefix) {
    const qsizetype length = qsizetype(std::strlen(prefix));
    return text.size() - at >= length && std::memcmp(text.constData() + at, prefix, length) == 0;
}

// The position just past the first occurrence of end at or after from, or the text's end.
qsizetype skipPast(const QByteArray& text, qsizetype from, const char* end) {
    const qsizetype found = text.indexOf(end, from);
    return found < 0 ? text.size() : found + qsizetype(std::strlen(end));
}

// The position just past the ">" that closes the tag starting at from, quoted values skipped;
// selfClosing tells whether the tag ended with "/>".
qsizetype skipTag(const QByteArray& text, qsizetype from, bool* selfClosing) {
    char quote = 0;
    for (qsizetype i = from; i < text.size(); ++i) {
        const char c = text[i];
        if (quote) {
            if (c == quote)
                quote = 0;
        } else if (c == '"' || c == '\'') {
            quote = c;
        } else if (c == '>') {
            *selfClosing = text[i - 1] == '/';
            return i + 1;
        }
    }
    *selfClosing = false;
    return text.size();
}

} // namespace

bool nestsDeeperThan(const QByteArray& text, int limit) {
    int depth = 0;
    qsizetype i = 0;
    while ((i = text.indexOf('<', i)) >= 0) {
        if (startsAt(text, i, "<!--")) {
            i = skipPast(text, i + 4, "-->");
        } else if (startsAt(text, i, "<![CDATA[")) {
            i = skipPast(text, i + 9, "]]>");
        } else if (startsAt(text, i, "<?")) {
            i = skipPast(text, i + 2, "?>");
        } else if (startsAt(text, i, "<!")) {
            i = skipPast(text, i + 2, ">"); // a document type; the format has no internal subset
        } else if (startsAt(text, i, "</")) {
            --depth;
            i = skipPast(text, i + 2, ">");
        } else {
            bool selfClosing = false;
            i = skipTag(text, i + 1, &selfClosing);
            if (!selfClosing && ++depth > limit)
                return true;
        }
    }
    return false;
}
