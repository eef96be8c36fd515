// What the designer shows and publishes of how visitors see the form: the preview plays the
// native web form by default and the movie in the emulator on request, and a new choice in the
// "Files" window brings the saved form's files in line with it.

#include "app/main_window.h"
#include "app/preview_window.h"
#include "document/flash_form.h"
#include "platform/app_folders.h"
#include "platform/registry.h"
#include "platform/working_folders.h"
#include "scripted_file_dialogs.h"
#include "test_support.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QWebEnginePage>
#include <QWebEngineView>
#include <memory>
#include <optional>
#include <unistd.h>

namespace {

const QByteArray kNativeLine = "<script type=\"text/javascript\" src=\"vornform.js\"></script>";

// The value of a script run in the page; invalid when the page gave none in time.
QVariant evaluate(QWebEnginePage* page, const QString& script) {
    // Shared ownership keeps the result slot alive for the callback even if it fires after this
    // function has given up and returned.
    const auto answer = std::make_shared<std::optional<QVariant>>();
    // runJavaScript answers asynchronously, so the callback only fills the slot once the page has
    // run the script.
    page->runJavaScript(script, [answer](const QVariant& value) { *answer = value; });
    // Polls every 20 ms for up to ten seconds, and QTest::qWait keeps the event loop turning so
    // the callback can arrive.
    QDeadlineTimer deadline(10000);
    while (!answer->has_value() && !deadline.hasExpired())
        QTest::qWait(20);
    // On timeout value_or gives an invalid QVariant, which toBool reads as false.
    return answer->value_or(QVariant());
}

} // namespace

// Each test function gets a fresh temporary installation from init, and cleanup destroys the
// window before the registry that was handed to it.
class VisitorViewTest : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void previewShowsTheNativeFormOrTheMovie();
    void filesWindowChoiceRepublishesTheForm_data();
    void filesWindowChoiceRepublishesTheForm();

private:
    Tmain& makeWindow();

    // app_ is the temporary installation folder, and out_ is where a test saves its form.
    std::unique_ptr<QTemporaryDir> app_;
    std::unique_ptr<QTemporaryDir> out_;
    std::unique_ptr<Registry> registry_;
    // Both are handed to every window, and dialogs_.answers holds the paths the file dialogs
    // return in turn.
    ScriptedPrompts prompts_;
    ScriptedFileDialogs dialogs_;
    std::unique_ptr<Tmain> window_;
};

// An installation with the real web runtime and a stand-in for the emulator that says it ran.
void VisitorViewTest::init() {
    // Replacing the pointers deletes the previous test's folders, so published files never carry
    // over between test functions.
    app_ = std::make_unique<QTemporaryDir>();
    out_ = std::make_unique<QTemporaryDir>();
    QVERIFY(app_->isValid() && out_->isValid());
    const QString root = app_->path() + u'/';
    QVERIFY(QDir(root).mkpath(QStringLiteral("php")) &&
            QDir(root).mkpath(QStringLiteral("ruffle")));
    QVERIFY(saveFileBytes(root + QStringLiteral("php/vornform.php"), "<?php\n"));
    QVERIFY(saveFileBytes(root + QStringLiteral("vornform.swf"), "FWS movie"));
    // The script only sets a global flag, so a page can be asked whether this file was loaded.
    QVERIFY(saveFileBytes(root + QStringLiteral("ruffle/ruffle.js"), "window.emulatorRan = true;"));
    // The real web runtime comes from the build's application folder, so the preview draws the
    // native form for real.
    const QByteArray runtime =
        fileBytes(qEnvironmentVariable("FORMELION_APP_DIR") + QStringLiteral("/vornform.js"));
    // An empty array means the file was missing or unreadable.
    QVERIFY2(!runtime.isEmpty(), "the web runtime of the build is missing");
    QVERIFY(saveFileBytes(root + QStringLiteral("vornform.js"), runtime));
    // The application folders must point at the temporary installation before any window is built.
    setAppFolders(prepareApplicationFolders(root));
    registry_ = std::make_unique<Registry>(root + QStringLiteral("registry.ini"));
}

void VisitorViewTest::cleanup() {
    window_.reset();
    registry_.reset();
}

// Each call replaces window_, which destroys any window made earlier.
Tmain& VisitorViewTest::makeWindow() {
    window_ = std::make_unique<Tmain>(Tmain::Services{prompts_, dialogs_, *registry_});
    return *window_;
}

