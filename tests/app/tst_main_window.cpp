/*
 * Drives the main window Tmain through its actions, tool buttons, keys and modal dialogs, while
 * ScriptedPrompts and ScriptedFileDialogs answer its questions from queues. Each test fills those
 * queues before it triggers a command, in the order the window will ask. init builds a fresh
 * application folder and registry in temporary folders for every test. makeWindow builds the
 * window on those services and starts a timer that closes any "Files" window, and cleanup destroys
 * the window before the registry. Each test then checks what the services recorded (questions
 * asked, notices, dialog kinds and requests) against the form, the global current form and the
 * files written under the output folder.
 */
#include "app/main_window.h"
#include "app/surface_widget.h"
#include "document/clipboard.h"
#include "document/current_form.h"
#include "document/flash_form.h"
#include "document/updating_controls.h"
#include "elements/button.h"
#include "platform/app_folders.h"
#include "platform/registry.h"
#include "platform/working_folders.h"
#include "scripted_file_dialogs.h"
#include "settings/email_settings_dialog.h"
#include "test_support.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <functional>
#include <memory>

// Registers the two enums as metatypes so QTest::addColumn and QFETCH can carry them as data
// columns; SaveOutcome is not registered, which is why it travels as an int.
Q_DECLARE_METATYPE(Prompts::Answer)
Q_DECLARE_METATYPE(ElementKind)

namespace {

// The exact text of the question asked before an unsaved form is let go; compared whole against
// the recorded questions.
const QString kSaveQuestion = QStringLiteral("Save changes to your form?");
// A well-formed results address, so Save gets past the address checks.
const QString kOwner = QStringLiteral("owner@example.com");

// True only when the whole content was written. Empty content still creates an empty file and
// returns true, so callers that need a missing file skip the call.
bool writeFile(const QString& path, const QByteArray& content) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(content) == content.size();
}

// An unreadable or missing file yields an empty array, so a comparison with expected bytes fails
// instead of stopping the test.
QByteArray readFile(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A description file with the given number of text inputs.
QString writeForm(const QString& path, int inputs = 1) {
    // CRLF line endings throughout. Returns the path on success and an empty string if the write
    // failed, so the result can go straight into a dialog answer queue.
    QByteArray text =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<form width=\"300\" height=\"200\">\r\n";
    // Inputs are stacked 30 pixels apart: with inputs = 2, "Box 1" sits at y = 10 and "Box 2" at y
    // = 40. With inputs = 0 the form has no elements.
    for (int i = 0; i < inputs; ++i)
        text +=
            QStringLiteral(
                "<textinput name=\"Box %1\" x=\"10\" y=\"%2\" w=\"175\" h=\"22\"></textinput>\r\n")
                .arg(i + 1)
                .arg(10 + 30 * i)
                .toUtf8();
    text += "</form>\r\n";
    return writeFile(path, text) ? path : QString();
}

// Counts the form's elements whose kind() matches.
int countOf(const ZXFlashForm& form, ElementKind kind) {
    return int(std::count_if(form.elements().begin(), form.elements().end(),
                             [kind](const auto& element) { return element->kind() == kind; }));
}

// Runs action on the first visible dialog of type T once it shows up inside a modal loop.
template <class T> void whenShown(QWidget& parent, std::function<void(T&)> action) {
    // Polls every 10 ms because the dialog only exists once the command has entered its modal
    // loop, and the polling timer keeps running inside that loop.
    auto* timer = new QTimer(&parent);
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, &parent, [&parent, timer, action] {
        T* dialog = parent.findChild<T*>();
        if (!dialog || !dialog->isVisible())
            return;
        // deleteLater only schedules the deletion, so stop() on the next line still acts on a live
        // timer. Stopping before action runs keeps a nested modal loop in action from firing the
        // timer again.
        timer->deleteLater();
        timer->stop();
        action(*dialog);
    });
    timer->start();
}

// Claims every Ctrl key for the text field it watches, as text fields do with the desktop's
// line-editing keys (Ctrl+U deletes the line, Ctrl+E goes to its end).
class LineEditingKeys : public QObject {
protected:
    // Accepting a ShortcutOverride tells Qt the focused widget wants the key, so application
    // shortcuts do not get it by default. Only exactly Ctrl is claimed; Ctrl+Shift and other mixes
    // pass through.
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() != QEvent::ShortcutOverride ||
            static_cast<QKeyEvent*>(event)->modifiers() != Qt::ControlModifier)
            return false;
        event->accept();
        return true;
    }
};

// Leaves no pressed button or held key behind for the next test: Qt keeps the last state it saw.
void releaseInputState() {
    // The widget is never shown; QTest only needs a receiver for the release to clear its stored
    // button state.
    QWidget anywhere;
    QTest::mouseRelease(&anywhere, Qt::LeftButton, Qt::NoModifier, QPoint(1, 1));
}

} // namespace

// One QObject whose private slots QTest runs in order, calling init before and cleanup after each
// slot. Slots paired with a _data slot run once per data row.
class MainWindowTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void startUp_data();
    void startUp();
    void releaseQuestion_data();
    void releaseQuestion();
    void saveWithoutSubmitButton_data();
    void saveWithoutSubmitButton();
    void emptyAddressOpensSettings_data();
    void emptyAddressOpensSettings();
    void invalidAddressOnlyAsks();
    void saveNamesAndFolders_data();
    void saveNamesAndFolders();
    void saveAsTemplateFeedsTheTemplateMenu();
    void openFromTemplateDialog();
    void installedProgramReadsTheInstallation();
    void openKeepsRecentFiles();
    void unwritableRecentFilesStopsOpen();
    void unreadableDescription_data();
    void unreadableDescription();
    void buttonCommand_data();
    void buttonCommand();
    void commandsWithoutAForm();
    void clipboardIgnoresSidePanelFields();
    void showGridEntriesGoTogether();
    void windowPlaceSurvivesARestart_data();
    void windowPlaceSurvivesARestart();
    void ctrlTAddsALabelOnlyFromTheSurface();
    void menuEntryRunsItsOwnCommand();
    void addElementKeysBeatTextFields_data();
    void addElementKeysBeatTextFields();
    void closeHidesTheElementPanel();
    void openGrowsTheWindowNoFurtherThanTheScreen();
    void formSettingsRowsFit();
    void elementPanelsHideThePictureBehind();
    void settingsStayQuietUntilAllAreFilled();

private:
    // Replaces any previous window, so a test can call it again to simulate a restart on the same
    // registry.
    Tmain& makeWindow();
    void showWindow();
    // With no name, returns the output folder with a trailing slash, which is the form the tests
    // compare against a form's folder.
    QString out(const QString& name = {}) const { return out_->path() + u'/' + name; }
    // A form that can be saved: a submit button, a results address and unsaved changes.
    void prepareSavableForm();

    // Temporary application folder holding the files init writes; removed with the object.
    std::unique_ptr<QTemporaryDir> app_;
    // Temporary folder that receives every saved and opened test form.
    std::unique_ptr<QTemporaryDir> out_;
    // Registry file kept inside the application folder, so each test starts with no stored window
    // place or recent list.
    std::unique_ptr<Registry> registry_;
    // Reset in init, so queued answers and recorded questions never carry over between tests.
    ScriptedPrompts prompts_;
    ScriptedFileDialogs dialogs_;
    // Owns the window under test; reset in cleanup and by windowPlaceSurvivesARestart to simulate
    // a restart.
    std::unique_ptr<Tmain> window_;
};

// Global rather than a member because the closer lambda in makeWindow captures nothing; only
// saveNamesAndFolders resets and reads it.
int filesWindowsShown = 0;

