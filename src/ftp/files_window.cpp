/*
 * Builds the Files window. It has a white header, a group listing the form's files found in its
 * output folder with a link that opens that folder, and a group holding the embed code and a
 * choice of runtime. exec fills both groups from the open form before the modal run. It emits
 * uploadNowRequested only after the run ends, and only if Upload Now closed it. Choosing another
 * runtime stores it, emits runtimeChosen and refills, because both the code and the file list
 * depend on the runtime.
 */
#include "ftp/files_window.h"

#include "document/current_form.h"
#include "document/flash_form.h"
#include "document/form_pictures.h"
#include "document/publish_options.h"
#include "document/publishing.h"
#include "platform/registry.h"

#include <QButtonGroup>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QMimeData>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSet>
#include <QUrl>
#include <QVBoxLayout>

namespace {

// Items carry their full path, so the files can be dragged to a file manager or a mail.
class FileList : public QListWidget {
public:
    // Extended selection with drag-only mode lets several files be dragged out at once, while
    // nothing can be dropped in.
    FileList() {
        setSelectionMode(QAbstractItemView::ExtendedSelection);
        setDragEnabled(true);
        setDragDropMode(QAbstractItemView::DragOnly);
    }

protected:
    QMimeData* mimeData(const QList<QListWidgetItem*>& items) const override {
        // Each item's UserRole data holds the full path that fill stored; it becomes a local file
        // URL.
        QList<QUrl> urls;
        for (const QListWidgetItem* item : items)
            urls << QUrl::fromLocalFile(item->data(Qt::UserRole).toString());
        auto* data = new QMimeData;
        data->setUrls(urls);
        return data;
    }
};

QLabel* boldLabel(const QString& text) {
    auto* label = new QLabel(text);
    QFont bold = label->font();
    bold.setBold(true);
    label->setFont(bold);
    return label;
}

// The names the window looks for in the output folder, lower-cased: every file the upload sends.
QSet<QString> listedNames(const ZXFlashForm& form, FormRuntime runtime) {
    // The HTML page, the movie, the form file and the settings url are matched by name only. Empty
    // ones are dropped below.
    QStringList names{form.htmlName, form.movieName, form.fileName, form.settings.url};
    for (const QString& file : runtimeFiles(runtime))
        names << QFileInfo(file).fileName();
    for (const FormPicture& picture : formPictures(form))
        names << picture.publishedName;
    if (form.settings.saveResults)
        names << form.settings.resultsFileName;

    QSet<QString> set;
    // Names are lower-cased here and in fill, so the match ignores case: Form.SWF in the folder
    // matches form.swf in the form.
    for (const QString& name : std::as_const(names))
        if (!name.isEmpty())
            set.insert(name.toLower());
    return set;
}

} // namespace

TForm2::TForm2(Registry& registry, QWidget* parent) : QDialog(parent), registry_(registry) {
    setWindowTitle(QStringLiteral("Files"));

    auto* uploadButton = new QPushButton(QStringLiteral("Upload Now"));
    uploadButton->setDefault(true);
    connect(uploadButton, &QPushButton::clicked, this, &TForm2::uploadNow);
    auto* copyButton = new QPushButton(QStringLiteral("Copy to Clipboard"));
    connect(copyButton, &QPushButton::clicked, this, &TForm2::copyToClipboard);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(uploadButton);
    buttons->addWidget(copyButton);

    auto* body = new QVBoxLayout;
    body->setContentsMargins(10, 8, 10, 10);
    // Both groups take stretch 1, so extra height is shared between the file list and the code
    // box.
    body->addWidget(buildFilesGroup(), 1);
    body->addWidget(buildHtmlGroup(), 1);
    body->addLayout(buttons);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(buildHeader());
    layout->addLayout(body, 1);
    resize(520, 520);
}

QWidget* TForm2::buildHeader() {
    auto* header = new QWidget;
    header->setAutoFillBackground(true);
    QPalette white = header->palette();
    white.setColor(QPalette::Window, Qt::white);
    header->setPalette(white);
    auto* layout = new QHBoxLayout(header);
    layout->setContentsMargins(12, 10, 12, 10);
    layout->addWidget(boldLabel(QStringLiteral("Files to Upload")));
    return header;
}

QWidget* TForm2::buildFilesGroup() {
    auto* intro = new QLabel(QStringLiteral(
        "When you put your form online you need to upload all of the files listed below:"));
    intro->setWordWrap(true);

    folderLink_ = new QLabel;
    folderLink_->setObjectName(QStringLiteral("folderLink"));
    QFont underlined = folderLink_->font();
    underlined.setUnderline(true);
    folderLink_->setFont(underlined);
    QPalette blue = folderLink_->palette();
    blue.setColor(QPalette::WindowText, Qt::blue);
    folderLink_->setPalette(blue);
    folderLink_->setCursor(Qt::PointingHandCursor);
    // The label has no click signal of its own, so eventFilter turns a left-button release on it
    // into opening the folder.
    folderLink_->installEventFilter(this);

    files_ = new FileList;
    files_->setObjectName(QStringLiteral("files"));

    auto* group = new QGroupBox(QStringLiteral("Required Files"));
    auto* layout = new QVBoxLayout(group);
    layout->addWidget(intro);
    layout->addWidget(new QLabel(QStringLiteral("These files are located in:")));
    layout->addWidget(folderLink_);
    layout->addWidget(files_, 1);
    return group;
}