void VisitorViewTest::previewShowsTheNativeFormOrTheMovie() {
    Tmain& window = makeWindow();
    // Adds a text box, which gives the native form an input element the page check can find.
    window.action(QStringLiteral("newtextbox"))->trigger();
    window.preview();
    // The preview publishes into the temporary folder, so the page and runtime are looked for
    // there.
    const QString temp = appFolders().tempFolder;
    QVERIFY(QFile::exists(temp + QStringLiteral("vornform.js")));
    QVERIFY(fileBytes(temp + QStringLiteral("myform.html")).contains(kNativeLine));

    auto* preview = window.findChild<TpreviewWindow*>();
    QVERIFY(preview && preview->isVisible());
    QWebEnginePage* page = preview->findChild<QWebEngineView*>()->page();
    // True once the native runtime has built an input element inside an element of class vf-form.
    const QString nativeForm = QStringLiteral("!!document.querySelector('.vf-form input')");
    const QString emulator = QStringLiteral("window.emulatorRan === true");
    // The page loads asynchronously, so the check is retried for up to 20 seconds.
    QTRY_VERIFY_WITH_TIMEOUT(evaluate(page, nativeForm).toBool(), 20000);
    QVERIFY(!evaluate(page, emulator).toBool());

    auto* showMovie = preview->findChild<QCheckBox*>(QStringLiteral("showMovie"));
    QVERIFY(!showMovie->isChecked());
    // Ticking showMovie republishes the preview page and reloads it.
    showMovie->click();
    // The written page carries no script tag in movie mode, yet the emulator flag must still turn
    // true in what the preview runs.
    QVERIFY(!fileBytes(temp + QStringLiteral("myform.html")).contains("<script"));
    QTRY_VERIFY_WITH_TIMEOUT(evaluate(page, emulator).toBool(), 20000);
    QVERIFY(!evaluate(page, nativeForm).toBool());

    // Unticking brings back the native script line, the native form and no emulator.
    showMovie->click();
    QVERIFY(fileBytes(temp + QStringLiteral("myform.html")).contains(kNativeLine));
    QTRY_VERIFY_WITH_TIMEOUT(evaluate(page, nativeForm).toBool(), 20000);
    QVERIFY(!evaluate(page, emulator).toBool());
}

// An empty scriptLine means the republished page must hold no script tag at all.
void VisitorViewTest::filesWindowChoiceRepublishesTheForm_data() {
    QTest::addColumn<QString>("choice");
    QTest::addColumn<QByteArray>("scriptLine");
    QTest::newRow("movie only") << QStringLiteral("Flash movie only") << QByteArray();
    QTest::newRow("emulator") << QStringLiteral("Flash movie with the emulator")
                              << QByteArray("<script type=\"text/javascript\" "
                                            "src=\"ruffle.js\"></script>");
}

void VisitorViewTest::filesWindowChoiceRepublishesTheForm() {
    QFETCH(QString, choice);
    QFETCH(QByteArray, scriptLine);
    Tmain& window = makeWindow();
    window.form()->settings.mailTo = QStringLiteral("owner@example.com");
    window.action(QStringLiteral("newButton"))->trigger();
    const QString page = out_->filePath(QStringLiteral("myform.html"));
    // The save dialog will answer with this path.
    dialogs_.answers = {page};
    QByteArray savedPage;
    bool chosen = false;
    // Saving ends in the "Files" window: the user picks another choice there and closes it.
    QTimer::singleShot(0, this, [&] {
        QWidget* files = QApplication::activeModalWidget();
        QVERIFY(files && files->windowTitle() == u"Files");
        // Captures the page as the first save wrote it, before the choice republishes it.
        savedPage = fileBytes(page);
        for (QRadioButton* option : files->findChildren<QRadioButton*>())
            if (option->text() == choice)
                option->click();
        // QVERIFY inside the lambda only returns from the lambda, so a failed check there leaves
        // chosen false and the check after saving fails.
        chosen = true;
        files->close();
    });
    QVERIFY(window.saveForm());
    QVERIFY(chosen);
    // The first save uses the native runtime.
    QVERIFY(savedPage.contains(kNativeLine));
    const QByteArray republished = fileBytes(page);
    // For "movie only" no script tag is expected, and for "emulator" exactly one. contains() with
    // an empty array is always true, so the next line only matters for the emulator row.
    QCOMPARE(republished.count("<script"), scriptLine.isEmpty() ? 0 : 1);
    QVERIFY(republished.contains(scriptLine));
}

// Sets up the environment the web engine needs before QApplication exists, then runs the tests.
int main(int argc, char* argv[]) {
    // The preview's browser engine refuses to run as root inside its sandbox.
    if (geteuid() == 0)
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    // Software rendering keeps the web engine running on machines without a usable GPU.
    qputenv("QTWEBENGINE_CHROMIUM_FLAGS", "--disable-gpu");
    // Qt WebEngine needs this attribute set before the QApplication is constructed.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);
    // Keeps the application running after the Files window or the preview closes.
    QApplication::setQuitOnLastWindowClosed(false);
    VisitorViewTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_visitor_view.moc"
