/*
 * Tests readPicture, isProgressiveJpeg and writeBaselineJpeg against files in a temporary folder.
 * initTestCase builds the shared samples once: PNGs and a BMP saved by Qt, an interlaced PNG and
 * progressive, grey and CMYK JPEGs written directly with libpng and libjpeg, a GIF from raw bytes,
 * and broken files cut or altered from the sound ones. Later tests reach these by name through
 * file(). Data rows pair each file with an expected size, format and probed pixel within a
 * tolerance, or with the problem kind reported. The writing tests add their own files and check
 * quality ordering, replacing, flattening of alpha and refusal.
 */
#include "platform/picture_codecs.h"

#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>
#include <cstdio>
#include <jpeglib.h>
#include <png.h>
#include <vector>

namespace {

// Seven by five, so no row ends on a 4-byte boundary.
QImage smallPicture() {
    // The probe at (6, 4) used by several rows reads qRgb(6 × 30, 4 × 50, 200 − 6 × 20) = (180,
    // 200, 80).
    QImage picture(7, 5, QImage::Format_RGB32);
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x)
            picture.setPixel(x, y, qRgb(x * 30, y * 50, 200 - x * 20));
    }
    return picture;
}

// Whole 16-pixel blocks of one colour survive JPEG compression, chroma subsampling included,
// almost unchanged.
QImage blockPicture() {
    QImage picture(48, 32, QImage::Format_RGB32);
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x) {
            const int column = x / 16;
            const int row = y / 16;
            // For blockProbe (40, 24): column 2, row 1, giving qRgb(40 + 160, 200 − 120, 60 + 100)
            // = (200, 80, 160).
            picture.setPixel(x, y, qRgb(40 + 80 * column, 200 - 120 * row, 60 + 50 * column * row));
        }
    }
    return picture;
}

// Sits inside block column 2 (x 32 to 47) and row 1 (y 16 to 31), away from block edges.
const QPoint blockProbe(40, 24);

enum class JpegKind { Progressive, Grey, Cmyk };

// Writes the kinds of JPEG our own writer never produces.
bool writeJpegWithLibjpeg(const QImage& picture, const QString& path, JpegKind kind) {
    FILE* out = std::fopen(QFile::encodeName(path).constData(), "wb");
    if (!out)
        return false;
    jpeg_compress_struct cinfo;
    jpeg_error_mgr errors;
    // With libjpeg's standard error manager a fatal error ends the process instead of making this
    // return false.
    cinfo.err = jpeg_std_error(&errors);
    jpeg_create_compress(&cinfo);
    jpeg_stdio_dest(&cinfo, out);
    cinfo.image_width = JDIMENSION(picture.width());
    cinfo.image_height = JDIMENSION(picture.height());
    // Samples per pixel: 1 for grey, 4 for CMYK, 3 otherwise; the row buffer below is sized from
    // it.
    cinfo.input_components = kind == JpegKind::Grey ? 1 : kind == JpegKind::Cmyk ? 4 : 3;
    cinfo.in_color_space = kind == JpegKind::Grey   ? JCS_GRAYSCALE
                           : kind == JpegKind::Cmyk ? JCS_CMYK
                                                    : JCS_RGB;
    // Must follow setting in_color_space, since jpeg_set_defaults picks the colour handling from
    // it.
    jpeg_set_defaults(&cinfo);
    jpeg_set_quality(&cinfo, 90, TRUE);
    // Only this kind gets a multi-scan script; grey and CMYK stay baseline, as
    // tellsProgressiveJpeg expects.
    if (kind == JpegKind::Progressive)
        jpeg_simple_progression(&cinfo);
    jpeg_start_compress(&cinfo, TRUE);
    // One buffer reused for every scanline, e.g. 48 × 4 = 192 samples per CMYK row.
    std::vector<JSAMPLE> row(size_t(picture.width() * cinfo.input_components));
    for (int y = 0; y < picture.height(); ++y) {
        JSAMPLE* sample = row.data();
        for (int x = 0; x < picture.width(); ++x) {
            const QRgb pixel = picture.pixel(x, y);
            if (kind == JpegKind::Grey) {
                *sample++ = JSAMPLE(qGray(pixel));
            } else if (kind == JpegKind::Cmyk) {
                // Inverted inks, as CMYK JPEGs store them: black is the brightest channel.
                const int black = qMax(qRed(pixel), qMax(qGreen(pixel), qBlue(pixel)));
                // Example: (200, 80, 160) gives black 200 and inks 200, 102, 204; a pure black
                // pixel has black 0, so the inks are set to 0 rather than divided by zero.
                const auto ink = [black](int channel) { return black ? channel * 255 / black : 0; };
                *sample++ = JSAMPLE(ink(qRed(pixel)));
                *sample++ = JSAMPLE(ink(qGreen(pixel)));
                *sample++ = JSAMPLE(ink(qBlue(pixel)));
                *sample++ = JSAMPLE(black);
            } else {
                *sample++ = JSAMPLE(qRed(pixel));
                *sample++ = JSAMPLE(qGreen(pixel));
                *sample++ = JSAMPLE(qBlue(pixel));
            }
        }
        JSAMPROW rowPointer = row.data();
        // Rows go out one at a time through a pointer to the row pointer, as jpeg_write_scanlines
        // takes them.
        jpeg_write_scanlines(&cinfo, &rowPointer, 1);
    }
    jpeg_finish_compress(&cinfo);
    jpeg_destroy_compress(&cinfo);
    // The fclose result counts, so a failed final flush reports failure.
    return std::fclose(out) == 0;
}

