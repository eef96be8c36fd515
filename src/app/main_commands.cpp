// The main window's commands on the open form.

#include "app/main_window.h"
#include "app/picture_import.h"
#include "app/preview_window.h"
#include "app/property_pane.h"
#include "app/surface_widget.h"
#include "app/tab_order_dialog.h"
#include "core/file_helpers.h"
#include "core/form_error.h"
#include "core/text_helpers.h"
#include "document/current_form.h"
#include "document/description_file.h"
#include "document/flash_form.h"
#include "document/publish_options.h"
#include "document/publishing.h"
#include "elements/button.h"
#include "ftp/files_window.h"
#include "ftp/proxy_window.h"
#include "ftp/servers_window.h"
#include "ftp/upload_window.h"
#include "info/tips_file.h"
#include "platform/app_folders.h"
#include "platform/file_dialogs.h"
#include "platform/ftp_client.h"
#include "platform/prompts.h"
#include "settings/email_prompt.h"
#include "settings/email_settings_dialog.h"

#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QScrollArea>

namespace {

// The one filter shared by Open, Open From Template and Save As Template.
const QString kXmlFilter = QStringLiteral("XML Files (*.xml)");

// This path's folder is what gets stored as a form's or a dialog's folder, and loadFromFile
// receives it apart from the file name.
QString folderOf(const QString& path) {
    return WithTrailingSlash(QFileInfo(path).absolutePath());
}

} // namespace

// Returns true when no form is left. With none open there is nothing to do. If the form's own
// release() refuses, nothing is torn down and the result is false. The includeResults setting is
// kept so the next new form starts with it. The surface is deleted before the form it draws, and
// the global currentForm is cleared so nothing reaches the freed form.
bool Tmain::releaseForm() {
    if (!form_)
        return true;
    if (!form_->release())
        return false;
    includeResults_ = form_->settings.includeResults;
    delete surface_;
    surface_ = nullptr;
    form_.reset();
    currentForm = nullptr;
    propertyPane_->hidePanels();
    updateFormCommands();
    return true;
}

// Creates the form and its surface on the canvas and makes it the current form. A previous form
// must already be released, as newForm and loadForm do first. Both grid check marks start off for
// the new form.
ZXFlashForm& Tmain::installForm() {
    // The first form of a run starts from the settings dialog's own initial values.
    FormSettings settings =
        formsMade_++ == 0 ? FormSettings{} : FormSettings::forNewForm(includeResults_);
    form_ = std::make_unique<ZXFlashForm>(*this, std::move(settings));
    currentForm = form_.get();
    for (QAction* grid : gridActions_)
        grid->setChecked(false);
    surface_ = new FormSurface(*form_, canvas_);
    connect(surface_, &FormSurface::contextMenuWanted, this, &Tmain::showContextMenu);
    // A dragged form stays at or right of and below the canvas origin: a move to (-12, 30) lands
    // at (0, 30).
    connect(surface_, &FormSurface::formMoved, surface_,
            [this](QPoint to) { surface_->move(std::max(0, to.x()), std::max(0, to.y())); });
    // Resizing the form refills the settings panel and recentres it in the design area.
    connect(surface_, &FormSurface::formResized, this, [this] {
        propertyPane_->fillFormSettings(*form_);
        centreForm();
    });
    surface_->show();
    updateFormCommands();
    return *form_;
}

void Tmain::newForm() {
    if (!releaseForm())
        return;
    ZXFlashForm& form = installForm();
    // The size is set before the settings are pushed, so the main window shows 350 × 350.
    form.width = 350;
    form.height = 350;
    form.pushSettingsToMainWindow();
    form.deselectAll();
    centreForm();
}

bool Tmain::loadForm(const QString& path) {
    if (!releaseForm())
        return false;
    ZXFlashForm& form = installForm();
    try {
        // A file that fails to read is only reported. The form stays installed with whatever was
        // read, and loadForm still returns true; only a refused release returns false.
        loadFromFile(form, folderOf(path), QFileInfo(path).fileName());
    } catch (const FormError& error) {
        services_.prompts.notify(error.message());
    }
    // The form's size came from the file, so the surface is resized before centring.
    surface_->syncSize();
    centreForm();
    surface_->update();
    return true;
}

void Tmain::openForm() {
    const QString path = services_.fileDialogs.openFile(
        this, {QStringLiteral("Open"), settings_.openFolder, {}, kXmlFilter, false, false});
    if (path.isEmpty())
        return;
    // If adding to the recent-files list throws, the form is not opened at all. The list keeps
    // paths with native separators.
    try {
        recentFiles_.add(QDir::toNativeSeparators(path));
    } catch (const FormError& error) {
        services_.prompts.notify(error.message());
        return;
    }
    // The next Open starts in this folder, even if loading then reports an error.
    settings_.openFolder = folderOf(path);
    loadForm(path);
}

