/*
 * Draws and records a submit or browse button that shows either a drawn face with a centred
 * caption or a picture. When a picture loads, imageFolder holds its full path; when it was looked
 * for but not found while reading a form, imageFolder holds only the folder. heldRecord tells
 * these apart by a trailing slash and writes a source attribute. readHeldRecord reads the plain
 * record first, then loads from that source. If the load fails, it keeps the name and path, so a
 * later copy still names the file.
 */
#include "elements/button.h"

#include "core/attributes.h"
#include "core/file_helpers.h"
#include "core/text_helpers.h"
#include "elements/drawing.h"
#include "elements/element_art.h"
#include "elements/element_palette.h"
#include "elements/record_text.h"

#include <QPainter>

namespace {

// Maps the button's font size to the point size its caption is drawn at: 16 gives 13. Any other
// size keeps the previous point size, which starts at 8.
int buttonCaptionPointSize(int movieSize, int previous) {
    switch (movieSize) {
    case 12:
        return 10;
    case 16:
        return 13;
    case 18:
        return 14;
    default:
        return previous;
    }
}

} // namespace

ZXFormButton::ZXFormButton(ElementOwner& owner) : PictureElement(owner, ElementKind::Button, true) {
    // New buttons are numbered after the prefix, so the first one is named by uniqueName from
    // "Submit Button ".
    setName(owner.uniqueName(QStringLiteral("Submit Button ")));
    resize(100, 20);
}

bool ZXFormButton::LoadPicture(const QString& path) {
    if (!loadPictureFile(path))
        return false;
    image = FileNamePart(path);
    // A bare file name leaves the folder empty. A path with a folder is kept whole, file name
    // included: "/pics/logo.png" keeps "/pics/logo.png".
    imageFolder = image == path ? QString() : path;
    return true;
}

void ZXFormButton::Paint(QPainter& painter) {
    paintSurfaceUnder(painter);
    // With a picture name but no loaded picture, only the surface shows, not the drawn face.
    if (image.isEmpty()) {
        paintPlainFace(painter);
    } else if (hasPicture()) {
        paintPicture(painter);
    }
    if (selected())
        PaintSelectionMark(painter);
}

void ZXFormButton::paintPlainFace(QPainter& painter) {
    const int w = width(), h = height();
    // The outer edges stop short of each corner, and the corner images drawn last fill those gaps.
    drawSegment(painter, {0, 3}, {0, h - 3}, palette::edgeOuterSide);
    drawSegment(painter, {w - 1, 3}, {w - 1, h - 4}, palette::edgeOuterSide);
    drawSegment(painter, {3, 0}, {w - 5, 0}, palette::edgeOuterSide);
    drawSegment(painter, {3, h - 1}, {w - 4, h - 1}, palette::edgeOuterSide);
    painter.fillRect(QRect(2, 2, w - 4, h - 4), palette::buttonFace);
    painter.save();
    painter.setPen(QPen(palette::edgeOuterBottom, 0));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(QRect(2, 2, w - 5, h - 5));
    painter.restore();
    painter.drawImage(QPoint(0, 0), buttonCornerTopLeft());
    painter.drawImage(QPoint(w - 5, 0), buttonCornerTopRight());
    painter.drawImage(QPoint(w - 4, h - 4), buttonCornerBottomRight());
    painter.drawImage(QPoint(0, h - 4), buttonCornerBottomLeft());

    // The point size is worked out again on each paint, so a change of font size shows at the next
    // paint.
    drawingPointSize = buttonCaptionPointSize(fontSize(), drawingPointSize);
    const QFont font = drawingFont(drawingPointSize);
    const QSize caption = captionSize(font, label);
    // Centred with one pixel of offset: with width 100 and a caption 40 wide, the caption starts
    // at 60 / 2 + 1 = 31.
    drawCaption(painter, QPoint((w - caption.width()) / 2 + 1, (h - caption.height()) / 2 + 1),
                font, toQColor(fontColor), label);
}

QString ZXFormButton::WriteRecord() const {
    return startRecord(isBrowse ? QLatin1String("browsebutton") : QLatin1String("submitbutton"),
                       height())
        .attr(QLatin1String("label"), EscapeXml(label))
        .attr(QLatin1String("fontname"), EscapeXml(fontName()))
        .color(QLatin1String("fontcolor"), fontColor)
        .flag(!image.isEmpty(),
              QLatin1String(" image=\"") + EscapeXml(FileNamePart(image).toLower()) + u'"')
        .flag(fontBold(), QLatin1String(" fontbold=\"bold\""))
        .flag(fontItalic(), QLatin1String(" fontitalic=\"italic\""))
        .attr(QLatin1String("fontsize"), fontSize(), 2)
        .attr(QLatin1String("isbrowse"), isBrowse ? QStringLiteral("t") : QStringLiteral("f"))
        .close(isBrowse ? QLatin1String("></browsebutton>") : QLatin1String("></submitbutton>"));
}

// A picture given with its folder is read from there again when undo or paste brings the button
// back; the form's own folder may not hold it, or may not be known yet. A picture that was missing
// when the form was read left only the folder it was looked for in: the record names the file.
QString ZXFormButton::heldRecord() const {
    if (imageFolder.isEmpty())
        return WriteRecord();
    // A folder ending in "/" gets the file name added: "/pics/" with "logo.png" gives
    // "/pics/logo.png"; a full path is used as it stands.
    const QString source = imageFolder.endsWith(u'/') ? imageFolder + image : imageFolder;
    return withHeldAttributes(WriteRecord(),
                              QStringLiteral(" source=\"") + EscapeXml(source) + u'"');
}

void ZXFormButton::readHeldRecord(const QDomElement& node) {
    ReadRecord(node);
    const QString source = getTextAttr(node, QStringLiteral("source"));
    // If the source does not load, the name and path are still kept, so a later held record writes
    // the same source again.
    if (!source.isEmpty() && !LoadPicture(source)) {
        image = FileNamePart(source);
        imageFolder = source;
    }
}

void ZXFormButton::ReadRecord(const QDomElement& node) {
    readCommonAttributes(node);
    label = getTextAttr(node, QStringLiteral("label"));
    value = getTextAttr(node, QStringLiteral("value"));
    image = FileNamePart(getTextAttr(node, QStringLiteral("image")));
    imageFolder = owner().recordFolder();
    // A successful load replaces the record folder with the picture's full path.
    if (!image.isEmpty())
        LoadPicture(imageFolder + image);
    readFontFaceAndColor(node);
    // Bold and italic can only be turned on here; a record without them leaves the current style
    // as it is.
    readFontStyle(node);
    // Without a fontsize attribute the button takes 16, which the caption draws at 13 points.
    setFontSize(getIntAttr(node, QStringLiteral("fontsize"), 16));
    isBrowse = attrEquals(node, QStringLiteral("isbrowse"), QLatin1String("t"));
}
