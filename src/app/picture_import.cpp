/*
 * Lets the user pick a picture for a new image element, the form background or the selected
 * button, and makes sure the file the element ends up using is a readable, non-progressive JPEG.
 * Each command works on the global currentForm and calls pickPicture, which opens the file dialog
 * and remembers the chosen folder in WindowSettings. It then calls preparePicture, which keeps a
 * ".jpg" file as it is or sends the picture through convertToJpeg to write a baseline copy. A
 * command returns false when the user cancels or a picture fails, and the user has already been
 * told why.
 */
#include "app/picture_import.h"

#include "app/window_settings.h"
#include "core/file_helpers.h"
#include "document/current_form.h"
#include "document/flash_form.h"
#include "document/updating_controls.h"
#include "elements/bk_image.h"
#include "elements/button.h"
#include "platform/app_folders.h"
#include "platform/file_dialogs.h"
#include "platform/picture_codecs.h"
#include "platform/prompts.h"

#include <QDir>
#include <QFileInfo>

namespace {

const QString kPictureFilter =
    QStringLiteral("All (*.jpg *.jpeg *.bmp *.png *.gif);;JPEG Image File (*.jpg);;"
                   "JPEG Image File (*.jpeg);;Gif Images (*.gif);;Bitmaps (*.bmp)");
const QString kJpegFilter = QStringLiteral("JPG Files (*.jpg *.jpeg)");

const QString kConvertMessage =
    QStringLiteral("This image needs to be converted to a jpg for your form.\r\n"
                   "Please select where you want to save your image as a jpg.");
const QString kProgressiveMessage =
    QStringLiteral("This image must be converted to work in Formelion.\r\n"
                   "Please select where you want to save the converted version.");

QString folderOf(const QString& path) {
    // Gives the absolute folder with a trailing slash; it is what gets remembered in the settings
    // and stored as an element's imageFolder.
    return WithTrailingSlash(QFileInfo(path).absolutePath());
}

// From the last "." of the file name on; empty when the name has none.
QString extensionOf(const QString& path) {
    const QString name = FileNamePart(path);
    // The search uses the last dot, so "cat.v2.PNG" gives ".PNG" with the dot included; the case
    // is kept as typed.
    const qsizetype dot = name.lastIndexOf(u'.');
    return dot < 0 ? QString() : name.mid(dot);
}

// Converted pictures always end in ".jpeg", whatever the user typed, so that a ".jpg" source in
// the same folder is never replaced.
QString withJpegExtension(const QString& path) {
    // For "C:/pics/cat.jpg" the four characters ".jpg" are cut and ".jpeg" is added, giving
    // "C:/pics/cat.jpeg"; a name with no dot simply gets ".jpeg" appended.
    return path.left(path.size() - extensionOf(path).size()) + QStringLiteral(".jpeg");
}

// What the user is told of a picture that could not be read.
QString pictureProblemText(const QString& path, const PictureProblem& problem) {
    const QString shown = QDir::toNativeSeparators(path);
    // Only the TooLarge kind reports the size; every other problem gets the plain message.
    if (problem.kind != PictureProblem::Kind::TooLarge)
        return QStringLiteral("The picture %1 could not be read.").arg(shown);
    return QStringLiteral("The picture %1 is too large: %2 x %3 pixels. Pictures of up to %4 "
                          "million pixels can be used.")
        .arg(shown)
        .arg(problem.size.width())
        .arg(problem.size.height())
        .arg(largestPicturePixels() / 1000000);
}

// A failed load still names the picture, so that the element keeps its place in the published
// form and the user can put the file back.
void showPicture(ZXFormBkImage& image, const QString& path) {
    image.LoadPicture(path);
    image.image = FileNamePart(path);
    image.imageFolder = folderOf(path);
}

// Returns the first Image element flagged as the background, or null when there is none.
ZXFormBkImage* backgroundImage(const ZXFlashForm& form) {
    for (const auto& element : form.elements()) {
        if (element->kind() != ElementKind::Image)
            continue;
        auto* image = static_cast<ZXFormBkImage*>(element.get());
        if (image->isBackground)
            return image;
    }
    return nullptr;
}

} // namespace

PictureImport::PictureImport(Prompts& prompts, FileDialogs& dialogs, WindowSettings& settings,
                             QWidget* dialogParent)
    : prompts_(prompts), dialogs_(dialogs), settings_(settings), dialogParent_(dialogParent) {}

bool PictureImport::addImage() {
    if (!currentForm)
        return false;
    const QString chosen = pickPicture(QStringLiteral("Add an Image"), settings_.imageFolder,
                                       QStringLiteral("Images/"));
    if (chosen.isEmpty())
        return false;
    const std::optional<QString> path = preparePicture(chosen);
    if (!path)
        return false;
    // The element is added only after the picture is ready, so a cancelled or failed preparation
    // leaves the form without a new element.
    showPicture(currentForm->addImage(), *path);
    return true;
}

