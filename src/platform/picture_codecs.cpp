/*
 * Reads picture files into QImage and writes them out as baseline JPEG. readPicture loads the
 * whole file and picks a decoder from its leading bytes: libjpeg for JPEG, libpng for PNG,
 * QImageReader for anything else. Each path compares the stated dimensions with
 * largestPicturePixels before allocating, and reports a refused size through a QSize that
 * readPicture turns into TooLarge. isProgressiveJpeg runs only libjpeg's header parse.
 * writeBaselineJpeg flattens the picture onto white as RGB888 and streams libjpeg's output through
 * a JpegDestination into a QSaveFile that is committed only after encoding succeeds.
 */
#include "platform/picture_codecs.h"

#include <QBuffer>
#include <QFile>
#include <QImageReader>
#include <QSaveFile>
#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <jerror.h>
#include <jpeglib.h>
#include <png.h>

// libjpeg and libpng report errors by longjmp back into the function that called setjmp. The
// functions doing so keep only plain C data alive across the jump, and write their results through
// pointers into the caller's frame, so no C++ destructor is ever skipped.

namespace {

bool hasJpegSignature(const QByteArray& data) {
    return data.startsWith("\xFF\xD8\xFF");
}

bool hasPngSignature(const QByteArray& data) {
    return data.startsWith("\x89PNG\r\n\x1A\n");
}

// Qt's own readers refuse pictures above this size; a damaged header must not demand gigabytes.
bool fitsAllocationLimit(quint64 width, quint64 height) {
    const qint64 limit = largestPicturePixels();
    // The product is taken in 64 bits so two 32-bit dimensions cannot wrap; a limit of 0 accepts
    // any size.
    return limit == 0 || width * height <= quint64(limit);
}

bool readWholeFile(const QString& path, QByteArray* data, QString* error) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        *error = file.errorString();
        return false;
    }
    *data = file.readAll();
    return true;
}

struct JpegErrorManager {
    jpeg_error_mgr base;
    std::jmp_buf jump;
    char message[JMSG_LENGTH_MAX];
};

// Installed as error_exit and reached through ERREXIT: the text lands in the manager's buffer
// before the jump, so it outlives the failed decoder.
[[noreturn]] void abandonJpeg(j_common_ptr cinfo) {
    auto* manager = reinterpret_cast<JpegErrorManager*>(cinfo->err);
    manager->base.format_message(cinfo, manager->message);
    std::longjmp(manager->jump, 1);
}

// Warnings stay silent. Running out of data is the one taken as fatal: libjpeg would otherwise
// hand back a truncated picture padded with grey.
void filterJpegMessage(j_common_ptr cinfo, int level) {
    if (level < 0 && cinfo->err->msg_code == JWRN_JPEG_EOF)
        abandonJpeg(cinfo);
}

// The result must go into cinfo.err before jpeg_create_*, and base must stay the first member,
// since the handlers cast cinfo->err back to JpegErrorManager.
jpeg_error_mgr* useJpegErrors(JpegErrorManager& manager) {
    jpeg_std_error(&manager.base);
    manager.base.error_exit = abandonJpeg;
    manager.base.emit_message = filterJpegMessage;
    manager.message[0] = '\0';
    return &manager.base;
}

void useJpegSource(jpeg_decompress_struct* cinfo, const QByteArray& data) {
    jpeg_mem_src(cinfo, reinterpret_cast<const unsigned char*>(data.constData()),
                 static_cast<unsigned long>(data.size()));
}

// The error manager comes from the caller so the message written by abandonJpeg can still be read
// after this returns false.
bool readJpegHeader(const QByteArray& data, JpegErrorManager* errors, bool* progressive) {
    jpeg_decompress_struct cinfo;
    cinfo.err = useJpegErrors(*errors);
    if (setjmp(errors->jump)) {
        jpeg_destroy_decompress(&cinfo);
        return false;
    }
    jpeg_create_decompress(&cinfo);
    useJpegSource(&cinfo, data);
    jpeg_read_header(&cinfo, TRUE);
    *progressive = cinfo.progressive_mode;
    jpeg_destroy_decompress(&cinfo);
    return true;
}