void Tmain::openFromTemplate() {
    const QString templates = QStringLiteral("Templates/");
    const QString path =
        services_.fileDialogs.openFile(this, {QStringLiteral("Open From Template"),
                                              appFolders().startFolder(templates),
                                              {},
                                              kXmlFilter,
                                              false,
                                              false,
                                              appFolders().dataFolders(templates)});
    if (!path.isEmpty())
        openTemplate(path);
}

void Tmain::openTemplate(const QString& path) {
    if (!loadForm(path))
        return;
    // A template counts as never saved: the next Save asks where to put it.
    form_->folder.clear();
}

bool Tmain::saveForm() {
    if (!form_)
        return false;
    // Saving requires a submit button. The offer to add one never goes on to save, so the user
    // saves again after placing the button.
    if (!form_->hasSubmitButton()) {
        if (services_.prompts.askYesNo(QStringLiteral(
                "Your form does not have a submit button, do you want to add one before saving?")))
            addButton();
        return false;
    }
    FormSettings& settings = form_->settings;
    if (settings.mailTo.isEmpty()) {
        // The form is checked again after the modal dialog, and an address that is still empty
        // stops the save.
        settingsDialog_->exec();
        if (!form_ || form_->settings.mailTo.isEmpty())
            return false;
    }
    // An address that looks invalid is only a warning. Answering no keeps it, and answering yes
    // runs the e-mail prompt on it; either way the save goes on.
    if (!IsValidEmail(settings.mailTo) &&
        services_.prompts.askYesNo(
            settings.mailTo +
            QStringLiteral(
                " does not appear to be a valid email address, would you like to change it?")))
        emailPrompt_->promptFor(settings.mailTo);

    // Until a Save dialog has been shown, it proposes the general save folder and myform.html.
    // After that saveProposed_ is set, and the form's own folder and name are proposed, with the
    // folder falling back to the save folder when the form has none.
    FileDialogRequest request{QStringLiteral("Save"),
                              settings_.saveFolder,
                              QStringLiteral("myform.html"),
                              QStringLiteral("HTML Files (*.html *.htm);;All Files (*)"),
                              true,
                              false};
    if (saveProposed_) {
        request.folder = form_->folder.isEmpty() ? settings_.saveFolder : form_->folder;
        request.fileName = form_->fileName;
    }
    saveProposed_ = true;
    const QString path = services_.fileDialogs.saveFile(this, request);
    if (path.isEmpty())
        return false;
    const QString folder = folderOf(path);
    form_->folder = folder;
    // The description name comes from the chosen file: the part before the first dot plus .xml,
    // with spaces turned into underscores. For example, "my form.page.html" gives "my_form.xml".
    form_->fileName =
        ReplaceChar(CutAtFirstDot(QFileInfo(path).fileName()) + QStringLiteral(".xml"), u' ', u'_');
    // The folder and file name are already changed before publishing. On failure the form only
    // stays marked modified.
    if (!publishInto(folder, storedPublishOptions(services_.registry)))
        return false;
    form_->setModified(false);
    settings_.saveFolder = folder;
    // The files window runs only after a successful save.
    filesWindow_->exec();
    return true;
}

void Tmain::saveAsTemplate() {
    if (!form_)
        return;
    QString path = services_.fileDialogs.saveFile(this, {QStringLiteral("Save As Template"),
                                                         appFolders().templatesFolder,
                                                         {},
                                                         kXmlFilter,
                                                         false,
                                                         false});
    if (path.isEmpty())
        return;
    // A name without a suffix gets .xml: "contact" becomes "contact.xml", while "contact.txt" is
    // kept as it is.
    if (QFileInfo(path).suffix().isEmpty())
        path += QStringLiteral(".xml");
    // fileName is borrowed for the template's name during publishing and then put back.
    // publishInto catches FormError, so the old name is restored even when publishing fails, and
    // the form's own Save target does not change.
    const QString remembered = form_->fileName;
    form_->fileName = QFileInfo(path).fileName();
    publishInto(folderOf(path), storedPublishOptions(services_.registry));
    form_->fileName = remembered;
    // The menu is rebuilt so it lists the template just written.
    rebuildTemplateMenu();
}

// Publishing errors become prompts here; callers only learn whether it worked.
bool Tmain::publishInto(const QString& folder, const PublishOptions& options) {
    try {
        publish(*form_, folder, options);
        return true;
    } catch (const FormError& error) {
        services_.prompts.notify(error.message());
        return false;
    }
}