bool PictureImport::setBackgroundPicture() {
    ZXFlashForm* form = currentForm;
    if (!form)
        return false;
    const QString chosen = pickPicture(QStringLiteral("Form Background Image"),
                                       settings_.backgroundFolder, QStringLiteral("Backgrounds/"));
    if (chosen.isEmpty())
        return false;
    // The form is marked modified as soon as a file is chosen, before preparation can still fail.
    form->setModified(true);
    const std::optional<QString> path = preparePicture(chosen);
    if (!path)
        return false;
    ZXFormBkImage* background = backgroundImage(*form);
    // An existing background element is reused rather than a second one being added.
    if (!background)
        background = &form->addImage();
    showPicture(*background, *path);
    background->isBackground = true;
    return true;
}

bool PictureImport::setButtonPicture() {
    ZXFlashForm* form = currentForm;
    // Nothing happens while updatingControls is set, and the command goes on only when the current
    // element is a Button; that check is what the static_cast below relies on.
    if (updatingControls || !form || !form->currentElement() ||
        form->currentElement()->kind() != ElementKind::Button)
        return false;
    auto& button = static_cast<ZXFormButton&>(*form->currentElement());
    const QString chosen = pickPicture(QStringLiteral("Button Image"), settings_.buttonFolder,
                                       QStringLiteral("Buttons/"));
    if (chosen.isEmpty())
        return false;
    form->setModified(true);
    const std::optional<QString> path = preparePicture(chosen);
    // Returns false when preparation was refused or the button could not load the prepared file.
    return path && button.LoadPicture(*path);
}

QString PictureImport::pickPicture(const QString& title, QString& folder, const QString& dataKind) {
    const QString path = dialogs_.openFile(
        dialogParent_,
        {title, folder, {}, kPictureFilter, false, true, appFolders().dataFolders(dataKind)});
    // folder refers to one of the settings fields, so the next dialog of the same kind opens where
    // the user last chose a file; a cancel leaves it unchanged.
    if (!path.isEmpty())
        folder = folderOf(path);
    return path;
}

std::optional<QString> PictureImport::preparePicture(const QString& path) {
    // Only this exact extension is trusted to be a JPEG file worth keeping as it is.
    if (extensionOf(path) != QLatin1String(".jpg")) {
        // Any other extension, including ".JPG" and ".jpeg", lands here. Such a file cannot be
        // used as it is, so a cancel (empty) is refused just like a failure (nullopt).
        const std::optional<QString> converted = convertToJpeg(path, kConvertMessage);
        if (!converted || converted->isEmpty())
            return std::nullopt;
        return converted;
    }
    QString error;
    // A non-empty error means the header itself could not be read.
    const bool progressive = isProgressiveJpeg(path, &error);
    if (!error.isEmpty()) {
        prompts_.notify(QStringLiteral("The picture %1 could not be read.\r\n%2")
                            .arg(QDir::toNativeSeparators(path), error));
        return std::nullopt;
    }
    // A sound header may still announce more pixels than can be read.
    PictureProblem problem;
    // A full decode, which also enforces the pixel limit.
    if (readPicture(path, &problem).isNull()) {
        prompts_.notify(pictureProblemText(path, problem));
        return std::nullopt;
    }
    if (!progressive)
        return path;
    // The movie shows no progressive JPEG, but the user may still insist on the original.
    const std::optional<QString> converted = convertToJpeg(path, kProgressiveMessage);
    if (!converted)
        return std::nullopt;
    // Here an empty result means the user cancelled the save dialog, so the original progressive
    // file is used anyway; nullopt means the conversion failed.
    return converted->isEmpty() ? path : *converted;
}

std::optional<QString> PictureImport::convertToJpeg(const QString& source, const QString& message) {
    prompts_.notify(message);
    // The save dialog opens next to the source; after a successful write the folder is moved to
    // wherever the copy went.
    settings_.jpegFolder = folderOf(source);
    const QString chosen = dialogs_.saveFile(
        dialogParent_, {QStringLiteral("Save the Picture as JPEG"), settings_.jpegFolder,
                        StemBeforeFirstDot(FileNamePart(source)) + QStringLiteral(".jpg"),
                        kJpegFilter, true, false});
    // An empty string means the user cancelled, while nullopt means reading or writing failed;
    // callers treat the two differently.
    if (chosen.isEmpty())
        return QString();
    const QString target = withJpegExtension(chosen);
    PictureProblem problem;
    const QImage picture = readPicture(source, &problem);
    if (picture.isNull()) {
        prompts_.notify(pictureProblemText(source, problem));
        return std::nullopt;
    }
    if (!writeBaselineJpeg(picture, target)) {
        prompts_.notify(QStringLiteral("The converted picture could not be saved as %1.")
                            .arg(QDir::toNativeSeparators(target)));
        return std::nullopt;
    }
    settings_.jpegFolder = folderOf(target);
    return target;
}
