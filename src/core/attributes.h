#pragma once

#include "core/color.h"

#include <QDomElement>
#include <QString>

// Reading attributes of a parsed record never fails: missing or malformed values give defaults.
QString getTextAttr(const QDomElement& node, const QString& name);
qint32 getIntAttr(const QDomElement& node, const QString& name, qint32 defaultValue);
// The same reading for a value already in hand.
qint32 intFromText(QStringView text, qint32 defaultValue);

// Colour texts: "0xRRGGBB" and "#RRGGBB", red first as people read them.
QString colorToHexText(Color color);
QString colorToHashText(Color color);
// Both throw FormError on a text that is not a non-negative number.
Color hexTextToColor(const QString& text);
Color hashTextToColor(const QString& text);

// True when the attribute holds exactly text (letter case counts); a missing one reads as empty.
bool attrEquals(const QDomElement& node, const QString& name, QLatin1String text);
// Sets target from a colour attribute that is present and not empty; throws FormError on a bad one.
void readColorAttr(const QDomElement& node, const QString& name, Color& target);
