/*
 * Loads the picture the element takes its size from, draws it, and inserts extra attributes into a
 * record.
 */
#include "elements/picture_element.h"

#include "platform/picture_codecs.h"

#include <QPainter>

bool PictureElement::loadPictureFile(const QString& path) {
    picture_ = readPicture(path);
    if (picture_.isNull())
        return false;
    resize(picture_.width(), picture_.height());
    return true;
}

QString PictureElement::withHeldAttributes(QString record, const QString& attributes) {
    // An empty record comes back empty; otherwise the attributes go just before its first carriage
    // return.
    if (!record.isEmpty())
        record.insert(record.indexOf(u'\r'), attributes);
    return record;
}

void PictureElement::paintPicture(QPainter& painter) {
    painter.drawImage(QPoint(0, 0), picture_);
    // Painting resizes to the picture again, so the element keeps matching it.
    resize(picture_.width(), picture_.height());
}