// Qt writes no interlaced PNG.
bool writeInterlacedPng(const QImage& picture, const QString& path) {
    FILE* out = std::fopen(QFile::encodeName(path).constData(), "wb");
    if (!out)
        return false;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    png_init_io(png, out);
    // 8-bit RGB with Adam7 interlacing.
    png_set_IHDR(png, info, png_uint_32(picture.width()), png_uint_32(picture.height()), 8,
                 PNG_COLOR_TYPE_RGB, PNG_INTERLACE_ADAM7, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    // RGB888 packs three bytes per pixel, the layout colour type RGB at depth 8 takes; the
    // scanLine pointers point into rgb, which stays alive until the image is written.
    QImage rgb = picture.convertToFormat(QImage::Format_RGB888);
    std::vector<png_bytep> rows;
    for (int y = 0; y < rgb.height(); ++y)
        rows.push_back(rgb.scanLine(y));
    png_write_info(png, info);
    // png_write_image takes every row at once and runs the interlace passes over them itself.
    png_write_image(png, rows.data());
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return std::fclose(out) == 0;
}

// Three by two, four-colour palette, index 3 transparent. Rows: 0 1 2 / 2 1 3.
const unsigned char tinyGif[] = {0x47, 0x49, 0x46, 0x38, 0x39, 0x61, 0x03, 0x00, 0x02, 0x00, 0x81,
                                 0x00, 0x00, 0xC8, 0x1E, 0x28, 0x14, 0xB4, 0x3C, 0x0A, 0x14, 0xE6,
                                 0x00, 0x00, 0x00, 0x21, 0xF9, 0x04, 0x01, 0x00, 0x00, 0x03, 0x00,
                                 0x2C, 0x00, 0x00, 0x00, 0x00, 0x03, 0x00, 0x02, 0x00, 0x00, 0x02,
                                 0x04, 0x44, 0x24, 0x31, 0x05, 0x00, 0x3B};

QByteArray readBytes(const QString& path) {
    QFile file(path);
    // A missing or unreadable file gives an empty array, which callers then write or search as is.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

bool writeBytes(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    // True only if the file opened and every byte went out; an empty array yields a zero-length
    // file, as for empty.png.
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// Keeps the headers and half of the last scan.
QByteArray cutInsideLastScan(const QByteArray& jpeg) {
    // Example: a 1000-byte file whose last scan starts at 600 keeps its first 800 bytes.
    const qsizetype scanStart = jpeg.lastIndexOf("\xFF\xDA");
    return jpeg.left((scanStart + jpeg.size()) / 2);
}

bool closeTo(QRgb actual, QRgb expected, int tolerance) {
    // Compares all four channels including alpha; tolerance 0 demands an exact match.
    return qAbs(qRed(actual) - qRed(expected)) <= tolerance &&
           qAbs(qGreen(actual) - qGreen(expected)) <= tolerance &&
           qAbs(qBlue(actual) - qBlue(expected)) <= tolerance &&
           qAbs(qAlpha(actual) - qAlpha(expected)) <= tolerance;
}

QByteArray describe(QRgb colour) {
    // Failure text such as "200,80,160 alpha 255".
    return QByteArray::number(qRed(colour)) + ',' + QByteArray::number(qGreen(colour)) + ',' +
           QByteArray::number(qBlue(colour)) + " alpha " + QByteArray::number(qAlpha(colour));
}

} // namespace

class PictureCodecsTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void readsPicture_data();
    void readsPicture();
    void damagedFileGivesNullPicture_data();
    void damagedFileGivesNullPicture();
    void picturesBeyondTheLimitSaySo_data();
    void picturesBeyondTheLimitSaySo();
    void tellsProgressiveJpeg_data();
    void tellsProgressiveJpeg();
    void flattensTransparencyOntoWhite();
    void higherQualityKeepsMoreDetail();
    void replacesExistingFile();
    void refusesToWrite_data();
    void refusesToWrite();

private:
    QString file(const QString& name) const { return folder.filePath(name); }

    // Holds every sample and written file for the run.
    QTemporaryDir folder;
};

void PictureCodecsTest::initTestCase() {
    // All later tests read from this folder, so the run stops here if it can't be made.
    QVERIFY(folder.isValid());

    QImage withAlpha = smallPicture().convertToFormat(QImage::Format_ARGB32);
    // The one half-alpha pixel, probed by the "png with alpha" row.
    withAlpha.setPixel(2, 1, qRgba(10, 200, 30, 128));
    QVERIFY(withAlpha.save(file("alpha.png"), "PNG"));
    QVERIFY(smallPicture().save(file("opaque.png"), "PNG"));
    QVERIFY(smallPicture().save(file("picture.bmp"), "BMP"));
    QVERIFY(writeInterlacedPng(smallPicture(), file("interlaced.png")));

    QImage palette(7, 5, QImage::Format_Indexed8);
    // Only (4, 3) uses the translucent entry; the palette row probes it and expects ARGB32.
    palette.setColorTable({qRgb(0, 0, 255), qRgba(255, 0, 0, 128)});
    palette.fill(0);
    palette.setPixel(4, 3, 1);
    QVERIFY(palette.save(file("palette.png"), "PNG"));

    QImage grey16(7, 5, QImage::Format_Grayscale16);
    grey16.fill(QColor::fromRgba64(0x8080, 0x8080, 0x8080));
    QVERIFY(grey16.save(file("grey16.png"), "PNG"));

    QVERIFY(writeBaselineJpeg(blockPicture(), file("baseline.jpg")));
    QVERIFY(writeJpegWithLibjpeg(blockPicture(), file("progressive.jpg"), JpegKind::Progressive));
    QVERIFY(writeJpegWithLibjpeg(blockPicture(), file("grey.jpg"), JpegKind::Grey));
    QVERIFY(writeJpegWithLibjpeg(blockPicture(), file("cmyk.jpg"), JpegKind::Cmyk));
    QVERIFY(writeBytes(file("tiny.gif"),
                       QByteArray(reinterpret_cast<const char*>(tinyGif), sizeof tinyGif)));
    // PNG bytes under a .jpg name, so reading has to follow content rather than extension.
    QVERIFY(writeBytes(file("png-inside.jpg"), readBytes(file("opaque.png"))));

    const QByteArray baseline = readBytes(file("baseline.jpg"));
    const QByteArray png = readBytes(file("opaque.png"));
    QVERIFY(writeBytes(file("empty.png"), {}));
    QByteArray noise(512, Qt::Uninitialized);
    // Seed 7 makes the noise the same every run; the 512 bytes are filled as 128 32-bit words.
    QRandomGenerator(7).fillRange(reinterpret_cast<quint32*>(noise.data()), noise.size() / 4);
    QVERIFY(writeBytes(file("noise.jpg"), noise));
    // The three leading bytes let the file pass as JPEG at first and fail inside.
    QVERIFY(writeBytes(file("jpeg-signature-then-noise.jpg"), "\xFF\xD8\xFF" + noise));
    QVERIFY(writeBytes(file("cut-baseline.jpg"), cutInsideLastScan(baseline)));
    QVERIFY(writeBytes(file("cut-progressive.jpg"),
                       cutInsideLastScan(readBytes(file("progressive.jpg")))));
    // The first 20 bytes end inside the headers.
    QVERIFY(writeBytes(file("cut-header.jpg"), baseline.left(20)));
    QByteArray huge = baseline;
    // Only the dimensions in this header change; everything else stays from baseline.jpg, so size
    // is the file's only fault and the test expects TooLarge for it.
    const qsizetype frame = huge.indexOf("\xFF\xC0");
    QVERIFY(frame > 0);
    huge.replace(frame + 5, 4, "\xEA\x60\xEA\x60"); // 60000 x 60000
    QVERIFY(writeBytes(file("huge.jpg"), huge));
    // Offset just past the first "IDAT" tag; cut.png ends four bytes after it, inside the image
    // data.
    const qsizetype imageData = png.indexOf("IDAT") + 4;
    QVERIFY(writeBytes(file("cut.png"), png.left(imageData + 4)));
    QByteArray damaged = png;
    // Flips bits of one byte in the image data while leaving the file length unchanged.
    damaged[imageData + 2] = char(damaged[imageData + 2] ^ 0x5A);
    QVERIFY(writeBytes(file("damaged.png"), damaged));
}

void PictureCodecsTest::readsPicture_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QPoint>("probe");
    QTest::addColumn<QRgb>("colour");
    QTest::addColumn<int>("tolerance");
    QTest::addColumn<QImage::Format>("format");

    const QSize small(7, 5);
    const QSize blocks(48, 32);
    // The JPEG rows take their expected colour from blockPicture at the same probe; the grey row
    // expects qGray of that colour.
    const QRgb block = blockPicture().pixel(blockProbe);
    const int grey = qGray(block);
    QTest::newRow("png with alpha") << "alpha.png" << small << QPoint(2, 1)
                                    << qRgba(10, 200, 30, 128) << 0 << QImage::Format_ARGB32;
    QTest::newRow("opaque png") << "opaque.png" << small << QPoint(6, 4) << qRgb(180, 200, 80) << 0
                                << QImage::Format_RGB32;
    QTest::newRow("palette png with translucent entry")
        << "palette.png" << small << QPoint(4, 3) << qRgba(255, 0, 0, 128) << 0
        << QImage::Format_ARGB32;
    // The 16-bit grey 0x8080 fill is expected back as 8-bit 128 in RGB32, exactly.
    QTest::newRow("16-bit grey png") << "grey16.png" << small << QPoint(3, 2) << qRgb(128, 128, 128)
                                     << 0 << QImage::Format_RGB32;
    QTest::newRow("interlaced png") << "interlaced.png" << small << QPoint(6, 4)
                                    << qRgb(180, 200, 80) << 0 << QImage::Format_RGB32;
    QTest::newRow("png named .jpg") << "png-inside.jpg" << small << QPoint(6, 4)
                                    << qRgb(180, 200, 80) << 0 << QImage::Format_RGB32;
    // JPEG rows allow 10 per channel for compression loss.
    QTest::newRow("baseline jpeg")
        << "baseline.jpg" << blocks << blockProbe << block << 10 << QImage::Format_RGB32;
    QTest::newRow("progressive jpeg")
        << "progressive.jpg" << blocks << blockProbe << block << 10 << QImage::Format_RGB32;
    QTest::newRow("grey jpeg") << "grey.jpg" << blocks << blockProbe << qRgb(grey, grey, grey) << 10
                               << QImage::Format_RGB32;
    // The CMYK file, written with inverted inks, must decode back to the original block colour.
    QTest::newRow("cmyk jpeg") << "cmyk.jpg" << blocks << blockProbe << block << 10
                               << QImage::Format_RGB32;
    QTest::newRow("bmp") << "picture.bmp" << small << QPoint(6, 4) << qRgb(180, 200, 80) << 0
                         << QImage::Format_RGB32;
    // (2, 0) holds palette index 2; the transparent index makes the expected format ARGB32.
    QTest::newRow("gif with transparent index") << "tiny.gif" << QSize(3, 2) << QPoint(2, 0)
                                                << qRgb(10, 20, 230) << 0 << QImage::Format_ARGB32;
}

