/*
 * Qt Test suite for the TForm2 window. Each test builds the window on a Registry, either fills it
 * from a ZXFlashForm or lets exec() pick up currentForm, and then inspects its widgets by object
 * name or visible text. The widgets checked are the "files" list, the "code" box, the "folderLink"
 * label, push buttons and runtime radio buttons. init() runs before every test function and data
 * row, so each row gets a fresh temporary folder, form and settings file.
 */
#include "document/current_form.h"
#include "document/flash_form.h"
#include "document/publishing.h"
#include "elements/bk_image.h"
#include "elements/button.h"
#include "ftp/files_window.h"
#include "platform/registry.h"
#include "test_support.h"

#include <QClipboard>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QUrl>
#include <memory>

// Stands in for the file manager while it lives.
class FolderOpenRecorder : public QObject {
    Q_OBJECT

public:
    // Routes every file: URL given to QDesktopServices::openUrl to the openUrl slot, named by
    // string, instead of the system handler.
    FolderOpenRecorder() {
        QDesktopServices::setUrlHandler(QStringLiteral("file"), this, "openUrl");
    }
    // Unregisters so that no later openUrl call reaches a destroyed object.
    ~FolderOpenRecorder() override { QDesktopServices::unsetUrlHandler(QStringLiteral("file")); }

    // URLs received, in call order.
    QList<QUrl> opened;

public slots:
    void openUrl(const QUrl& url) { opened.append(url); }
};

class FilesWindowTest : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void listsTheFormsFilesFoundInTheFolder_data();
    void listsTheFormsFilesFoundInTheFolder();
    void codeBoxShowsTheEmbedCodeAndCopiesIt();
    void folderLinkOpensTheOutputFolder();
    void uploadNowClosesBeforeAskingForTheUpload_data();
    void uploadNowClosesBeforeAskingForTheUpload();
    void runtimeChoiceIsRememberedAndNativeAtFirst_data();
    void runtimeChoiceIsRememberedAndNativeAtFirst();

private:
    void touch(const QString& name);
    QStringList listed(const TForm2& window) const;

    std::unique_ptr<QTemporaryDir> dir_;
    std::unique_ptr<RecordingHost> host_;
    std::unique_ptr<ZXFlashForm> form_;
    std::unique_ptr<Registry> registry_;
};

namespace {

// Returns the first push button whose text equals the caption exactly, or null when none does, so
// callers rely on the caption being present.
QPushButton* button(const QWidget& window, const QString& caption) {
    for (QPushButton* candidate : window.findChildren<QPushButton*>())
        if (candidate->text() == caption)
            return candidate;
    return nullptr;
}

} // namespace

void FilesWindowTest::init() {
    dir_ = std::make_unique<QTemporaryDir>();
    QVERIFY(dir_->isValid());
    // Output goes to an "out" subfolder; form_->folder ends in a slash so that touch() can append
    // bare names.
    QDir(dir_->path()).mkdir(QStringLiteral("out"));
    host_ = std::make_unique<RecordingHost>();
    form_ = std::make_unique<ZXFlashForm>(*host_);
    form_->fileName = QStringLiteral("MyForm.xml");
    form_->folder = dir_->path() + QStringLiteral("/out/");
    // The expectations below rely on myform.html, .php, .swf and .xml following from "MyForm.xml".
    form_->deriveOutputNames();
    // A settings file per test keeps a runtime chosen in one row from becoming the starting
    // runtime of the next.
    registry_ = std::make_unique<Registry>(dir_->filePath(QStringLiteral("settings.ini")));
}

void FilesWindowTest::cleanup() {
    // Clears the global before the form it may point at is destroyed.
    currentForm = nullptr;
    form_.reset();
}

// Creates an empty file; a failed QVERIFY2 here only leaves this helper, with the file name in the
// message.
void FilesWindowTest::touch(const QString& name) {
    QFile file(form_->folder + name);
    QVERIFY2(file.open(QIODevice::WriteOnly), qPrintable(name));
}

// Rows in display order, so comparisons also check the list's ordering.
QStringList FilesWindowTest::listed(const TForm2& window) const {
    const auto* list = window.findChild<QListWidget*>(QStringLiteral("files"));
    QStringList names;
    for (int row = 0; row < list->count(); ++row)
        names << list->item(row)->text();
    return names;
}

