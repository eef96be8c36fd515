#include "document/form_pictures.h"

#include "core/file_helpers.h"
#include "document/flash_form.h"
#include "elements/bk_image.h"
#include "elements/button.h"

#include <QFileInfo>

namespace {

// A picture whose folder is not known is not looked for in the program's working folder.
QString inFolder(const QString& folder, const QString& name) {
    return folder.isEmpty() || name.isEmpty() ? QString() : folder + name;
}

// The image elements that show a picture or name one, background or not as asked.
const ZXFormBkImage* imageOf(const ZXFormBaseComponent& element, bool background) {
    if (element.kind() != ElementKind::Image)
        return nullptr;
    const auto& image = static_cast<const ZXFormBkImage&>(element);
    const bool showsPicture = !image.image.isEmpty() || image.hasPicture();
    return showsPicture && image.isBackground == background ? &image : nullptr;
}

FormPicture imagePicture(const ZXFormBkImage& image) {
    const QString name = FileNamePart(image.image);
    return {&image, name.toLower(), inFolder(image.imageFolder, name)};
}

// A button's picture comes from the full path it was given, or else from beside the form file.
FormPicture buttonPicture(const ZXFormButton& button, const QString& formFolder) {
    const QString name = FileNamePart(button.image);
    const QString source =
        button.imageFolder.isEmpty() ? inFolder(formFolder, name) : button.imageFolder;
    return {&button, name.toLower(), source};
}

} // namespace

std::vector<FormPicture> formPictures(const ZXFlashForm& form) {
    // Pictures a form file names are read from beside it; a new form has no such folder.
    const QString formFolder = form.loadedPath.isEmpty()
                                   ? QString()
                                   : WithTrailingSlash(QFileInfo(form.loadedPath).path());
    std::vector<FormPicture> pictures;
    if (const QString name = FileNamePart(form.settings.backgroundImage); !name.isEmpty())
        pictures.push_back({nullptr, name.toLower(), inFolder(formFolder, name)});
    for (const auto& element : form.elements())
        if (const ZXFormBkImage* image = imageOf(*element, true))
            pictures.push_back(imagePicture(*image));
    for (const auto& element : form.elements()) {
        if (const ZXFormBkImage* image = imageOf(*element, false)) {
            pictures.push_back(imagePicture(*image));
        } else if (element->kind() == ElementKind::Button) {
            const auto& button = static_cast<const ZXFormButton&>(*element);
            if (!button.image.isEmpty())
                pictures.push_back(buttonPicture(button, formFolder));
        }
    }
    return pictures;
}