void MainWindowTest::initTestCase() {
    // Keeps Close, Exit and the restart test from quitting the application when the main window
    // closes, which would end the event loop QTest relies on.
    QApplication::setQuitOnLastWindowClosed(false);
}

void MainWindowTest::init() {
    // Clears QTest's remembered mouse state before anything else, since key and click tests read
    // it.
    releaseInputState();
    // New folders every test, so files saved or renamed by one test never reach the next.
    app_ = std::make_unique<QTemporaryDir>();
    out_ = std::make_unique<QTemporaryDir>();
    QVERIFY(app_->isValid() && out_->isValid());
    const QString root = app_->path() + u'/';
    // The handler template carries a placeholder that Save fills in; the movie, runtime and tips
    // files are what Save and the tips switch look for.
    QVERIFY(QDir(root).mkpath(QStringLiteral("php")));
    QVERIFY(writeFile(root + QStringLiteral("php/vornform.php"),
                      "<?php\n$saveFile = '[FILENAME]';\n?>\n"));
    QVERIFY(writeFile(root + QStringLiteral("vornform.swf"), "FWS movie"));
    QVERIFY(writeFile(root + QStringLiteral("vornform.js"), "// runtime"));
    QVERIFY(writeFile(root + QStringLiteral("tips.txt"), "A tip.\n"));
    // Points the global application folders at the fresh root; must come before makeWindow, which
    // reads them.
    setAppFolders(prepareApplicationFolders(root));
    // Built after the folder exists, inside it, so it is removed with the folder.
    registry_ = std::make_unique<Registry>(root + QStringLiteral("registry.ini"));
    prompts_ = ScriptedPrompts();
    dialogs_ = ScriptedFileDialogs();
    // The clipboard text is a global shared with the window, so a leftover copy would leak into
    // clipboardIgnoresSidePanelFields.
    clipboardText.clear();
}

void MainWindowTest::cleanup() {
    // The window goes first: it was built with the registry as one of its services and must not
    // outlive it.
    window_.reset();
    registry_.reset();
}

// Hands the test's scripted prompts, dialogs and registry to the window as its services.
Tmain& MainWindowTest::makeWindow() {
    window_ = std::make_unique<Tmain>(Tmain::Services{prompts_, dialogs_, *registry_});
    // A completed Save ends with the "Files" window; these tests close it as a user would.
    auto* closer = new QTimer(window_.get());
    // The lambda has no context object; the connection ends when closer, owned by the window, is
    // destroyed with it.
    connect(closer, &QTimer::timeout, [] {
        QWidget* modal = QApplication::activeModalWidget();
        // Matches by title on the active modal widget only, so other dialogs opened by a test are
        // left to that test.
        if (modal && modal->windowTitle() == u"Files") {
            ++filesWindowsShown;
            modal->close();
        }
    });
    // Polls every 20 ms for the whole life of the window, including inside modal loops started by
    // Save.
    closer->start(20);
    return *window_;
}

void MainWindowTest::showWindow() {
    // Exposed and active are both awaited, because focus and key tests need a window that can take
    // focus.
    window_->show();
    QVERIFY(QTest::qWaitForWindowExposed(window_.get()));
    window_->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(window_.get()));
}

void MainWindowTest::prepareSavableForm() {
    // The address goes straight into the form's settings, so the address checks pass without the
    // settings dialog.
    window_->form()->settings.mailTo = kOwner;
    // newButton on a form without buttons adds a submit button, which also marks the form
    // modified.
    window_->action(QStringLiteral("newButton"))->trigger();
    QVERIFY(window_->form()->hasSubmitButton());
    QVERIFY(window_->form()->modified());
}

// Rows cover the tips file present, renamed away, and present with a name in capitals.
void MainWindowTest::startUp_data() {
    QTest::addColumn<QString>("tipsFile");
    QTest::newRow("tips on") << QStringLiteral("tips.txt");
    QTest::newRow("tips off") << QStringLiteral("tips2.txt");
    QTest::newRow("tips file in capitals") << QStringLiteral("TIPS.TXT");
}

void MainWindowTest::startUp() {
    QFETCH(QString, tipsFile);
    const QString root = appFolders().appFolder;
    // The capitals row also renames, so the file under test carries the name from the data column.
    if (tipsFile != u"tips.txt")
        QVERIFY(QFile::rename(root + QStringLiteral("tips.txt"), root + tipsFile));
    // Lower-casing makes "TIPS.TXT" count as on, so tips are found whatever the name's letter
    // case.
    const bool tipsOn = tipsFile.toLower() == u"tips.txt";

    // The first window of a test meets an empty registry, so every default shows here.
    Tmain& window = makeWindow();
    QCOMPARE(window.windowTitle(), QStringLiteral("Zentorix Flash Formelion"));
    QVERIFY(window.form());
    QCOMPARE(currentForm, window.form());
    QCOMPARE(QSize(window.form()->width, window.form()->height), QSize(350, 350));
    QVERIFY(window.form()->elements().empty());
    QVERIFY(!window.form()->modified());
    QVERIFY(window.form()->folder.isEmpty());
    QVERIFY(prompts_.notices.isEmpty());
    // The first run has no stored place: the window opens in the middle of the screen.
    const QPoint screenCentre = QGuiApplication::primaryScreen()->availableGeometry().center();
    // A tolerance of 2 pixels absorbs rounding when the window size is odd. The message prints the
    // actual centre on failure.
    QVERIFY2((window.geometry().center() - screenCentre).manhattanLength() <= 2,
             qPrintable(QStringLiteral("%1,%2")
                            .arg(window.geometry().center().x())
                            .arg(window.geometry().center().y())));

    showWindow();
    const QWidget* viewport =
        window.findChild<QScrollArea*>(QStringLiteral("designArea"))->viewport();
    // The surface is centred in the design area's viewport and clamped to 0 when smaller: a
    // 500x400 viewport gives (75, 25), a 300x300 one gives (0, 0).
    QCOMPARE(window.surface()->size(), QSize(350, 350));
    QCOMPARE(window.surface()->pos(), QPoint(std::max(0, (viewport->width() - 350) / 2),
                                             std::max(0, (viewport->height() - 350) / 2)));
    QVERIFY(window.findChild<QLabel*>(QStringLiteral("leftPanel"))->text().isEmpty());

    // The switch renames the file, so the tips window knows at the next start.
    QAction* tips = window.action(QStringLiteral("TipsAction"));
    // The switch starts in the state the file name implies; triggering it renames tips.txt to
    // tips2.txt or back.
    QCOMPARE(tips->isChecked(), tipsOn);
    tips->trigger();
    QCOMPARE(tips->isChecked(), !tipsOn);
    QCOMPARE(QFile::exists(root + QStringLiteral("tips.txt")), !tipsOn);
    QCOMPARE(QFile::exists(root + QStringLiteral("tips2.txt")), tipsOn);
}

// How the save step of the release question should go: not reached, completed, the file dialog
// cancelled, or the write failing.
enum class SaveOutcome { NotAsked, Completes, DialogCancelled, WriteFails };