void FilesWindowTest::listsTheFormsFilesFoundInTheFolder_data() {
    QTest::addColumn<QStringList>("buttonPictures");
    QTest::addColumn<QStringList>("imagePictures");
    QTest::addColumn<QString>("resultsFile"); // saved to when not empty
    QTest::addColumn<QStringList>("extraFiles");
    QTest::addColumn<QStringList>("expected");

    // Pictures, results files and runtime scripts are expected around these by case-insensitive
    // name order, e.g. "go.png" before "myform.html" before "photo.JPG".
    const QStringList page{QStringLiteral("myform.html"), QStringLiteral("myform.php"),
                           QStringLiteral("myform.swf"), QStringLiteral("myform.xml")};
    QTest::newRow("two buttons with pictures")
        << QStringList{QStringLiteral("go.png"), QStringLiteral("browse.gif")} << QStringList()
        << QString() << QStringList{QStringLiteral("go.png"), QStringLiteral("browse.gif")}
        << QStringList{QStringLiteral("browse.gif"), QStringLiteral("go.png")} + page;
    // The form names "Go.PNG" and "Photo.jpg", but the list shows the spelling found on disk.
    QTest::newRow("names matched in any letter case")
        << QStringList{QStringLiteral("Go.PNG")} << QStringList{QStringLiteral("Photo.jpg")}
        << QString() << QStringList{QStringLiteral("GO.png"), QStringLiteral("photo.JPG")}
        << QStringList{QStringLiteral("GO.png")} + page + QStringList{QStringLiteral("photo.JPG")};
    QTest::newRow("results file when results are saved")
        << QStringList() << QStringList() << QStringLiteral("Data.txt")
        << QStringList{QStringLiteral("data.txt")}
        << QStringList{QStringLiteral("data.txt")} + page;
    // Only vornform.js is expected; ruffle.js is on disk but not listed under the starting Native
    // runtime.
    QTest::newRow("the web runtime of the native form")
        << QStringList() << QStringList() << QString()
        << QStringList{QStringLiteral("vornform.js"), QStringLiteral("ruffle.js")}
        << page + QStringList{QStringLiteral("vornform.js")};
    // A picture the form uses but the folder lacks is left out rather than listed.
    QTest::newRow("a picture missing from the folder")
        << QStringList{QStringLiteral("go.png")} << QStringList() << QString() << QStringList()
        << page;
}

void FilesWindowTest::listsTheFormsFilesFoundInTheFolder() {
    QFETCH(QStringList, buttonPictures);
    QFETCH(QStringList, imagePictures);
    QFETCH(QString, resultsFile);
    QFETCH(QStringList, extraFiles);
    QFETCH(QStringList, expected);

    for (const QString& name : buttonPictures)
        form_->addButton().image = name;
    for (const QString& name : imagePictures) {
        auto& image = form_->addImage();
        image.image = name;
        // Unlike button pictures, image elements carry their own folder, pointed here at the
        // output folder.
        image.imageFolder = form_->folder;
    }
    form_->settings.saveResults = !resultsFile.isEmpty();
    form_->settings.resultsFileName = resultsFile;
    // Sent by the upload, so listed with the rest, which comes after it in name order; strangers
    // in the folder are not.
    form_->settings.backgroundImage = QStringLiteral("back.jpg");
    // The order here differs from the listed order, which shows the list is sorted. notes.txt is
    // never expected.
    const QStringList always{QStringLiteral("myform.html"), QStringLiteral("myform.swf"),
                             QStringLiteral("myform.xml"),  QStringLiteral("myform.php"),
                             QStringLiteral("back.jpg"),    QStringLiteral("notes.txt")};
    for (const QString& name : always + extraFiles)
        touch(name);

    TForm2 window(*registry_);
    window.fill(*form_);
    // back.jpg is prepended because every expected name sorts after it.
    QCOMPARE(listed(window), QStringList{QStringLiteral("back.jpg")} + expected);
}

