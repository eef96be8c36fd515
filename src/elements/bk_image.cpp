/*
 * Draws a form picture over the surface under it and writes its record with only the picture name
 * and position. A held record adds the folder the picture came from and whether it is the
 * background. Reading that record loads the picture again from that folder rather than from the
 * form's own record folder.
 */
#include "elements/bk_image.h"

#include "core/attributes.h"
#include "core/file_helpers.h"
#include "core/text_helpers.h"
#include "elements/record_text.h"

#include <QPainter>

ZXFormBkImage::ZXFormBkImage(ElementOwner& owner)
    : PictureElement(owner, ElementKind::Image, false) {
    // Images are not resizable, so this size stays until a loaded picture sets its own.
    resize(300, 100);
}

void ZXFormBkImage::Paint(QPainter& painter) {
    paintSurfaceUnder(painter);
    if (hasPicture())
        paintPicture(painter);
    if (selected())
        PaintSelectionMark(painter);
}

QString ZXFormBkImage::WriteRecord() const {
    // An image without a picture file name writes no record.
    if (image.isEmpty())
        return {};
    // Only the lower-cased file name and the position are saved: neither the size nor the folder
    // is written.
    return RecordText(QLatin1String("image"))
        .attr(QLatin1String("image"), EscapeXml(FileNamePart(image).toLower()))
        .attr(QLatin1String("x"), left())
        .attr(QLatin1String("y"), top())
        .close(QLatin1String("></image>"));
}

// Brought back by undo or paste, the picture is read from where it was taken, and the form's
// background picture stays the background.
QString ZXFormBkImage::heldRecord() const {
    QString attributes = QStringLiteral(" source=\"") + EscapeXml(imageFolder) + u'"';
    if (isBackground)
        attributes += QStringLiteral(" background=\"true\"");
    return withHeldAttributes(WriteRecord(), attributes);
}

void ZXFormBkImage::readHeldRecord(const QDomElement& node) {
    // The folder comes from the held source attribute, so the picture is found even when the
    // form's folder differs.
    readPictureFrom(node, getTextAttr(node, QStringLiteral("source")));
    // The image is the background only when the attribute reads "true"; a missing attribute clears
    // it.
    isBackground = attrEquals(node, QStringLiteral("background"), QLatin1String("true"));
}

void ZXFormBkImage::ReadRecord(const QDomElement& node) {
    readPictureFrom(node, owner().recordFolder());
}

void ZXFormBkImage::readPictureFrom(const QDomElement& node, const QString& folder) {
    readCommonAttributes(node);
    image = FileNamePart(getTextAttr(node, QStringLiteral("image")));
    imageFolder = folder;
    // The load is tried only when a name was read, and whether it succeeded is not checked here.
    if (!image.isEmpty())
        LoadPicture(imageFolder + image);
}
