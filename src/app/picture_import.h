#pragma once

#include <QString>
#include <optional>

class FileDialogs;
class Prompts;
class QWidget;
struct WindowSettings;

// Brings picture files into the open form. Every picture on a form is a baseline JPEG file, so any
// other picture is first converted into one where the user chooses.
class PictureImport {
public:
    // The dialogs start in, and remember, the folders kept in settings.
    PictureImport(Prompts& prompts, FileDialogs& dialogs, WindowSettings& settings,
                  QWidget* dialogParent);

    // Each returns true when an element took a picture and the surface must be repainted.
    bool addImage();
    bool setBackgroundPicture();
    // Gives the current element, a button, its picture.
    bool setButtonPicture();

private:
    // The dialog also offers the folders of the installation's pictures of dataKind ("Images/").
    QString pickPicture(const QString& title, QString& folder, const QString& dataKind);
    // The baseline JPEG file to use for path, or nothing when the command must stop.
    std::optional<QString> preparePicture(const QString& path);
    // The converted file; empty when the user cancelled; nothing when the conversion failed,
    // which has been reported.
    std::optional<QString> convertToJpeg(const QString& source, const QString& message);

    Prompts& prompts_;
    FileDialogs& dialogs_;
    WindowSettings& settings_;
    QWidget* dialogParent_;
};
