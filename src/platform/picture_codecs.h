#pragma once

#include <QImage>
#include <QSize>
#include <QString>

// Why a picture could not be read.
struct PictureProblem {
    enum class Kind { None, Unreadable, TooLarge };
    Kind kind = Kind::None;
    QSize size; // what a picture too large to read announced
};

// Reads a JPEG, PNG, BMP or GIF file, recognised by its content rather than its name.
// Returns Format_ARGB32 for pictures with transparency, Format_RGB32 otherwise, and a null
// image when the file is missing, damaged or truncated, or larger than the decoders allow
// (largestPicturePixels); problem, if given, tells which.
QImage readPicture(const QString& path, PictureProblem* problem = nullptr);
// The most pixels a picture may have to be read: the image readers' allocation limit.
qint64 largestPicturePixels();

// True when the file is a JPEG whose header announces progressive encoding. When the header
// cannot be read (missing file, not a JPEG, damaged header) it returns false and, if given,
// fills *error with the reason; *error is cleared whenever the header was read.
bool isProgressiveJpeg(const QString& path, QString* error = nullptr);

// Writes a baseline JPEG at the given quality (0 to 100), transparency flattened onto white.
// An existing file is replaced only once the new one is complete.
bool writeBaselineJpeg(const QImage& image, const QString& path, int quality = 80);