bool decodeJpeg(const QByteArray& data, QImage* picture, QSize* tooLarge) {
    jpeg_decompress_struct cinfo;
    JpegErrorManager errors;
    cinfo.err = useJpegErrors(errors);
    if (setjmp(errors.jump)) {
        jpeg_destroy_decompress(&cinfo);
        return false;
    }
    jpeg_create_decompress(&cinfo);
    useJpegSource(&cinfo, data);
    jpeg_read_header(&cinfo, TRUE);
    // Checked before decompressing: a progressive picture is buffered whole at that point.
    if (!fitsAllocationLimit(cinfo.image_width, cinfo.image_height)) {
        *tooLarge = QSize(int(cinfo.image_width), int(cinfo.image_height));
        // Jumping out with tooLarge already set makes readPicture report TooLarge rather than
        // Unreadable.
        ERREXIT(&cinfo, JERR_WIDTH_OVERFLOW);
    }
    // libjpeg cannot turn CMYK into RGB itself.
    const bool cmyk = cinfo.jpeg_color_space == JCS_CMYK || cinfo.jpeg_color_space == JCS_YCCK;
    // YCCK is also asked for as CMYK, so libjpeg converts it to the inverted inks the loop below
    // expects.
    cinfo.out_color_space = cmyk ? JCS_CMYK : JCS_RGB;
    jpeg_start_decompress(&cinfo);
    *picture = QImage(int(cinfo.output_width), int(cinfo.output_height), QImage::Format_RGB32);
    if (picture->isNull())
        ERREXIT1(&cinfo, JERR_OUT_OF_MEMORY, 0);
    // One scanline in the image pool, 3 or 4 bytes per pixel to match out_color_space; it goes
    // away with the decompressor.
    JSAMPARRAY row = cinfo.mem->alloc_sarray(reinterpret_cast<j_common_ptr>(&cinfo), JPOOL_IMAGE,
                                             cinfo.output_width * cinfo.output_components, 1);
    while (cinfo.output_scanline < cinfo.output_height) {
        auto* out = reinterpret_cast<QRgb*>(picture->scanLine(int(cinfo.output_scanline)));
        jpeg_read_scanlines(&cinfo, row, 1);
        const JSAMPLE* in = row[0];
        for (JDIMENSION x = 0; x < cinfo.output_width; ++x) {
            if (cmyk) {
                // CMYK JPEGs store the inks inverted, following the Adobe marker convention.
                const int black = in[3];
                // Each inverted ink is scaled by the inverted black: 200, 100, 50 with 128 gives
                // red 200*128/255 = 100, green 50, blue 25.
                out[x] = qRgb(in[0] * black / 255, in[1] * black / 255, in[2] * black / 255);
                in += 4;
            } else {
                out[x] = qRgb(in[0], in[1], in[2]);
                in += 3;
            }
        }
    }
    // Not finishing the decompression on purpose: a file missing only its end marker is whole.
    jpeg_destroy_decompress(&cinfo);
    return true;
}

// Streams the compressed bytes into a device; a failed write aborts the encoding.
struct JpegDestination {
    jpeg_destination_mgr base;
    QIODevice* device;
    JOCTET chunk[16384];
};

void startJpegOutput(j_compress_ptr cinfo) {
    auto* destination = reinterpret_cast<JpegDestination*>(cinfo->dest);
    destination->base.next_output_byte = destination->chunk;
    destination->base.free_in_buffer = sizeof destination->chunk;
}

void writeJpegBytes(j_compress_ptr cinfo, qint64 size) {
    auto* destination = reinterpret_cast<JpegDestination*>(cinfo->dest);
    const auto* bytes = reinterpret_cast<const char*>(destination->chunk);
    // A short write jumps to the setjmp in encodeBaselineJpeg, which then returns false.
    if (destination->device->write(bytes, size) != size)
        ERREXIT(cinfo, JERR_FILE_WRITE);
}

boolean flushJpegChunk(j_compress_ptr cinfo) {
    // All 16384 bytes are written without looking at free_in_buffer, since libjpeg asks for a
    // flush only when the chunk is full.
    writeJpegBytes(cinfo, sizeof JpegDestination::chunk);
    startJpegOutput(cinfo);
    return TRUE;
}

void finishJpegOutput(j_compress_ptr cinfo) {
    // Writes only the used part: with 1000 bytes still free, 15384 go out.
    writeJpegBytes(cinfo, qint64(sizeof JpegDestination::chunk - cinfo->dest->free_in_buffer));
}