void PictureCodecsTest::readsPicture() {
    QFETCH(QString, name);
    QFETCH(QSize, size);
    QFETCH(QPoint, probe);
    QFETCH(QRgb, colour);
    QFETCH(int, tolerance);
    QFETCH(QImage::Format, format);

    const QImage picture = readPicture(file(name));
    QCOMPARE(picture.size(), size);
    QCOMPARE(picture.format(), format);
    // The probe must lie inside the expected size, which the comparison above has already
    // confirmed.
    const QRgb actual = picture.pixel(probe);
    QVERIFY2(closeTo(actual, colour, tolerance),
             describe(actual) + " instead of " + describe(colour));
}

void PictureCodecsTest::damagedFileGivesNullPicture_data() {
    QTest::addColumn<QString>("name");

    QTest::newRow("missing file") << "missing.png";
    QTest::newRow("empty file") << "empty.png";
    QTest::newRow("random bytes named .jpg") << "noise.jpg";
    QTest::newRow("jpeg signature then random bytes") << "jpeg-signature-then-noise.jpg";
    QTest::newRow("baseline jpeg cut inside its scan") << "cut-baseline.jpg";
    QTest::newRow("progressive jpeg cut inside its last scan") << "cut-progressive.jpg";
    QTest::newRow("jpeg cut inside its header") << "cut-header.jpg";
    QTest::newRow("jpeg claiming 60000 x 60000 pixels") << "huge.jpg";
    QTest::newRow("png cut inside its image data") << "cut.png";
    QTest::newRow("png with damaged image data") << "damaged.png";
}

