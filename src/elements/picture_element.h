#pragma once

#include "elements/base_component.h"

#include <QImage>

// What buttons and images share: a picture file that, once loaded, gives the element its size.
class PictureElement : public ZXFormBaseComponent {
public:
    bool hasPicture() const { return !picture_.isNull(); }
    const QImage& picture() const { return picture_; }

    // File name of the picture, without any folder.
    QString image;

protected:
    using ZXFormBaseComponent::ZXFormBaseComponent;

    // On failure the element is left without a picture and keeps its size.
    bool loadPictureFile(const QString& path);
    // Draws the picture at the element's corner and takes its size.
    void paintPicture(QPainter& painter);
    // The record with attributes added to its first line: held records carry what the form
    // file does not, such as the file the picture came from. An empty record stays empty.
    static QString withHeldAttributes(QString record, const QString& attributes);

private:
    QImage picture_;
};