void FilesWindowTest::codeBoxShowsTheEmbedCodeAndCopiesIt() {
    form_->width = 400;
    form_->height = 300;
    TForm2 window(*registry_);
    window.fill(*form_);

    const auto* code = window.findChild<QPlainTextEdit*>(QStringLiteral("code"));
    const QString pasted = buildEmbedCode(*form_, {FormRuntime::Native});
    // 400 and 300 come from width and height set above.
    QVERIFY(pasted.contains(QStringLiteral("xmlfile=myform.xml&w=400&h=300")));
    QVERIFY(pasted.startsWith(runtimeScriptLine(FormRuntime::Native)));
    // The box shows the lines the code is made of, unwrapped.
    QCOMPARE(code->toPlainText(),
             QString(pasted).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
    QCOMPARE(code->lineWrapMode(), QPlainTextEdit::NoWrap);

    // Emptied first so a matching text can only come from the button.
    QGuiApplication::clipboard()->clear();
    button(window, QStringLiteral("Copy to Clipboard"))->click();
    QCOMPARE(QGuiApplication::clipboard()->text(), code->toPlainText());
}

void FilesWindowTest::folderLinkOpensTheOutputFolder() {
    // Declared before the window so the handler is in place for the click and outlives it.
    FolderOpenRecorder recorder;
    TForm2 window(*registry_);
    window.fill(*form_);
    auto* link = window.findChild<QLabel*>(QStringLiteral("folderLink"));
    QCOMPARE(link->text(), QDir::toNativeSeparators(form_->folder));
    QVERIFY(link->font().underline());

    // The label has to be shown for the simulated click to be delivered to it.
    window.show();
    QTest::mouseClick(link, Qt::LeftButton);
    QCOMPARE(recorder.opened, QList<QUrl>{QUrl::fromLocalFile(form_->folder)});
}

void FilesWindowTest::uploadNowClosesBeforeAskingForTheUpload_data() {
    QTest::addColumn<QString>("pressed");
    QTest::addColumn<int>("uploads");
    QTest::newRow("Upload Now") << QStringLiteral("Upload Now") << 1;
    // An empty caption means the timer rejects the dialog instead of pressing a button.
    QTest::newRow("closed otherwise") << QString() << 0;
}

void FilesWindowTest::uploadNowClosesBeforeAskingForTheUpload() {
    QFETCH(QString, pressed);
    QFETCH(int, uploads);

    touch(QStringLiteral("myform.html"));
    // fill() is never called here, so the listed file has to come from the form in currentForm.
    currentForm = form_.get();
    TForm2 window(*registry_);
    int requests = 0;
    bool shownAtRequest = false;
    // Records visibility at the moment of the signal, so the test can check the window was already
    // hidden.
    connect(&window, &TForm2::uploadNowRequested, this, [&] {
        ++requests;
        shownAtRequest = window.isVisible();
    });
    QStringList shownFiles;
    // Zero-delay timer runs once exec() has started its event loop, which otherwise blocks the
    // test.
    QTimer::singleShot(0, &window, [&] {
        shownFiles = listed(window);
        if (pressed.isEmpty())
            window.reject();
        else
            button(window, pressed)->click();
    });
    window.exec();

    QCOMPARE(shownFiles, QStringList{QStringLiteral("myform.html")}); // filled from the open form
    QCOMPARE(requests, uploads);
    // In the reject row no request arrives, and the flag keeps its initial false.
    QVERIFY(!shownAtRequest);
}

void FilesWindowTest::runtimeChoiceIsRememberedAndNativeAtFirst_data() {
    QTest::addColumn<QString>("choice");
    QTest::addColumn<FormRuntime>("runtime");
    QTest::newRow("movie only") << QStringLiteral("Flash movie only") << FormRuntime::Flash;
    QTest::newRow("emulator") << QStringLiteral("Flash movie with the emulator")
                              << FormRuntime::Emulator;
    QTest::newRow("native") << QStringLiteral("Native web form (works in every browser)")
                            << FormRuntime::Native;
}

// The choice is offered by the texts users read, follows into the code box and the file list at
// once, asks for the form's files to follow it, and is what the next run starts with.
void FilesWindowTest::runtimeChoiceIsRememberedAndNativeAtFirst() {
    QFETCH(QString, choice);
    QFETCH(FormRuntime, runtime);
    touch(QStringLiteral("myform.html"));
    touch(QStringLiteral("vornform.js"));
    currentForm = form_.get();
    {
        TForm2 window(*registry_);
        // An empty settings file starts on Native, before fill().
        QCOMPARE(window.runtime(), FormRuntime::Native);
        // Spy attached before fill() so any emission from filling is counted too.
        QSignalSpy chosen(&window, &TForm2::runtimeChosen);
        window.fill(*form_);
        QRadioButton* offered = nullptr;
        for (QRadioButton* candidate : window.findChildren<QRadioButton*>())
            if (candidate->text() == choice)
                offered = candidate;
        QVERIFY(offered);
        offered->click();
        QCOMPARE(window.runtime(), runtime);
        // Clicking the already-checked Native option changes nothing, so no runtimeChosen is
        // expected for that row.
        QCOMPARE(chosen.count(), runtime == FormRuntime::Native ? 0 : 1);
        const auto* code = window.findChild<QPlainTextEdit*>(QStringLiteral("code"));
        QCOMPARE(code->toPlainText(), buildEmbedCode(*form_, {runtime})
                                          .replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
        // vornform.js is listed only while Native is chosen, although it stays on disk.
        QCOMPARE(listed(window).contains(QStringLiteral("vornform.js")),
                 runtime == FormRuntime::Native);
    }
    QVERIFY(registry_->flush());
    // A second Registry on the same file stands for the next run of the program.
    Registry nextRun(dir_->filePath(QStringLiteral("settings.ini")));
    QCOMPARE(TForm2(nextRun).runtime(), runtime);
}

QTEST_MAIN(FilesWindowTest)
#include "tst_files_window.moc"