void PictureCodecsTest::damagedFileGivesNullPicture() {
    QFETCH(QString, name);

    PictureProblem problem;
    // readPicture fills problem for each of these cases; the missing file counts as Unreadable.
    QVERIFY(readPicture(file(name), &problem).isNull());
    // The one with a sound header is only too large.
    QCOMPARE(problem.kind, name == u"huge.jpg" ? PictureProblem::Kind::TooLarge
                                               : PictureProblem::Kind::Unreadable);
}

void PictureCodecsTest::picturesBeyondTheLimitSaySo_data() {
    QTest::addColumn<QString>("format");
    QTest::newRow("jpeg") << "jpg";
    QTest::newRow("png") << "png";
    QTest::newRow("bmp, read by Qt") << "bmp";
}

// Sound pictures above the readers' limit are told apart from damaged ones, with their size.
void PictureCodecsTest::picturesBeyondTheLimitSaySo() {
    QFETCH(QString, format);
    // 700 × 500 = 350000 pixels, above the 262144 allowed once the limit drops to a megabyte.
    QImage big(700, 500, QImage::Format_RGB32);
    big.fill(Qt::darkCyan);
    const QString path = file(QStringLiteral("big.") + format);
    QVERIFY(big.save(path));
    PictureProblem problem;
    // At the usual limit the same file reads with no problem, so the later TooLarge comes from the
    // limit alone.
    QCOMPARE(readPicture(path, &problem).size(), QSize(700, 500));
    QCOMPARE(problem.kind, PictureProblem::Kind::None);

    const int limit = QImageReader::allocationLimit();
    QImageReader::setAllocationLimit(1); // a megabyte: 262144 pixels
    const QImage refused = readPicture(path, &problem);
    // Restored before any check, since a failing QCOMPARE returns early and would leave the limit
    // at a megabyte for later tests.
    QImageReader::setAllocationLimit(limit);
    QVERIFY(refused.isNull());
    QCOMPARE(problem.kind, PictureProblem::Kind::TooLarge);
    // The size from the header is reported even though no pixels were decoded.
    QCOMPARE(problem.size, QSize(700, 500));
}