void Tmain::upload() {
    if (!form_)
        return;
    if (!form_->hasSubmitButton()) {
        if (services_.prompts.askYesNo(QStringLiteral("Your form does not have a submit button, do "
                                                      "you want to add one before uploading?")))
            addButton();
        return;
    }
    // A form that was saved before is republished in place. Otherwise the full Save runs with its
    // dialogs, and a cancelled or failed Save stops the upload.
    if (!form_->folder.isEmpty() && !form_->fileName.isEmpty()) {
        if (!publishInto(form_->folder, storedPublishOptions(services_.registry)))
            return;
    } else if (!saveForm()) {
        return;
    }
    // Server profiles open only when there is now a form with both a folder and a file name.
    if (form_ && !form_->folder.isEmpty() && !form_->fileName.isEmpty())
        showServerProfiles();
}

void Tmain::showServerProfiles() {
    // The FTP client and its three windows are made on first use and then reused. The client
    // belongs to this window, the upload window works on it, and the servers window is given the
    // upload and proxy windows.
    if (!uploadWindow_) {
        ftpClient_ = std::make_unique<FtpClient>();
        uploadWindow_ = new TwFTP(*ftpClient_, services_.prompts, services_.registry, this);
        proxyWindow_ = new TwindowProxy(services_.registry, services_.prompts, this);
        serversWindow_ = new TserversWindow(services_.registry, services_.prompts, *uploadWindow_,
                                            *proxyWindow_, this);
    }
    serversWindow_->exec();
}

void Tmain::preview() {
    if (!form_)
        return;
    if (!previewWindow_) {
        previewWindow_ = new TpreviewWindow(this);
        // Switching the player republishes and reloads through this same method.
        connect(previewWindow_, &TpreviewWindow::playerChanged, this, &Tmain::preview);
    }
    // For the movie the preview window brings the player itself.
    const FormRuntime runtime =
        previewWindow_->showsMovie() ? FormRuntime::Flash : FormRuntime::Native;
    // Preview publishes into the temporary folder with only the runtime option, not the stored
    // publish options, so the form's own folder is left alone.
    if (!publishInto(appFolders().tempFolder, {runtime}))
        return;
    // The page is shown at the form's size plus a margin: a 350 × 350 form opens at 430 × 405.
    previewWindow_->showPage(form_->htmlName, QSize(form_->width + 80, form_->height + 55));
}

bool Tmain::closeForm() {
    if (!releaseForm())
        return false;
    centreForm();
    return true;
}

void Tmain::addElement(ElementKind kind) {
    if (!form_)
        return;
    // An image goes through the picture import, which asks for the picture first.
    if (kind == ElementKind::Image)
        pictureImport_->addImage();
    else
        form_->addElement(kind);
    surface_->setFocus();
    surface_->update();
}

void Tmain::addButton() {
    if (!form_)
        return;
    // Buttons of both kinds are counted. Two is the limit: one submit button and one upload
    // button.
    int buttons = 0;
    for (const auto& element : form_->elements())
        buttons += element->kind() == ElementKind::Button;
    if (buttons >= 2) {
        services_.prompts.notify(
            QStringLiteral("A form can only have one submit button and one upload button!"));
        return;
    }
    const bool hadSubmit = form_->hasSubmitButton();
    ZXFormButton& button = form_->addButton();
    // When a submit button is already there, the new one becomes the browse (upload) button, and
    // its property panel opens so it can be set up.
    if (hadSubmit) {
        button.isBrowse = true;
        button.label = QStringLiteral("Browse");
        form_->showPropertyPanel();
    }
    surface_->setFocus();
    surface_->update();
}

void Tmain::undo() {
    if (!form_)
        return;
    try {
        form_->undo();
    } catch (const FormError& error) {
        services_.prompts.notify(error.message());
    }
    surface_->update();
}

void Tmain::cut() {
    // While the focus is in the side panel, cut, copy and paste leave the form's elements alone.
    if (!form_ || focusInSidePanel())
        return;
    form_->cutSelection();
    surface_->update();
}

void Tmain::copy() {
    if (form_ && !focusInSidePanel())
        form_->copySelection();
}

void Tmain::paste() {
    if (!form_ || focusInSidePanel())
        return;
    try {
        form_->paste();
    } catch (const FormError& error) {
        services_.prompts.notify(error.message());
    }
    surface_->update();
}

void Tmain::deleteSelection() {
    if (!form_)
        return;
    form_->deleteSelected();
    surface_->update();
}

void Tmain::toggleGrid(bool on) {
    if (!form_)
        return;
    // Both grid actions, the menu's and the surface menu's, are kept in step.
    for (QAction* grid : gridActions_)
        grid->setChecked(on);
    form_->gridVisible = on;
    surface_->update();
}

void Tmain::tabOrder() {
    // The surface is redrawn only when the dialog was accepted and a form is open.
    if (tabOrderWindow_->exec() == QDialog::Accepted && surface_)
        surface_->update();
}

void Tmain::toggleTips() {
    // The check mark has already flipped: switch the tips file to match it.
    switchTips(action(QStringLiteral("TipsAction"))->isChecked());
}

void Tmain::setTipsSwitch(bool on) {
    action(QStringLiteral("TipsAction"))->setChecked(on);
}
