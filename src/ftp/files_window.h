#pragma once

#include "document/form_runtime.h"

#include <QDialog>

class QButtonGroup;
class QLabel;
class QListWidget;
class QPlainTextEdit;
class Registry;
class ZXFlashForm;

// Shown after a save: the form's files in its output folder, the code that embeds the form in
// other pages, and the way on to the upload.
class TForm2 : public QDialog {
    Q_OBJECT

public:
    explicit TForm2(Registry& registry, QWidget* parent = nullptr);

    // Fills the window from the open form and shows it modally; after "Upload Now" has closed it,
    // uploadNowRequested() follows.
    int exec() override;
    // The code box, the file list and the folder link for the form.
    void fill(ZXFlashForm& form);

    // How the user wants visitors to see the form; remembered between runs.
    FormRuntime runtime() const;

signals:
    void uploadNowRequested();
    // The user chose another way for visitors to see the form: the form's files should follow.
    void runtimeChosen();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* buildHeader();
    QWidget* buildFilesGroup();
    QWidget* buildHtmlGroup();
    void uploadNow();
    void copyToClipboard();
    void chooseRuntime(FormRuntime runtime);

    Registry& registry_;
    QString folder_;
    bool uploadChosen_ = false;

    QLabel* folderLink_;
    QListWidget* files_;
    QPlainTextEdit* code_;
    QButtonGroup* runtimes_;
};