// The image is non-const because its scanLine gives the writable row pointer JSAMPROW needs; rows
// must hold 3 bytes per pixel, as flattenedOntoWhite produces.
bool encodeBaselineJpeg(QImage& rgb888, int quality, QIODevice* device) {
    jpeg_compress_struct cinfo;
    JpegErrorManager errors;
    JpegDestination destination;
    destination.base.init_destination = startJpegOutput;
    destination.base.empty_output_buffer = flushJpegChunk;
    destination.base.term_destination = finishJpegOutput;
    destination.device = device;
    cinfo.err = useJpegErrors(errors);
    if (setjmp(errors.jump)) {
        jpeg_destroy_compress(&cinfo);
        return false;
    }
    jpeg_create_compress(&cinfo);
    cinfo.dest = &destination.base;
    cinfo.image_width = JDIMENSION(rgb888.width());
    cinfo.image_height = JDIMENSION(rgb888.height());
    cinfo.input_components = 3;
    cinfo.in_color_space = JCS_RGB;
    jpeg_set_defaults(&cinfo); // sequential, not progressive
    // Must follow jpeg_set_defaults, which sets its own quality; TRUE keeps the quantisation
    // tables within baseline limits.
    jpeg_set_quality(&cinfo, quality, TRUE);
    jpeg_start_compress(&cinfo, TRUE);
    while (cinfo.next_scanline < cinfo.image_height) {
        JSAMPROW row = rgb888.scanLine(int(cinfo.next_scanline));
        jpeg_write_scanlines(&cinfo, &row, 1);
    }
    jpeg_finish_compress(&cinfo);
    jpeg_destroy_compress(&cinfo);
    return true;
}

struct PngSource {
    const QByteArray* data;
    qsizetype position;
};

void readPngBytes(png_structp png, png_bytep target, png_size_t length) {
    auto* source = static_cast<PngSource*>(png_get_io_ptr(png));
    // Compared as bytes remaining, so position never passes the end; a short file ends through
    // png_error and the jump in abandonPng.
    if (source->data->size() - source->position < qsizetype(length))
        png_error(png, "truncated file");
    std::memcpy(target, source->data->constData() + source->position, length);
    source->position += qsizetype(length);
}

[[noreturn]] void abandonPng(png_structp png, png_const_charp) {
    png_longjmp(png, 1);
}

void ignorePngWarning(png_structp, png_const_charp) {}

// Leaves *picture as RGBA8888 or RGBX8888: byte-ordered formats match libpng's output on any CPU.
bool decodePng(const QByteArray& data, QImage* picture, QSize* tooLarge) {
    png_structp png =
        png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, abandonPng, ignorePngWarning);
    if (!png)
        return false;
    png_infop info = png_create_info_struct(png);
    if (!info) {
        png_destroy_read_struct(&png, nullptr, nullptr);
        return false;
    }
    PngSource source{&data, 0};
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_read_struct(&png, &info, nullptr);
        return false;
    }
    png_set_read_fn(png, &source, readPngBytes);
    png_read_info(png, info);
    const png_uint_32 width = png_get_image_width(png, info);
    const png_uint_32 height = png_get_image_height(png, info);
    // Decided before the transforms: an alpha channel in the colour type, or a tRNS chunk that
    // png_set_expand turns into one.
    const bool alpha = (png_get_color_type(png, info) & PNG_COLOR_MASK_ALPHA) ||
                       png_get_valid(png, info, PNG_INFO_tRNS);
    png_set_expand(png); // palette to RGB, small grey depths to 8 bits, tRNS to an alpha channel
    png_set_scale_16(png);
    png_set_gray_to_rgb(png);
    // Opaque pictures get a fourth byte of 0xFF so every row has 4 bytes per pixel, the layout of
    // RGBX8888.
    if (!alpha)
        png_set_filler(png, 0xFF, PNG_FILLER_AFTER);
    // 7 for an interlaced file, 1 otherwise; each pass reads every row again into the same QImage
    // and libpng fills in that pass's pixels, so the picture is whole only after the last pass.
    const int passes = png_set_interlace_handling(png);
    png_read_update_info(png, info);
    // Checked before the QImage exists; png_error with tooLarge already set makes readPicture
    // report TooLarge.
    if (!fitsAllocationLimit(width, height)) {
        *tooLarge = QSize(int(width), int(height));
        png_error(png, "picture too large");
    }
    *picture =
        QImage(int(width), int(height), alpha ? QImage::Format_RGBA8888 : QImage::Format_RGBX8888);
    if (picture->isNull())
        png_error(png, "out of memory");
    for (int pass = 0; pass < passes; ++pass) {
        for (int y = 0; y < picture->height(); ++y)
            png_read_row(png, picture->scanLine(y), nullptr);
    }
    png_destroy_read_struct(&png, &info, nullptr);
    return true;
}

