/*
 * Asks for a file to open or save with a QFileDialog built from a FileDialogRequest. run sets the
 * accept mode, overwrite confirmation, starting file and extra sidebar places. When a preview is
 * asked for, it switches to Qt's own dialog so that a preview label can be added to the dialog's
 * layout. It returns the first selected path, or an empty string when the dialog is cancelled.
 */
#include "platform/widgets/qt_file_dialogs.h"

#include <QFileDialog>
#include <QLabel>
#include <QLayout>
#include <QPixmap>
#include <QUrl>

namespace {

// Shows the picture under the cursor beside the file list.
void addPicturePreview(QFileDialog& dialog) {
    // Parented to the dialog, so it is deleted with it.
    auto* preview = new QLabel(&dialog);
    preview->setFixedSize(180, 180);
    preview->setAlignment(Qt::AlignCenter);
    preview->setFrameShape(QFrame::StyledPanel);
    // When the dialog's layout is not a grid, the preview stays a child of the dialog that is
    // never placed.
    if (auto* grid = qobject_cast<QGridLayout*>(dialog.layout()))
        grid->addWidget(preview, 1, grid->columnCount(), grid->rowCount() - 1, 1);
    QObject::connect(
        &dialog, &QFileDialog::currentChanged, preview, [preview](const QString& path) {
            // Folders and files that are not pictures give a null pixmap, which clears the
            // preview.
            const QPixmap picture(path);
            preview->setPixmap(picture.isNull()
                                   ? QPixmap()
                                   : picture.scaled(preview->size(), Qt::KeepAspectRatio,
                                                    Qt::SmoothTransformation));
        });
}

QString run(QWidget* parent, const FileDialogRequest& request, QFileDialog::AcceptMode mode) {
    QFileDialog dialog(parent, request.title, request.folder, request.filter);
    dialog.setAcceptMode(mode);
    dialog.setFileMode(mode == QFileDialog::AcceptOpen ? QFileDialog::ExistingFile
                                                       : QFileDialog::AnyFile);
    // A native dialog has no Qt layout to take the preview, so Qt's own dialog is used exactly
    // when a preview is wanted.
    dialog.setOption(QFileDialog::DontUseNativeDialog, request.picturePreview);
    // Inverted because the option turns confirmation off.
    dialog.setOption(QFileDialog::DontConfirmOverwrite, !request.confirmOverwrite);
    if (!request.fileName.isEmpty())
        dialog.selectFile(request.fileName);
    if (request.picturePreview)
        addPicturePreview(dialog);
    QList<QUrl> sidebar = dialog.sidebarUrls();
    for (const QString& place : request.places)
        sidebar << QUrl::fromLocalFile(place);
    dialog.setSidebarUrls(sidebar);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return dialog.selectedFiles().first();
}

} // namespace

QString QtFileDialogs::openFile(QWidget* parent, const FileDialogRequest& request) {
    return run(parent, request, QFileDialog::AcceptOpen);
}

QString QtFileDialogs::saveFile(QWidget* parent, const FileDialogRequest& request) {
    return run(parent, request, QFileDialog::AcceptSave);
}
