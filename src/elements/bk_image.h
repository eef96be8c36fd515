#pragma once

#include "elements/picture_element.h"

// A picture on the form; one of them may be the form's background picture. Images lie behind
// every other element and are moved without snapping or undo records.
class ZXFormBkImage : public PictureElement {
public:
    explicit ZXFormBkImage(ElementOwner& owner);

    void Paint(QPainter& painter) override;
    // Without a picture file name the image is not saved at all.
    QString WriteRecord() const override;
    void ReadRecord(const QDomElement& node) override;
    QString heldRecord() const override;
    void readHeldRecord(const QDomElement& node) override;

    // Loads the picture and takes its size; the caller sets image and imageFolder.
    bool LoadPicture(const QString& path) { return loadPictureFile(path); }

    bool isBackground = false;
    // The folder the picture was taken from, ending with a separator.
    QString imageFolder;

private:
    void readPictureFrom(const QDomElement& node, const QString& folder);
};
