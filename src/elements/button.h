#pragma once

#include "elements/picture_element.h"

// The form's submit button, or its browse button that lets the visitor pick a file to send. It
// shows its label on a light face with curved corners, or its picture when it has one.
class ZXFormButton : public PictureElement {
public:
    explicit ZXFormButton(ElementOwner& owner);

    void Paint(QPainter& painter) override;
    QString WriteRecord() const override;
    void ReadRecord(const QDomElement& node) override;
    QString heldRecord() const override;
    void readHeldRecord(const QDomElement& node) override;

    // Loads the picture and takes its size; on failure the button keeps its picture names.
    bool LoadPicture(const QString& path);

    // Kept from a record and never written.
    QString value;
    QString label = QStringLiteral("Submit");
    // Full path of the picture when it was given with a folder, otherwise empty.
    QString imageFolder;
    bool isBrowse = false;

private:
    void paintPlainFace(QPainter& painter);
};