QWidget* TForm2::buildHtmlGroup() {
    auto* note = boldLabel(QStringLiteral(
        "You must copy and paste this code on every page you want your form to appear."));
    note->setWordWrap(true);

    code_ = new QPlainTextEdit;
    code_->setObjectName(QStringLiteral("code"));
    code_->setLineWrapMode(QPlainTextEdit::NoWrap);
    code_->setReadOnly(true);

    auto* group = new QGroupBox(QStringLiteral("HTML"));
    auto* layout = new QVBoxLayout(group);
    layout->addWidget(note);
    layout->addWidget(code_, 1);
    layout->addWidget(new QLabel(QStringLiteral("Visitors see the form as:")));

    runtimes_ = new QButtonGroup(this);
    // The stored runtime decides which button starts checked. If it matches none of the three, no
    // button is checked and checkedId gives -1.
    const FormRuntime stored = storedPublishOptions(registry_).runtime;
    const std::pair<FormRuntime, QString> choices[] = {
        {FormRuntime::Native, QStringLiteral("Native web form (works in every browser)")},
        {FormRuntime::Emulator, QStringLiteral("Flash movie with the emulator")},
        {FormRuntime::Flash, QStringLiteral("Flash movie only")}};
    for (const auto& [runtime, text] : choices) {
        auto* choice = new QRadioButton(text);
        choice->setObjectName(runtimeName(runtime));
        choice->setChecked(runtime == stored);
        // Each button's id is the runtime's numeric value, which runtime() casts back from
        // checkedId.
        runtimes_->addButton(choice, static_cast<int>(runtime));
        layout->addWidget(choice);
    }
    // idClicked fires on user clicks, not on setChecked, so building the buttons stores nothing.
    connect(runtimes_, &QButtonGroup::idClicked, this,
            [this](int id) { chooseRuntime(static_cast<FormRuntime>(id)); });
    return group;
}

int TForm2::exec() {
    // Without an open form, the window shows whatever the last fill left behind.
    if (currentForm)
        fill(*currentForm);
    // Reset before each run, so a previous Upload Now cannot trigger the signal again.
    uploadChosen_ = false;
    const int result = QDialog::exec();
    if (uploadChosen_)
        emit uploadNowRequested();
    return result;
}

void TForm2::fill(ZXFlashForm& form) {
    // The embed code follows whichever runtime is checked at the moment.
    code_->setPlainText(buildEmbedCode(form, {runtime()}));

    folder_ = form.folder;
    folderLink_->setText(QDir::toNativeSeparators(folder_));
    const QSet<QString> names = listedNames(form, runtime());
    files_->clear();
    if (folder_.isEmpty())
        return; // never saved: an empty path would list the working folder
    const QDir folder(folder_);
    // Only plain files are listed, sorted by name regardless of case. Files the form does not send
    // are skipped.
    const QStringList present = folder.entryList(QDir::Files, QDir::Name | QDir::IgnoreCase);
    for (const QString& name : present) {
        if (!names.contains(name.toLower()))
            continue;
        auto* item = new QListWidgetItem(name, files_);
        // The full path is kept for FileList's drag data.
        item->setData(Qt::UserRole, folder.filePath(name));
    }
}

FormRuntime TForm2::runtime() const {
    return static_cast<FormRuntime>(runtimes_->checkedId());
}

void TForm2::chooseRuntime(FormRuntime runtime) {
    // Choosing the runtime already stored does nothing: no store, no signal and no refill.
    if (runtime == storedPublishOptions(registry_).runtime)
        return;
    storePublishOptions(registry_, {runtime});
    // The signal goes out before fill, so the refill reads the folder only after any directly
    // connected handler has returned.
    emit runtimeChosen();
    if (currentForm)
        fill(*currentForm);
}

bool TForm2::eventFilter(QObject* watched, QEvent* event) {
    // Only left-button releases on the link are consumed; every other event goes on to the dialog.
    if (watched == folderLink_ && event->type() == QEvent::MouseButtonRelease &&
        static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        // A file manager that fails to start is not reported.
        QDesktopServices::openUrl(QUrl::fromLocalFile(folder_));
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

void TForm2::uploadNow() {
    // The upload runs once the modal run is over, so its windows do not nest inside this one.
    uploadChosen_ = true;
    accept();
}

void TForm2::copyToClipboard() {
    // Selecting everything first makes copy take the whole code rather than the user's partial
    // selection. The selection stays afterwards.
    code_->selectAll();
    code_->copy();
}