// Each of the four commands gets yes, no, cancel and a cancelled save dialog; New and Exit also
// get a save that cannot write. That makes 18 rows.
void MainWindowTest::releaseQuestion_data() {
    QTest::addColumn<QString>("command");
    QTest::addColumn<Prompts::Answer>("choice");
    QTest::addColumn<int>("save");
    QTest::addColumn<bool>("released");

    // released is false whenever the user cancels or the save does not finish, because the form
    // must then survive.
    for (const char* command : {"NewAction", "OpenAction", "CloseAction", "ExitAction"}) {
        const QByteArray name(command);
        QTest::newRow(name + " yes") << QString::fromLatin1(name) << Prompts::Answer::Yes
                                     << int(SaveOutcome::Completes) << true;
        QTest::newRow(name + " no") << QString::fromLatin1(name) << Prompts::Answer::No
                                    << int(SaveOutcome::NotAsked) << true;
        QTest::newRow(name + " cancel") << QString::fromLatin1(name) << Prompts::Answer::Cancel
                                        << int(SaveOutcome::NotAsked) << false;
        QTest::newRow(name + " yes, save dialog cancelled")
            << QString::fromLatin1(name) << Prompts::Answer::Yes
            << int(SaveOutcome::DialogCancelled) << false;
    }
    // The write failure case reuses the yes answer with a path whose folder does not exist.
    QTest::newRow("NewAction yes, save cannot write")
        << QStringLiteral("NewAction") << Prompts::Answer::Yes << int(SaveOutcome::WriteFails)
        << false;
    QTest::newRow("ExitAction yes, save cannot write")
        << QStringLiteral("ExitAction") << Prompts::Answer::Yes << int(SaveOutcome::WriteFails)
        << false;
}

// The form with unsaved changes goes only when the user let it go or it was saved.
void MainWindowTest::releaseQuestion() {
    // releasing means the command went ahead and replaced or removed the form.
    QFETCH(QString, command);
    QFETCH(Prompts::Answer, choice);
    QFETCH(int, save);
    QFETCH(bool, released);

    Tmain& window = makeWindow();
    showWindow();
    prepareSavableForm();
    ZXFlashForm* before = window.form();
    const QString opened = writeForm(out(QStringLiteral("opened.xml")), 3);
    // Queued before the save answer because Open asks for its file before it asks about saving. In
    // the Completes row the save path is then the second answer.
    if (command == u"OpenAction")
        dialogs_.answers << opened;
    prompts_.choices << choice;
    // The answer for the save dialog follows the question's answer: a path to write, an empty
    // string to cancel, or a path in a missing folder.
    switch (SaveOutcome(save)) {
    case SaveOutcome::NotAsked:
        break;
    case SaveOutcome::Completes:
        dialogs_.answers << out(QStringLiteral("saved.html"));
        break;
    case SaveOutcome::DialogCancelled:
        dialogs_.answers << QString();
        break;
    case SaveOutcome::WriteFails:
        // out("missing/...") names a folder that is never created, so writing there fails and the
        // window reports it.
        dialogs_.answers << out(QStringLiteral("missing/saved.html"));
        break;
    }

    window.action(command)->trigger();

    // The question is asked exactly once in every row, whatever the answer.
    QCOMPARE(prompts_.asked, QStringList{kSaveQuestion});
    // A save dialog is requested only when the answer was yes.
    QCOMPARE(dialogs_.kinds.count(QStringLiteral("save")),
             save == int(SaveOutcome::NotAsked) ? 0 : 1);
    // The saved .html choice produces saved.xml; it exists only when the save completed.
    QCOMPARE(QFile::exists(out(QStringLiteral("saved.xml"))), save == int(SaveOutcome::Completes));
    // A failed write gives exactly one notice and nothing else.
    QCOMPARE(prompts_.notices.size(), save == int(SaveOutcome::WriteFails) ? 1 : 0);
    // The surviving form is the same object, still modified, still holding only the submit button
    // from prepareSavableForm, and Save stays enabled.
    if (!released) {
        QCOMPARE(window.form(), before);
        QCOMPARE(currentForm, before);
        QVERIFY(before->modified());
        QCOMPARE(before->elements().size(), size_t(1));
        QVERIFY(window.isVisible());
        QVERIFY(window.action(QStringLiteral("SaveAction"))->isEnabled());
        return;
    }
    // New leaves a fresh empty form; Open holds the three inputs of opened.xml in the output
    // folder.
    if (command == u"NewAction") {
        QVERIFY(window.form());
        QVERIFY(window.form()->elements().empty());
        QVERIFY(!window.form()->modified());
    } else if (command == u"OpenAction") {
        QVERIFY(window.form());
        QCOMPARE(window.form()->elements().size(), size_t(3));
        QCOMPARE(window.form()->folder, out());
    } else {
        // Close and Exit leave no form or surface and disable Save. Only Exit also hides the
        // window.
        QVERIFY(!window.form());
        QVERIFY(!window.surface());
        QVERIFY(!window.action(QStringLiteral("SaveAction"))->isEnabled());
        // Close keeps the window visible; Exit hides it.
        QCOMPARE(window.isVisible(), command != u"ExitAction");
    }
    QCOMPARE(currentForm, window.form());
}

// The answer given to the question about the missing submit button.
void MainWindowTest::saveWithoutSubmitButton_data() {
    QTest::addColumn<bool>("addOne");
    QTest::newRow("yes adds a submit button") << true;
    QTest::newRow("no adds nothing") << false;
}

// Either answer stops the Save before the file dialog, so nothing is written and the form stays
// unsaved.
void MainWindowTest::saveWithoutSubmitButton() {
    QFETCH(bool, addOne);
    Tmain& window = makeWindow();
    window.form()->settings.mailTo = kOwner;
    // A lone text box leaves the form with no submit button.
    window.action(QStringLiteral("newtextbox"))->trigger();
    // The queued file path is never used; it only proves the file dialog is not reached.
    prompts_.answers << addOne;
    dialogs_.answers << out(QStringLiteral("never.html"));

    window.action(QStringLiteral("SaveAction"))->trigger();

    QCOMPARE(prompts_.asked, QStringList{QStringLiteral(
                                 "Your form does not have a submit button, do you want to add "
                                 "one before saving?")});
    // No file dialog in either case: the answer only decides whether a button is added.
    QVERIFY(dialogs_.requests.isEmpty());
    QCOMPARE(window.form()->hasSubmitButton(), addOne);
    QCOMPARE(countOf(*window.form(), ElementKind::Button), addOne ? 1 : 0);
    QVERIFY(window.form()->folder.isEmpty());
    QVERIFY(window.form()->modified());
    QVERIFY(QDir(out()).isEmpty());
}

// Cancelled and left-empty both end with no address; only the third row supplies one.
void MainWindowTest::emptyAddressOpensSettings_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("button");
    QTest::newRow("cancelled") << QString() << QStringLiteral("cancel");
    QTest::newRow("left empty") << QString() << QStringLiteral("ok");
    QTest::newRow("address entered") << kOwner << QStringLiteral("ok");
}

// The settings dialog opens as a modal window, so whenShown fills it from inside that modal loop.
void MainWindowTest::emptyAddressOpensSettings() {
    QFETCH(QString, typed);
    QFETCH(QString, button);
    Tmain& window = makeWindow();
    prepareSavableForm();
    // An empty address is what makes Save open the settings dialog instead of asking a question.
    window.form()->settings.mailTo.clear();
    bool shown = false;
    // Button names are object names ("ok", "cancel") of the dialog's push buttons.
    whenShown<TEmailSettings>(window, [&](TEmailSettings& dialog) {
        shown = true;
        dialog.findChild<QLineEdit*>(QStringLiteral("mailTo"))->setText(typed);
        dialog.findChild<QPushButton*>(button)->click();
    });

    // Returns only after the settings dialog and any file dialog have closed.
    window.action(QStringLiteral("SaveAction"))->trigger();

    QVERIFY(shown);
    // The typed text reaches the form only through OK; in the cancelled row the text is empty, so
    // the address stays empty either way.
    QCOMPARE(window.form()->settings.mailTo, typed);
    // Saving goes on to the file dialog only with an address; the dialog is then cancelled.
    QCOMPARE(dialogs_.requests.size(), typed.isEmpty() ? 0 : 1);
    // With no dialog answer queued, nothing is saved and the form keeps no folder.
    QVERIFY(window.form()->folder.isEmpty());
    // The settings dialog replaces the question, so no question is recorded.
    QVERIFY(prompts_.asked.isEmpty());
}

