#pragma once

#include <QString>

// Attribute values for the description file: the five markup characters become entities, line
// breaks and tabs become character references so they survive a reopen, and characters that
// XML cannot hold are dropped.
QString EscapeXml(const QString& text);

// Element names keep only letters a-z and A-Z, digits, space, underscore and hyphen.
QString KeepNameChars(const QString& text);
// Drops double quotes and angle brackets.
QString StripMarkupChars(const QString& text);

// Published addresses are disguised: "@" becomes ";" and "." becomes "=" when the text has an "@".
QString MaskEmail(const QString& text);
QString UnmaskEmail(const QString& text);

bool IsValidEmail(const QString& text);

// What an inspector edit box holds after a filter ran over what the user typed.
struct FilteredEdit {
    QString text;
    int caret = 0;
    bool changed = false;
};
FilteredEdit filterEdit(const QString& text, int caret, QString (*filter)(const QString&));