void PictureCodecsTest::tellsProgressiveJpeg_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("progressive");
    QTest::addColumn<bool>("headerReadable");

    QTest::newRow("progressive jpeg") << "progressive.jpg" << true << true;
    QTest::newRow("jpeg of our writer") << "baseline.jpg" << false << true;
    QTest::newRow("grey baseline jpeg") << "grey.jpg" << false << true;
    QTest::newRow("png") << "opaque.png" << false << false;
    QTest::newRow("png named .jpg") << "png-inside.jpg" << false << false;
    QTest::newRow("jpeg cut inside its header") << "cut-header.jpg" << false << false;
    QTest::newRow("empty file") << "empty.png" << false << false;
    QTest::newRow("missing file") << "missing.jpg" << false << false;
}

void PictureCodecsTest::tellsProgressiveJpeg() {
    QFETCH(QString, name);
    QFETCH(bool, progressive);
    QFETCH(bool, headerReadable);

    // Starts non-empty, so a readable header must clear the text rather than leave it.
    QString error = "left over";
    QCOMPARE(isProgressiveJpeg(file(name), &error), progressive);
    // The error stays empty exactly for readable JPEG headers; PNG content, even under a .jpg
    // name, counts as unreadable.
    QVERIFY2(error.isEmpty() == headerReadable, qPrintable(error));
}

