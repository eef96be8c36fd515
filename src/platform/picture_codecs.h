#pragma once

#include <QImage>
#include <QString>

// Reads a JPEG, PNG, BMP or GIF file, recognised by its content rather than its name.
// Returns Format_ARGB32 for pictures with transparency, Format_RGB32 otherwise, and a null
// image when the file is missing, damaged or truncated.
QImage readPicture(const QString& path);

// True when the file is a JPEG whose header announces progressive encoding. When the header
// cannot be read (missing file, not a JPEG, damaged header) it returns false and, if given,
// fills *error with the reason; *error is cleared whenever the header was read.
bool isProgressiveJpeg(const QString& path, QString* error = nullptr);

// Writes a baseline JPEG at the given quality (0 to 100), transparency flattened onto white.
// An existing file is replaced only once the new one is complete.
bool writeBaselineJpeg(const QImage& image, const QString& path, int quality = 80);