// An address that fails validation only prompts; answering no continues the Save with the address
// as it is.
void MainWindowTest::invalidAddressOnlyAsks() {
    Tmain& window = makeWindow();
    prepareSavableForm();
    // The question quotes the address back, as the expected text below shows.
    window.form()->settings.mailTo = QStringLiteral("not an address");
    // false means "do not change it", so the Save goes on to the file dialog.
    prompts_.answers << false;
    dialogs_.answers << out(QStringLiteral("form.html"));

    window.action(QStringLiteral("SaveAction"))->trigger();

    QCOMPARE(prompts_.asked,
             QStringList{QStringLiteral("not an address does not appear to be a "
                                        "valid email address, would you like to change it?")});
    // The file dialog is reached once and the form is written and counted as saved.
    QCOMPARE(dialogs_.requests.size(), 1);
    QVERIFY(QFile::exists(out(QStringLiteral("form.xml"))));
    QVERIFY(!window.form()->modified());
}

// How the chosen file name becomes the description's name: spaces become underscores, everything
// from the first dot is replaced by .xml, and a name without a dot gets .xml appended.
void MainWindowTest::saveNamesAndFolders_data() {
    QTest::addColumn<QString>("chosen");
    QTest::addColumn<QString>("fileName");
    // "My Form.html" becomes "My_Form" and then "My_Form.xml".
    QTest::newRow("spaces become underscores")
        << QStringLiteral("My Form.html") << QStringLiteral("My_Form.xml");
    QTest::newRow("cut at the first dot") << QStringLiteral("a.b.html") << QStringLiteral("a.xml");
    QTest::newRow("no dot") << QStringLiteral("plain") << QStringLiteral("plain.xml");
}

// Checks the files a Save produces and that the next Save starts from the folder and name of the
// last one.
void MainWindowTest::saveNamesAndFolders() {
    QFETCH(QString, chosen);
    QFETCH(QString, fileName);
    Tmain& window = makeWindow();
    prepareSavableForm();
    // The empty second answer cancels the second Save's dialog, so only the first Save writes
    // files.
    dialogs_.answers << out(chosen) << QString();
    // Reset here because the closer counts "Files" windows across the whole run.
    filesWindowsShown = 0;

    window.action(QStringLiteral("SaveAction"))->trigger();

    // Exactly one dialog so far, and it was a save dialog.
    QCOMPARE(dialogs_.kinds, QStringList{QStringLiteral("save")});
    QCOMPARE(filesWindowsShown, 1); // the files to upload are shown after every completed Save
    const FileDialogRequest& first = dialogs_.requests.first();
    // A never-saved form offers this default name in the save dialog.
    QCOMPARE(first.fileName, QStringLiteral("myform.html"));
    QVERIFY(first.confirmOverwrite);
    QVERIFY2(first.filter.contains(QStringLiteral("*.html")), qPrintable(first.filter));
    ZXFlashForm& form = *window.form();
    QCOMPARE(form.folder, out());
    // Publishing leaves the name in lower case; what counts is the name made from the choice.
    QCOMPARE(form.fileName.toLower(), fileName.toLower());
    QVERIFY(!form.modified());
    // Output names are lower case, whatever the letter case of the form's own name.
    const QString stem = fileName.left(fileName.indexOf(u'.')).toLower();
    // Every completed Save writes the four files side by side in the chosen folder.
    for (const char* extension : {".xml", ".html", ".php", ".swf"})
        QVERIFY2(QFile::exists(out(stem + QLatin1String(extension))), extension);
    // The movie is copied byte for byte from the application folder written in init.
    QCOMPARE(readFile(out(stem + QStringLiteral(".swf"))), QByteArray("FWS movie"));

    // The next Save starts where the last one put the form.
    window.action(QStringLiteral("SaveAction"))->trigger();
    // The second Save asked again but got the queued empty answer, so it ended without writing.
    QCOMPARE(dialogs_.requests.size(), 2);
    QCOMPARE(QDir(dialogs_.requests[1].folder).canonicalPath(), QDir(out()).canonicalPath());
    QCOMPARE(dialogs_.requests[1].fileName.toLower(), fileName.toLower());
}

// Saving as a template writes into the templates folder but leaves the form's own name, folder and
// unsaved state alone, and it adds the template to the open-from-template menu.
void MainWindowTest::saveAsTemplateFeedsTheTemplateMenu() {
    Tmain& window = makeWindow();
    prepareSavableForm();
    window.action(QStringLiteral("newtextbox"))->trigger();
    const QString templates = appFolders().templatesFolder;
    // No extension in the answer; the template save adds .xml and .html itself.
    dialogs_.answers << templates + QStringLiteral("news");

    // The command opens a save dialog in the templates folder that does not ask before
    // overwriting.
    window.action(QStringLiteral("SaveAsTemplate1"))->trigger();

    QCOMPARE(dialogs_.kinds, QStringList{QStringLiteral("save")});
    QCOMPARE(QDir(dialogs_.requests.first().folder).canonicalPath(),
             QDir(templates).canonicalPath());
    // Templates overwrite without asking.
    QVERIFY(!dialogs_.requests.first().confirmOverwrite);
    QVERIFY(QFile::exists(templates + QStringLiteral("news.xml")));
    QVERIFY(QFile::exists(templates + QStringLiteral("news.html")));
    ZXFlashForm* form = window.form();
    // The form keeps its default name and no folder, so a later Save still asks where to save.
    QCOMPARE(form->fileName, QStringLiteral("myform.xml"));
    QVERIFY(form->folder.isEmpty());
    QVERIFY(form->modified());
    QVERIFY(prompts_.asked.isEmpty());

    // The action gains a submenu after the first template save, listing templates by stem.
    QMenu* menu = window.action(QStringLiteral("OpenFromTemplate1"))->menu();
    QVERIFY(menu);
    QAction* news = nullptr;
    for (QAction* entry : menu->actions())
        if (entry->text() == u"news")
            news = entry;
    QVERIFY(news);

    // The form is still modified, so choosing the template asks the save question; No discards the
    // changes.
    prompts_.choices << Prompts::Answer::No;
    news->trigger();
    QCOMPARE(prompts_.asked, QStringList{kSaveQuestion});
    // Opening from the menu needs no file dialog: the request count stays at the one template
    // save.
    QCOMPARE(dialogs_.requests.size(), 1);
    // The loaded template holds the button from prepareSavableForm and the one text box added
    // above.
    QCOMPARE(window.form()->elements().size(), size_t(2));
    QCOMPARE(countOf(*window.form(), ElementKind::TextInput), 1);
    QVERIFY(window.form()->folder.isEmpty());
}