void PictureCodecsTest::flattensTransparencyOntoWhite() {
    QImage picture(32, 16, QImage::Format_ARGB32);
    // Left half fully transparent, right half red at alpha 128.
    picture.fill(Qt::transparent);
    for (int y = 0; y < 16; ++y) {
        for (int x = 16; x < 32; ++x)
            picture.setPixel(x, y, qRgba(255, 0, 0, 128));
    }
    const QString path = file("flattened.jpg");
    QVERIFY(writeBaselineJpeg(picture, path));

    const QImage written = readPicture(path);
    QCOMPARE(written.size(), picture.size());
    // Transparent over white reads as white within 6; red at alpha 128 over white gives 255 − 255
    // × 128 / 255 ≈ 127 for green and blue, so (255, 127, 127) within 10.
    QVERIFY2(closeTo(written.pixel(8, 8), qRgb(255, 255, 255), 6), describe(written.pixel(8, 8)));
    QVERIFY2(closeTo(written.pixel(24, 8), qRgb(255, 127, 127), 10),
             describe(written.pixel(24, 8)));
}

void PictureCodecsTest::higherQualityKeepsMoreDetail() {
    // Random pixels keep detail at every frequency, so file size follows quality.
    QImage noise(64, 64, QImage::Format_RGB32);
    QRandomGenerator random(11);
    for (int y = 0; y < noise.height(); ++y) {
        for (int x = 0; x < noise.width(); ++x)
            noise.setPixel(x, y, random.generate() | 0xFF000000);
    }
    QVERIFY(writeBaselineJpeg(noise, file("low.jpg"), 20));
    // The check needs the default quality's file to land strictly between the files at 20 and 95.
    QVERIFY(writeBaselineJpeg(noise, file("default.jpg")));
    QVERIFY(writeBaselineJpeg(noise, file("high.jpg"), 95));

    const qint64 low = QFileInfo(file("low.jpg")).size();
    const qint64 usual = QFileInfo(file("default.jpg")).size();
    const qint64 high = QFileInfo(file("high.jpg")).size();
    QVERIFY2(low < usual && usual < high,
             qPrintable(QString("%1 < %2 < %3 bytes").arg(low).arg(usual).arg(high)));
}

void PictureCodecsTest::replacesExistingFile() {
    const QString path = file("replaced.jpg");
    // Non-JPEG content is put in place first; the size read back afterwards shows it was replaced.
    QVERIFY(writeBytes(path, "an older file"));

    QVERIFY(writeBaselineJpeg(blockPicture(), path));
    QCOMPARE(readPicture(path).size(), blockPicture().size());
}

void PictureCodecsTest::refusesToWrite_data() {
    QTest::addColumn<QImage>("picture");
    QTest::addColumn<QString>("name");

    QTest::newRow("folder does not exist") << blockPicture() << "no-such-folder/out.jpg";
    QTest::newRow("null picture") << QImage() << "null.jpg";
}

void PictureCodecsTest::refusesToWrite() {
    QFETCH(QImage, picture);
    QFETCH(QString, name);

    QVERIFY(!writeBaselineJpeg(picture, file(name)));
    // Neither refusal may leave a file behind, not even a partial one.
    QVERIFY(!QFileInfo::exists(file(name)));
}

QTEST_GUILESS_MAIN(PictureCodecsTest)
#include "tst_picture_codecs.moc"
