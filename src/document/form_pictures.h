#pragma once

#include <QString>
#include <vector>

class PictureElement;
class ZXFlashForm;

// A picture file of the form: an image element's, a button's, or the background picture a form
// file names.
struct FormPicture {
    // The element that shows it; null for the background picture a form file names, which the
    // surface does not show.
    const PictureElement* element = nullptr;
    // The name of its copy beside the published form, in lower case; empty when the element's
    // picture has no file name.
    QString publishedName;
    // The file publishing copies; empty when the picture's folder is not known.
    QString source;
};

// Every picture of the form in the order they lie on one another: the background picture a form
// file names, the background images, then the other images and the buttons in list order. What
// publishing copies, the upload sends, the "Files" window lists and the surface draws. Buttons
// without a picture are left out.
std::vector<FormPicture> formPictures(const ZXFlashForm& form);