// The installed templates are no sub-entries yet: until the first Save As Template of the run
// the command shows its dialog.
void MainWindowTest::openFromTemplateDialog() {
    // The template is written before the window is made, so it is present from the start.
    const QString templates = appFolders().templatesFolder;
    const QString contact = writeForm(templates + QStringLiteral("contact.xml"), 2);
    Tmain& window = makeWindow();
    // No submenu yet, so triggering the action opens a file dialog instead.
    QVERIFY(!window.action(QStringLiteral("OpenFromTemplate1"))->menu());
    dialogs_.answers << contact;

    // The queued path answers the open dialog, which starts in the templates folder.
    window.action(QStringLiteral("OpenFromTemplate1"))->trigger();

    QCOMPARE(dialogs_.kinds, QStringList{QStringLiteral("open")});
    QCOMPARE(QDir(dialogs_.requests.first().folder).canonicalPath(),
             QDir(templates).canonicalPath());
    QCOMPARE(window.form()->elements().size(), size_t(2));
    // A template counts as never saved.
    QVERIFY(window.form()->folder.isEmpty());
    QVERIFY(prompts_.notices.isEmpty());
}

// Installed, the user's folder is the application folder and the installation's data is found
// from it: the handler template, the movie, the tips, the templates and the pictures. Nothing is
// written into the installation.
void MainWindowTest::installedProgramReadsTheInstallation() {
    // A separate installation folder under the temporary root, with its own handler, movie,
    // runtime, tips, one picture and one template.
    const QString installation = app_->path() + QStringLiteral("/installation/");
    for (const char* folder : {"php", "Templates", "Images"})
        QVERIFY(QDir(installation).mkpath(QLatin1String(folder)));
    QVERIFY(writeFile(installation + QStringLiteral("php/vornform.php"),
                      "<?php\n$saveFile = '[FILENAME]';\n?>\n"));
    QVERIFY(writeFile(installation + QStringLiteral("vornform.swf"), "FWS installed movie"));
    QVERIFY(writeFile(installation + QStringLiteral("vornform.js"), "// installed runtime"));
    QVERIFY(writeFile(installation + QStringLiteral("tips.txt"), "An installed tip.\n"));
    QVERIFY(writeFile(installation + QStringLiteral("Images/star.jpg"), "picture"));
    const QString contact = writeForm(installation + QStringLiteral("Templates/contact.xml"), 2);
    // Snapshot of the installation before the run, compared at the end to show nothing there was
    // written.
    const auto installed = treeBelow(installation);
    const QString user = app_->path() + QStringLiteral("/user/");
    // The user folder is distinct from the installation; the folder setup takes both and the
    // templates folder is then read from appFolders.
    setAppFolders(prepareApplicationFolders(user, installation));
    const QString templates = appFolders().templatesFolder;

    Tmain& window = makeWindow();
    // The notices are joined in the failure message so any complaint about missing files shows.
    QVERIFY2(prompts_.notices.isEmpty(), qPrintable(prompts_.notices.join(u'|')));
    QVERIFY(window.action(QStringLiteral("TipsAction"))->isChecked());

    // The dialogs start where there is something to choose and offer both folders.
    window.action(QStringLiteral("newImage"))->trigger();
    // Queued after the picture command, whose dialog gets no answer; this path goes to the
    // template dialog.
    dialogs_.answers << contact;
    window.action(QStringLiteral("OpenFromTemplate1"))->trigger();
    // The picture dialog starts in the installation's Images folder, where the only picture is,
    // and offers the user's folder first.
    QCOMPARE(dialogs_.requests[0].folder, installation + QStringLiteral("Images"));
    // The places list puts the user's folder before the installation's.
    QCOMPARE(dialogs_.requests[0].places, (QStringList{user + QStringLiteral("Images/"),
                                                       installation + QStringLiteral("Images/")}));
    // The template dialog starts in the installation's templates folder, which holds contact.xml.
    QCOMPARE(dialogs_.requests[1].folder, installation + QStringLiteral("Templates/"));
    QCOMPARE(dialogs_.requests[1].places,
             (QStringList{templates, installation + QStringLiteral("Templates/")}));
    QCOMPARE(window.form()->elements().size(), size_t(2));

    // Templates are saved in the user's folder and listed before the installation's.
    prepareSavableForm();
    // First answer: the template name, saved in the user's templates folder. Second: where the
    // following Save writes its files.
    dialogs_.answers << templates + QStringLiteral("news") << out(QStringLiteral("shop.html"));
    window.action(QStringLiteral("SaveAsTemplate1"))->trigger();
    QMenu* menu = window.action(QStringLiteral("OpenFromTemplate1"))->menu();
    QVERIFY(menu);
    QStringList entries;
    for (const QAction* entry : menu->actions())
        entries << entry->text();
    // Templates from the user's folder are listed before the installation's.
    QCOMPARE(entries, (QStringList{QStringLiteral("news"), QStringLiteral("contact")}));
    // The template save dialog starts in the user's templates folder.
    QCOMPARE(dialogs_.requests[2].folder, templates);

    // The movie and the handler come from the installation because the user folder has none.
    window.action(QStringLiteral("SaveAction"))->trigger();
    // Its content shows the movie was copied from the installation.
    QCOMPARE(readFile(out(QStringLiteral("shop.swf"))), QByteArray("FWS installed movie"));
    QVERIFY(readFile(out(QStringLiteral("shop.php"))).startsWith("<?php"));

    prompts_.choices << Prompts::Answer::No;
    // The last entry is the installation's contact template, with two text inputs. No answers the
    // save question.
    menu->actions().last()->trigger();
    QCOMPARE(countOf(*window.form(), ElementKind::TextInput), 2);

    // Turning tips off renames the file in the user's folder, never in the installation.
    window.action(QStringLiteral("TipsAction"))->trigger();
    QVERIFY(QFile::exists(user + QStringLiteral("tips2.txt")));
    // The whole installation tree is byte-for-byte as before.
    QCOMPARE(treeBelow(installation), installed);
}