// RGBA8888 from decodePng becomes ARGB32, RGBX8888 and other opaque formats become RGB32.
QImage withPlainFormat(const QImage& picture) {
    return picture.convertToFormat(picture.hasAlphaChannel() ? QImage::Format_ARGB32
                                                             : QImage::Format_RGB32);
}

QImage readWithQt(const QByteArray& data, QSize* tooLarge) {
    QBuffer buffer;
    buffer.setData(data);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    // A reader that cannot tell the size up front gives an invalid QSize, and the picture is then
    // read without the check.
    if (const QSize size = reader.size();
        size.isValid() && !fitsAllocationLimit(size.width(), size.height())) {
        *tooLarge = size;
        return {};
    }
    const QImage picture = reader.read();
    return picture.isNull() ? QImage() : withPlainFormat(picture);
}

int overWhite(int channel, int alpha) {
    // Composites one channel over white with rounding: channel 0 at alpha 128 gives (0 + 255*127 +
    // 127)/255 = 127, and channel 255 stays 255 at any alpha.
    return (channel * alpha + 255 * (255 - alpha) + 127) / 255;
}

QImage flattenedOntoWhite(const QImage& image) {
    // ARGB32 is not premultiplied, so the colour channels read below are used with alpha as
    // separate values.
    const QImage source = image.convertToFormat(QImage::Format_ARGB32);
    QImage flat(source.size(), QImage::Format_RGB888);
    for (int y = 0; y < source.height(); ++y) {
        const auto* in = reinterpret_cast<const QRgb*>(source.constScanLine(y));
        uchar* out = flat.scanLine(y);
        for (int x = 0; x < source.width(); ++x) {
            const int alpha = qAlpha(in[x]);
            *out++ = uchar(overWhite(qRed(in[x]), alpha));
            *out++ = uchar(overWhite(qGreen(in[x]), alpha));
            *out++ = uchar(overWhite(qBlue(in[x]), alpha));
        }
    }
    return flat;
}

} // namespace

qint64 largestPicturePixels() {
    // The allocation limit is in megabytes and a pixel takes 4 bytes: a limit of 256 allows
    // 256*1048576/4 = 67108864 pixels, 8192 by 8192, and 0 stays 0, meaning no limit.
    return qint64(QImageReader::allocationLimit()) * 1024 * 1024 / 4;
}

QImage readPicture(const QString& path, PictureProblem* problem) {
    QByteArray data;
    QString error;
    QImage picture;
    QSize tooLarge;
    if (readWholeFile(path, &data, &error)) {
        // A decoder that gave up may have left part of a picture behind.
        if (hasJpegSignature(data))
            picture = decodeJpeg(data, &picture, &tooLarge) ? picture : QImage();
        else if (hasPngSignature(data))
            picture = decodePng(data, &picture, &tooLarge) ? withPlainFormat(picture) : QImage();
        else
            picture = readWithQt(data, &tooLarge);
    }
    // Unreadable also covers a file that could not be opened; TooLarge needs both a null picture
    // and a size some decoder refused.
    if (problem)
        *problem = {picture.isNull() ? (tooLarge.isValid() ? PictureProblem::Kind::TooLarge
                                                           : PictureProblem::Kind::Unreadable)
                                     : PictureProblem::Kind::None,
                    tooLarge};
    return picture;
}

// Returns false both for a baseline JPEG and on failure; only a failure leaves text in *error,
// from QFile or libjpeg, and any non-JPEG data fails in libjpeg's header parse.
bool isProgressiveJpeg(const QString& path, QString* error) {
    QByteArray data;
    QString reason;
    bool progressive = false;
    bool readable = readWholeFile(path, &data, &reason);
    if (readable) {
        JpegErrorManager errors;
        readable = readJpegHeader(data, &errors, &progressive);
        if (!readable)
            reason = QString::fromLocal8Bit(errors.message);
    }
    if (error)
        *error = reason;
    return readable && progressive;
}

bool writeBaselineJpeg(const QImage& image, const QString& path, int quality) {
    if (image.isNull())
        return false;
    QImage rgb888 = flattenedOntoWhite(image);
    // An unfinished file is discarded when the save file goes out of scope uncommitted.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    // The && skips commit() after a failed encoding, so whatever file already stood at path is
    // left as it was.
    return encodeBaselineJpeg(rgb888, quality, &file) && file.commit();
}
