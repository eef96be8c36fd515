/*
 * Builds one record by appending to a single string. The constructor writes the opening, and each
 * attr, color or flag call adds a line ending in CRLF. close adds the closing and an empty line,
 * then hands the text back, so it must be the last call in the chain.
 */
#include "elements/record_text.h"

#include "core/attributes.h"

namespace {
const QLatin1String kLineEnd("\r\n");
}

RecordText::RecordText(QLatin1String tag) {
    // Reserving room up front avoids repeated growth of the string while lines are appended.
    text_.reserve(512);
    text_ += u'<';
    text_ += tag;
    text_ += kLineEnd;
}

RecordText& RecordText::attr(QLatin1String name, const QString& value, int indent) {
    text_ += QString(indent, u' ');
    text_ += name;
    text_ += QLatin1String("=\"");
    text_ += value;
    text_ += u'"';
    text_ += kLineEnd;
    return *this;
}

RecordText& RecordText::attr(QLatin1String name, int value, int indent) {
    // Numbers are written in plain decimal form, for example 16 becomes "16".
    return attr(name, QString::number(value), indent);
}

RecordText& RecordText::color(QLatin1String name, Color value, int indent) {
    return attr(name, colorToHexText(value), indent);
}

RecordText& RecordText::flag(bool on, const QString& line) {
    if (on) {
        text_ += line;
        text_ += kLineEnd;
    }
    return *this;
}

RecordText& RecordText::raw(const QString& text) {
    text_ += text;
    return *this;
}

QString RecordText::close(QLatin1String closing) {
    text_ += closing;
    text_ += kLineEnd;
    // The second line end leaves the empty line that separates one record from the next.
    text_ += kLineEnd;
    return text_;
}