// Traces the recent-files list in mri.txt across six opens.
void MainWindowTest::openKeepsRecentFiles() {
    Tmain& window = makeWindow();
    // Each file holds one text input; A is capitalised to show the stored path keeps its case.
    const QString a = writeForm(out(QStringLiteral("A.xml")));
    const QString b = writeForm(out(QStringLiteral("b.xml")));
    const QString c = writeForm(out(QStringLiteral("c.xml")));
    // The recent list lives in the application folder, one path per line, each line ending in
    // CRLF.
    const QString mri = appFolders().appFolder + QStringLiteral("mri.txt");
    // Repeating a path adds nothing. A new path is appended at the end. Reopening a listed path
    // swaps it with the first entry: opening c in {a, b, c} gives {c, b, a}, then opening b gives
    // {b, c, a}.
    const struct {
        QString opened;
        QStringList listed;
    } steps[] = {
        {a, {a}},       {a, {a}},       {b, {a, b}},
        {c, {a, b, c}}, {c, {c, b, a}}, // swapped with the first entry, not moved to the front
        {b, {b, c, a}}};

    // Each open reads the whole list back and compares it with the expected lines plus a final
    // CRLF.
    for (const auto& step : steps) {
        dialogs_.answers << step.opened;
        window.action(QStringLiteral("OpenAction"))->trigger();
        QCOMPARE(QString::fromUtf8(readFile(mri)),
                 step.listed.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n"));
    }
    // Opening unmodified forms asks nothing and reports nothing.
    QVERIFY(prompts_.notices.isEmpty());
    QCOMPARE(QDir(dialogs_.requests.last().folder).canonicalPath(), QDir(out()).canonicalPath());
    // The open dialog offers only description files.
    QCOMPARE(dialogs_.requests.first().filter, QStringLiteral("XML Files (*.xml)"));
    QCOMPARE(window.form()->folder, out());
    QCOMPARE(window.form()->elements().size(), size_t(1));
}

// The list cannot be written: Open stops before the form is let go.
void MainWindowTest::unwritableRecentFilesStopsOpen() {
    // A folder named mri.txt takes the list's place, so writing the list fails.
    QVERIFY(QDir(appFolders().appFolder).mkdir(QStringLiteral("mri.txt")));
    Tmain& window = makeWindow();
    window.action(QStringLiteral("newtextbox"))->trigger();
    ZXFlashForm* before = window.form();
    dialogs_.answers << writeForm(out(QStringLiteral("other.xml")), 3);

    window.action(QStringLiteral("OpenAction"))->trigger();

    // One notice about the list, and no save question, although the text box left the form
    // modified.
    QCOMPARE(prompts_.notices.size(), 1);
    QVERIFY(prompts_.asked.isEmpty());
    // The same form object stays, with only its text box.
    QCOMPARE(window.form(), before);
    QCOMPARE(before->elements().size(), size_t(1));
}

// A missing file and a cut-off document each give one notice starting with the listed text.
void MainWindowTest::unreadableDescription_data() {
    // An empty content means the test writes no file at all.
    QTest::addColumn<QByteArray>("content"); // empty: no file at all
    QTest::addColumn<QString>("notice");
    QTest::newRow("missing") << QByteArray() << QStringLiteral("The file form.xml does not exist!");
    // The document stops in the middle of a tag, so it is not valid XML.
    QTest::newRow("broken") << QByteArray("<form width=\"300\"><textinput name=\"a\"")
                            << QStringLiteral("The form file is not valid XML");
}

// A failed open leaves an empty form in place instead of no form.
void MainWindowTest::unreadableDescription() {
    QFETCH(QByteArray, content);
    QFETCH(QString, notice);
    Tmain& window = makeWindow();
    const QString path = out(QStringLiteral("form.xml"));
    // The missing row relies on the file never being created.
    if (!content.isEmpty())
        QVERIFY(writeFile(path, content));
    dialogs_.answers << path;

    window.action(QStringLiteral("OpenAction"))->trigger();

    // Only the start of the notice is compared, so trailing detail in it does not matter.
    QCOMPARE(prompts_.notices.size(), 1);
    QVERIFY2(prompts_.notices.first().startsWith(notice), qPrintable(prompts_.notices.first()));
    QVERIFY(window.form());
    QVERIFY(window.form()->elements().empty());
    QCOMPARE(currentForm, window.form());
}

// The button tool adds whichever of submit and browse is missing: none or a browse button leads to
// submit, a submit button leads to browse, and two buttons of any mix are refused.
void MainWindowTest::buttonCommand_data() {
    QTest::addColumn<QList<bool>>("existing"); // isBrowse of the buttons already there
    QTest::addColumn<bool>("addsBrowse");
    QTest::addColumn<bool>("refused");
    // No buttons yet: the tool adds a submit button.
    QTest::newRow("none") << QList<bool>{} << false << false;
    QTest::newRow("a submit button") << QList<bool>{false} << true << false;
    QTest::newRow("a browse button") << QList<bool>{true} << false << false;
    // Both kinds present, so no third button is allowed.
    QTest::newRow("one of each") << QList<bool>{false, true} << false << true;
    QTest::newRow("two submit buttons") << QList<bool>{false, false} << false << true;
}

// Existing buttons are added directly to the form, bypassing the command, so only the tool click
// is under test.
void MainWindowTest::buttonCommand() {
    QFETCH(QList<bool>, existing);
    QFETCH(bool, addsBrowse);
    QFETCH(bool, refused);
    Tmain& window = makeWindow();
    ZXFlashForm& form = *window.form();
    // Labels follow the same rule the command uses, so the form looks as if the command had built
    // them.
    for (bool browse : existing) {
        auto& button = form.addButton();
        button.isBrowse = browse;
        button.label = browse ? QStringLiteral("Browse") : QStringLiteral("Submit");
    }

    // The tool button is found by its object name, which starts with "tool ".
    window.findChild<QToolButton*>(QStringLiteral("tool Button"))->click();

    // A refusal gives exactly that notice and leaves the element count unchanged.
    if (refused) {
        QCOMPARE(prompts_.notices,
                 QStringList{QStringLiteral(
                     "A form can only have one submit button and one upload button!")});
        QCOMPARE(form.elements().size(), size_t(existing.size()));
        return;
    }
    QVERIFY(prompts_.notices.isEmpty());
    QCOMPARE(form.elements().size(), size_t(existing.size() + 1));
    QCOMPARE(form.elements().back()->kind(), ElementKind::Button);
    const auto& added = static_cast<const ZXFormButton&>(*form.elements().back());
    QCOMPARE(added.isBrowse, addsBrowse);
    QCOMPARE(added.label, addsBrowse ? QStringLiteral("Browse") : QStringLiteral("Submit"));
    // The new button becomes the current element.
    QCOMPARE(form.currentElement(), form.elements().back().get());
}

// After Close every command finds no form and does nothing; the tool buttons stay usable.
void MainWindowTest::commandsWithoutAForm() {
    // Close on an unmodified form asks nothing and leaves no form.
    Tmain& window = makeWindow();
    window.action(QStringLiteral("CloseAction"))->trigger();
    QVERIFY(!window.form());

    // These commands are disabled without a form.
    for (const char* name : {"SaveAction", "deleteAction", "testFlash", "ftpAction", "newtextbox",
                             "newImage", "newButton"})
        QVERIFY2(!window.action(QLatin1String(name))->isEnabled(), name);
    // Each command is triggered anyway, disabled or not, and must do nothing without a form.
    for (const char* name : {"UndoAction", "CutAction", "CopyAction", "PasteAction", "deleteAction",
                             "AlignLeft", "AlignRight", "AlignTop", "AlignBottom", "ShowGrid1",
                             "ShowGrid2", "SaveAsTemplate1", "SaveAction", "CloseAction"})
        window.action(QLatin1String(name))->trigger();
    // Every tool button is clicked except New, which would create a form and undo the state under
    // test.
    for (QToolButton* tool : window.findChildren<QToolButton*>()) {
        // Only widgets named "tool ..." are tool buttons of the window; other tool buttons are
        // skipped.
        if (!tool->objectName().startsWith(u"tool ") || tool->objectName() == u"tool New")
            continue;
        QVERIFY2(tool->isEnabled(), qPrintable(tool->objectName()));
        tool->click();
    }

    // Nothing created a form, asked a question or gave a notice.
    QVERIFY(!window.form());
    QCOMPARE(currentForm, nullptr);
    QVERIFY(prompts_.asked.isEmpty());
    QVERIFY(prompts_.notices.isEmpty());
    // The Open tool opens its own file dialog; with no answer queued it opens nothing.
    QCOMPARE(dialogs_.kinds, QStringList{QStringLiteral("open")}); // the Open button's own dialog

    // New still works and brings back a form and an enabled Save.
    window.findChild<QToolButton*>(QStringLiteral("tool New"))->click();
    QVERIFY(window.form());
    QVERIFY(window.action(QStringLiteral("SaveAction"))->isEnabled());
}

// Clipboard commands act on elements only while the design surface has focus; with a side panel
// field focused they leave the form and clipboard alone.
void MainWindowTest::clipboardIgnoresSidePanelFields() {
    Tmain& window = makeWindow();
    // A plain text field placed on the side panel page to take the focus away from the surface.
    auto* field = new QLineEdit(window.findChild<QWidget*>(QStringLiteral("formSettingsPage")));
    showWindow();
    field->show();
    ZXFlashForm& form = *window.form();
    window.action(QStringLiteral("newtextfield"))->trigger();
    window.action(QStringLiteral("newtextfield"))->trigger();
    QCOMPARE(form.elements().size(), size_t(2));
    const auto trigger = [&](const char* name) { window.action(QLatin1String(name))->trigger(); };

    // Focus moves asynchronously, so QTRY waits for it before each command.
    field->setFocus();
    QTRY_COMPARE(QApplication::focusWidget(), field);
    trigger("CopyAction");
    // Copy with the field focused writes nothing to the clipboard.
    QVERIFY(clipboardText.isEmpty());
    trigger("CutAction");
    QCOMPARE(form.elements().size(), size_t(2));
    // A real element record is put on the clipboard so Paste would have something to add.
    clipboardText = form.elements().front()->WriteRecord();
    // Paste with the field focused adds nothing.
    trigger("PasteAction");
    QCOMPARE(form.elements().size(), size_t(2));

    // The same commands from the design surface.
    clipboardText.clear();
    // With the surface focused, Copy fills the clipboard, Paste adds a copy and Cut removes the
    // current element.
    window.surface()->setFocus();
    QTRY_COMPARE(QApplication::focusWidget(), window.surface());
    trigger("CopyAction");
    QVERIFY(!clipboardText.isEmpty());
    trigger("PasteAction");
    QCOMPARE(form.elements().size(), size_t(3));
    trigger("CutAction");
    QCOMPARE(form.elements().size(), size_t(2));
}

// The two grid entries share one on/off state, stored in the form's gridVisible.
void MainWindowTest::showGridEntriesGoTogether() {
    Tmain& window = makeWindow();
    QAction* grid[] = {window.action(QStringLiteral("ShowGrid1")),
                       window.action(QStringLiteral("ShowGrid2"))};
    QVERIFY(!grid[0]->isChecked() && !grid[1]->isChecked());
    // Five toggles from off, alternating between the entries, end in the on state.
    for (int entry : {0, 1, 1, 0, 0}) {
        const bool on = !grid[entry]->isChecked();
        grid[entry]->trigger();
        QCOMPARE(grid[0]->isChecked(), on);
        QCOMPARE(grid[1]->isChecked(), on);
        // Either entry flips both entries and the form.
        QCOMPARE(window.form()->gridVisible, on);
    }
    QVERIFY(window.form()->gridVisible);

    // A new form starts with the grid off, and both entries follow it.
    window.action(QStringLiteral("NewAction"))->trigger();
    QVERIFY(!window.form()->gridVisible);
    QVERIFY(!grid[0]->isChecked() && !grid[1]->isChecked());
    // No save question: switching the grid did not count as an unsaved change.
    QVERIFY(prompts_.asked.isEmpty());
}

// The window place is restored both when it was closed normal and when it was closed maximised.
void MainWindowTest::windowPlaceSurvivesARestart_data() {
    QTest::addColumn<bool>("maximised");
    QTest::newRow("normal") << false;
    QTest::newRow("maximised") << true;
}

// Two windows on the same registry: the first stores its place on close, the second reads it.
void MainWindowTest::windowPlaceSurvivesARestart() {
    QFETCH(bool, maximised);
    // An arbitrary normal place, well inside a typical screen.
    const QRect place(130, 90, 1000, 620);
    {
        Tmain& window = makeWindow();
        window.setGeometry(place);
        showWindow();
        if (maximised) {
            window.showMaximized();
            QTRY_VERIFY(window.windowState().testFlag(Qt::WindowMaximized));
        }
        // close() returns true because the unmodified form asks nothing.
        QVERIFY(window.close());
        // Destroys the first window before the second is made; the reference above is not used
        // after this.
        window_.reset();
    }

    // makeWindow replaces window_ and reads the registry the first window wrote.
    Tmain& again = makeWindow();
    // The maximised state comes back as it was.
    QCOMPARE(again.windowState().testFlag(Qt::WindowMaximized), maximised);
    // The place comes back; the size is the one every start sets.
    QCOMPARE(again.normalGeometry().topLeft(), place.topLeft());
    // The size is always 925 x 580, whatever size the window had when it closed.
    QCOMPARE(again.normalGeometry().size(), QSize(925, 580));
}

// Ctrl+T is the surface's "Add Label"; elsewhere the same key is the tab order.
void MainWindowTest::ctrlTAddsALabelOnlyFromTheSurface() {
    // A side panel text field gives a second focus target for the same key.
    Tmain& window = makeWindow();
    auto* field = new QLineEdit(window.findChild<QWidget*>(QStringLiteral("formSettingsPage")));
    showWindow();
    field->show();
    ZXFlashForm& form = *window.form();

    window.surface()->setFocus();
    QTRY_COMPARE(QApplication::focusWidget(), window.surface());
    // On the surface, Ctrl+T adds one label and makes it the current element.
    QTest::keyClick(window.surface(), Qt::Key_T, Qt::ControlModifier);
    QCOMPARE(countOf(form, ElementKind::Label), 1);
    QCOMPARE(form.currentElement(), form.elements().back().get());

    // With focus in a panel field, Ctrl+T opens the tab order dialog instead.
    field->setFocus();
    QTRY_COMPARE(QApplication::focusWidget(), field);
    // Filled with the modal dialog's title by the single-shot timer.
    QString opened;
    // A zero timer fires inside the dialog's modal loop, records its title and closes it, so
    // keyClick can return.
    QTimer::singleShot(0, [&opened] {
        if (QWidget* dialog = QApplication::activeModalWidget()) {
            opened = dialog->windowTitle();
            dialog->close();
        }
    });
    // Returns only after the dialog above is closed.
    QTest::keyClick(field, Qt::Key_T, Qt::ControlModifier);
    QCOMPARE(opened, QStringLiteral("Tab Order"));
    QCOMPARE(countOf(form, ElementKind::Label), 1);
}

// Chosen with the mouse, Edit > "Tab Order" opens the tab order, wherever the focus is.
void MainWindowTest::menuEntryRunsItsOwnCommand() {
    // The surface has focus, where Ctrl+T would add a label.
    Tmain& window = makeWindow();
    showWindow();
    window.surface()->setFocus();
    QTRY_COMPARE(QApplication::focusWidget(), window.surface());
    QString opened;
    // The same single-shot pattern: record and close the dialog opened from inside its modal loop.
    QTimer::singleShot(0, [&opened] {
        if (QWidget* dialog = QApplication::activeModalWidget()) {
            opened = dialog->windowTitle();
            dialog->close();
        }
    });
    // Triggering the menu entry runs the tab order command, not the surface's key meaning.
    window.action(QStringLiteral("TabOrderAction"))->trigger();
    QCOMPARE(opened, QStringLiteral("Tab Order"));
    // No label was added.
    QCOMPARE(countOf(*window.form(), ElementKind::Label), 0);
}

// Each row pairs an add-element key with the kind of element it should add.
void MainWindowTest::addElementKeysBeatTextFields_data() {
    QTest::addColumn<int>("key");
    QTest::addColumn<ElementKind>("kind");
    // Ctrl+U is also a line-editing key that deletes the line.
    QTest::newRow("Ctrl+U, a button") << int(Qt::Key_U) << ElementKind::Button;
    QTest::newRow("Ctrl+E, a text area") << int(Qt::Key_E) << ElementKind::TextArea;
    QTest::newRow("Ctrl+D, a drop-down") << int(Qt::Key_D) << ElementKind::DropDown;
    QTest::newRow("Ctrl+P, a text input") << int(Qt::Key_P) << ElementKind::TextInput;
}

// The inspector's text fields have their own meaning for some of these keys (delete the line, go to
// its end); the add-element commands win, and the field keeps its text.
void MainWindowTest::addElementKeysBeatTextFields() {
    // A drop-down is added first so its panel, with its name field, is shown and can take the
    // focus.
    QFETCH(int, key);
    QFETCH(ElementKind, kind);
    Tmain& window = makeWindow();
    showWindow();
    // The first drop-down is named "My Drop Down 1" and fills the panel's name field.
    window.action(QStringLiteral("newDropDown"))->trigger();
    ZXFlashForm& form = *window.form();
    const int before = countOf(form, kind);
    auto* panel = window.findChild<QWidget*>(QStringLiteral("dropPanel"));
    QVERIFY(panel && panel->isVisible());
    auto* name = panel->findChild<QLineEdit*>(QStringLiteral("name"));
    // The filter makes the name field claim every Ctrl key, as desktop line editing does.
    LineEditingKeys desktopKeys;
    name->installEventFilter(&desktopKeys);
    name->setFocus();
    QTRY_COMPARE(QApplication::focusWidget(), name);
    // A cursor in the middle of the text makes a line-editing key visible as a changed text or
    // cursor.
    name->setCursorPosition(3);

    // keyClick sends ShortcutOverride first; the add-element command must still fire.
    QTest::keyClick(name, Qt::Key(key), Qt::ControlModifier);

    // Exactly one element of the key's kind was added.
    QCOMPARE(countOf(form, kind), before + 1);
    // Only the Ctrl+D row adds a second drop-down.
    QCOMPARE(countOf(form, ElementKind::DropDown), kind == ElementKind::DropDown ? 2 : 1);
    QCOMPARE(form.elements().front()->name(), QStringLiteral("My Drop Down 1"));
    // The field shows the current drop-down: the first one, or the one just added.
    QCOMPARE(name->text(), kind == ElementKind::DropDown ? QStringLiteral("My Drop Down 2")
                                                         : QStringLiteral("My Drop Down 1"));
}

// Closing the form hides the element panel shown for its current element.
void MainWindowTest::closeHidesTheElementPanel() {
    Tmain& window = makeWindow();
    showWindow();
    window.action(QStringLiteral("newtextbox"))->trigger();
    auto* panel = window.findChild<QWidget*>(QStringLiteral("textFieldProps"));
    QVERIFY(panel->isVisible());
    // Close on a form with one text box asks no question here, since no choice is queued and the
    // form goes.
    window.action(QStringLiteral("CloseAction"))->trigger();
    QVERIFY(!window.form());
    QVERIFY(!panel->isVisible());
}

// A form far larger than the screen: the window stops at the screen's work area and the design
// area scrolls.
void MainWindowTest::openGrowsTheWindowNoFurtherThanTheScreen() {
    // Shown first so the window has its normal size before the open grows it.
    Tmain& window = makeWindow();
    showWindow();
    const QString path = out(QStringLiteral("tall.xml"));
    // A form 1000 wide and 5000 tall with one input, larger than any screen the test expects.
    QVERIFY(writeFile(path, "<form width=\"1000\" height=\"5000\"><textinput/></form>"));
    dialogs_.answers << path;
    window.action(QStringLiteral("OpenAction"))->trigger();
    QCOMPARE(window.form()->height, 5000);
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    // The bound is the screen height unless the window's minimum height is larger; the same holds
    // for width.
    QVERIFY2(window.height() <= std::max(screen.height(), window.minimumHeight()),
             qPrintable(QStringLiteral("%1 high").arg(window.height())));
    QVERIFY(window.width() <= std::max(screen.width(), window.minimumWidth()));
}

// Every caption and field of the form settings panel shows whole: none covers another, none
// reaches past the panel, and the number fields keep room for their up and down buttons.
void MainWindowTest::formSettingsRowsFit() {
    // Shown so the layout has placed every row.
    Tmain& window = makeWindow();
    showWindow();
    auto* panel = window.findChild<QWidget*>(QStringLiteral("formSettingsPanel"));
    // Only direct children of the panel are checked, which are its captions and fields.
    const QList<QWidget*> parts = panel->findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
    // At least 12 parts, so a panel that failed to build its rows does not pass by being empty.
    QVERIFY(parts.size() >= 12);
    for (const QWidget* part : parts) {
        const QString what =
            part->objectName() + u' ' +
            (qobject_cast<const QLabel*>(part) ? qobject_cast<const QLabel*>(part)->text()
                                               : QString());
        // Each part lies wholly inside the panel. The failure message names the part and, for
        // captions, their text.
        QVERIFY2(panel->rect().contains(part->geometry()), qPrintable(what));
        // Each pair is checked, in both orders, for any overlap.
        for (const QWidget* other : parts)
            QVERIFY2(other == part || !part->geometry().intersects(other->geometry()),
                     qPrintable(what + QStringLiteral(" covers ") + other->objectName()));
        // A spin box narrower than its minimum size hint would clip its up and down buttons.
        if (qobject_cast<const QSpinBox*>(part))
            QVERIFY2(part->width() >= part->minimumSizeHint().width(), qPrintable(what));
    }
}

// The product picture lies behind the element panels; a shown panel hides it.
void MainWindowTest::elementPanelsHideThePictureBehind() {
    // A red picture placed on the product label makes any part of it that shows through easy to
    // count.
    Tmain& window = makeWindow();
    showWindow();
    // 150 x 200 opaque red, matching qRgb(255, 0, 0) exactly.
    QPixmap red(150, 200);
    red.fill(Qt::red);
    window.findChild<QLabel*>(QStringLiteral("productPicture"))->setPixmap(red);
    window.action(QStringLiteral("newtextbox"))->trigger();
    auto* panel = window.findChild<QWidget*>(QStringLiteral("textFieldProps"));
    QVERIFY(panel->isVisible());
    QWidget* page = window.findChild<QWidget*>(QStringLiteral("formSettingsPage"));
    // Grabs the page only in the rectangle the panel covers, mapped into page coordinates.
    const QImage shown =
        page->grab(QRect(panel->mapTo(page, QPoint(0, 0)), panel->size())).toImage();
    int redPixels = 0;
    // Counts exact red pixels; any visible part of the picture would add to the count.
    for (int y = 0; y < shown.height(); ++y)
        for (int x = 0; x < shown.width(); ++x)
            redPixels += shown.pixel(x, y) == qRgb(255, 0, 0);
    // Zero means the panel fully covers the picture.
    QCOMPARE(redPixels, 0);
}

// The form's values go into the inspector and then into the settings dialog; the change handlers
// of both must take them for the form's own and write nothing back.
void MainWindowTest::settingsStayQuietUntilAllAreFilled() {
    // The settings dialog exists as a child of the window before it is ever shown, so its field
    // can be watched directly.
    Tmain& window = makeWindow();
    auto* mailTo =
        window.findChild<TEmailSettings*>()->findChild<QLineEdit*>(QStringLiteral("mailTo"));
    // Records the updating-controls flag at each change of the field.
    QList<bool> switchWhileFilled;
    // Each text change appends the flag's value at that moment.
    connect(mailTo, &QLineEdit::textChanged, [&] { switchWhileFilled.append(updatingControls); });
    window.form()->settings.mailTo = kOwner;

    // Pushes the form's settings into the inspector and the settings dialog.
    window.form()->pushSettingsToMainWindow();

    QCOMPARE(mailTo->text(), kOwner);
    // Exactly one text change, made while the flag was set, so the change handler knew the value
    // came from the form; the flag is cleared afterwards.
    QCOMPARE(switchWhileFilled, QList<bool>{true});
    QVERIFY(!updatingControls);
}

// Creates the QApplication and runs every slot in declaration order.
QTEST_MAIN(MainWindowTest)
#include "tst_main_window.moc"
