#pragma once

#include "core/color.h"

#include <QString>

// One record of the description file: "<tag", then one attribute a line, then the closing and
// an empty line. Values are written as given; callers escape texts that need it.
class RecordText {
public:
    explicit RecordText(QLatin1String tag);

    // indent is the number of spaces before the attribute name: one, or two for some font lines.
    RecordText& attr(QLatin1String name, const QString& value, int indent = 1);
    RecordText& attr(QLatin1String name, int value, int indent = 1);
    RecordText& color(QLatin1String name, Color value, int indent = 1);
    // A fixed line such as " password=\"true\"", written only when on.
    RecordText& flag(bool on, const QString& line);
    // Raw text, for the items between a start tag and its closing.
    RecordText& raw(const QString& text);

    QString close(QLatin1String closing);

private:
    QString text_;
};
