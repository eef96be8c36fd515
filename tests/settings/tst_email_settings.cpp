/*
 * Tests the email settings dialog TEmailSettings, the address prompt TForm1 and ColorPicker by
 * driving their widgets and checking the settings of the open form. useForm makes a form, points
 * the global currentForm at it and loads it into the dialog, as the main window does. Many
 * controls write into the form as they change, while Cancel puts back only some values and OK
 * copies the rest. Modal dialogs run through runModal, whose zero-delay timer acts on the dialog
 * once its event loop runs and hides it if the test's actions left it open.
 */
#include "document/current_form.h"
#include "document/description_file.h"
#include "document/flash_form.h"
#include "platform/widgets/color_picker.h"
#include "settings/email_prompt.h"
#include "settings/email_settings_dialog.h"
#include "test_support.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <functional>
#include <memory>

namespace {

// Finds a descendant widget of type T by its object name, so tests reach controls without public
// accessors; gives nullptr when there is none.
template <class T> T* control(QWidget& dialog, const char* name) {
    return dialog.findChild<T*>(QLatin1String(name));
}

// Opens the modal dialog with open; whileOpen acts on it and should close it. A dialog left open is
// closed here and reported, so a fault fails the test instead of hanging it.
bool runModal(QWidget& dialog, const std::function<void()>& whileOpen,
              const std::function<void()>& open) {
    // Set inside the timer callback and read after open returns, so it reports whether whileOpen
    // closed the dialog itself.
    bool leftOpen = false;
    // The zero-delay timer fires only once the event loop runs, which is inside the modal loop
    // that open starts; using the dialog as the context drops the call if the dialog is destroyed
    // first.
    QTimer::singleShot(0, &dialog, [&] {
        whileOpen();
        if (dialog.isVisible()) {
            leftOpen = true;
            // Hiding a modal QDialog ends its exec loop, so a dialog left open cannot hang the
            // test.
            dialog.hide();
        }
    });
    open();
    return !leftOpen;
}

bool runSettings(TEmailSettings& dialog, const std::function<void()>& whileOpen) {
    return runModal(dialog, whileOpen, [&] { dialog.exec(); });
}

bool runPrompt(TForm1& prompt, const QString& proposed, const std::function<void()>& whileOpen) {
    return runModal(prompt, whileOpen, [&] { prompt.promptFor(proposed); });
}

// Unlike setText, this goes through key events, just as the user's typing would.
void retype(QLineEdit* edit, const QString& text) {
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Delete);
    QTest::keyClicks(edit, text);
}

// Triggers the menu action whose text matches exactly; QFAIL ends the calling test when there is
// no such entry.
void chooseFromMenu(ColorPicker& picker, const QString& entry) {
    for (QAction* action : picker.menu()->actions()) {
        if (action->text() == entry) {
            action->trigger();
            return;
        }
    }
    QFAIL(qPrintable(QStringLiteral("no menu entry ") + entry));
}

// Looks for the attribute in the description text built from the form, so the check follows what
// is written out and not just the stored flag.
bool describesIncludedResults(const ZXFlashForm& form) {
    return buildDescription(form).contains(QStringLiteral(" includeresults=\"true\""));
}

// Sets only the thank-you page; every other field keeps its FormSettings default.
FormSettings urlModeSettings(const QString& page) {
    FormSettings settings;
    settings.thankYouPage = page;
    return settings;
}

} // namespace

// Each test gets a new dialog and a new form in init, and cleanup tears them down again.
class TestEmailSettings : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void startsAsTheFirstFormOfTheRun();
    void opensOnBasicSettingsWithFocusOnTheAddress();
    void loadShowsTheFormWithoutWritingBack_data();
    void loadShowsTheFormWithoutWritingBack();
    void modeSwitchLosesTheOtherText();
    void includeResultsCountsOnlyInMessageMode();
    void cancelPutsBackTheSnapshotTexts();
    void resultsFileNameTakesNoBreakingCharacters();
    void cancelReturnsToTheSnapshotMode_data();
    void cancelReturnsToTheSnapshotMode();
    void closeBoxKeepsTypedTextsInTheDialogOnly();
    void okCopiesTheDialogTexts_data();
    void okCopiesTheDialogTexts();
    void colorPickerChoices_data();
    void colorPickerChoices();

    void promptOkFollowsTheUsersEdits();
    void promptOk_data();
    void promptOk();
    void promptCancelLeavesTheAddress();

private:
    void useForm(FormSettings settings);
    void typeInOpenDialog(const char* name, const QString& text);

    // The host passed to every form that useForm makes.
    RecordingHost host_;
    std::unique_ptr<ZXFlashForm> form_;
    std::unique_ptr<TEmailSettings> dialog_;
};

void TestEmailSettings::init() {
    dialog_ = std::make_unique<TEmailSettings>();
    useForm(FormSettings::forNewForm(false));
}

// currentForm is cleared first, so the global never points at a form while the dialog or the form
// is being destroyed.
void TestEmailSettings::cleanup() {
    currentForm = nullptr;
    dialog_.reset();
    form_.reset();
}

// As the main window does after New, Open or a template.
void TestEmailSettings::useForm(FormSettings settings) {
    // Cleared before form_ is replaced, because the assignment destroys the previous form while
    // the global would still point at it.
    currentForm = nullptr;
    form_ = std::make_unique<ZXFlashForm>(host_, std::move(settings));
    currentForm = form_.get();
    // Loading happens after currentForm is set, so the dialog shows this form's settings.
    dialog_->loadFromForm();
}

void TestEmailSettings::typeInOpenDialog(const char* name, const QString& text) {
    retype(control<QLineEdit>(*dialog_, name), text);
}

// An apostrophe, a folder separator or a control character would break the published handler or
// reach outside its folder: typing them does nothing.
void TestEmailSettings::resultsFileNameTakesNoBreakingCharacters() {
    // The dialog is shown and the field focused so the key clicks reach it; characters that the
    // field refuses are dropped, so "it's/a\b.txt" becomes "itsab.txt", and the form takes the
    // filtered text at once.
    auto* field = control<QLineEdit>(*dialog_, "resultsFileName");
    dialog_->show();
    field->setFocus();
    QTest::keyClicks(field, QStringLiteral("it's/a\\b.txt"));
    QCOMPARE(field->text(), QStringLiteral("itsab.txt"));
    QCOMPARE(form_->settings.resultsFileName, QStringLiteral("itsab.txt"));
    dialog_->hide();
}

void TestEmailSettings::startsAsTheFirstFormOfTheRun() {
    FormSettings open;
    open.mailTo = QStringLiteral("owner@example.com");
    open.showThankYouMessage = true;
    open.thankYouPage.clear();
    open.thankYouMessage = QStringLiteral("Thanks");
    open.bkColor2 = rgbColor(1, 2, 3);
    open.reqMessage = QStringLiteral("Fill it in");
    useForm(open);

    TEmailSettings fresh;
    // Showing its own start values writes nothing into the open form.
    QCOMPARE(form_->settings.mailTo, open.mailTo);
    QVERIFY(form_->settings.showThankYouMessage);
    QCOMPARE(form_->settings.thankYouPage, QString());
    QCOMPARE(form_->settings.thankYouMessage, open.thankYouMessage);
    QCOMPARE(form_->settings.bkColor2, open.bkColor2);
    QCOMPARE(form_->settings.reqMessage, open.reqMessage);
    QCOMPARE(control<QLineEdit>(fresh, "mailTo")->text(), QString());
    QVERIFY(control<QRadioButton>(fresh, "goToUrl")->isChecked());
    QCOMPARE(control<QLineEdit>(fresh, "thankYouPage")->text(), QStringLiteral("http://"));
    QVERIFY(!control<QLineEdit>(fresh, "thankYouPage")->isHidden());
    QVERIFY(control<QPlainTextEdit>(fresh, "thankYouMessage")->isHidden());
    QVERIFY(control<QWidget>(fresh, "messageLook")->isHidden());
    QCOMPARE(control<ColorPicker>(fresh, "bkColor2")->color(), kWhite);
    QCOMPARE(control<ColorPicker>(fresh, "fontColor2")->color(), kBlack);
    QCOMPARE(control<QLineEdit>(fresh, "reqMessage")->text(),
             QStringLiteral("One or More Fields are Required"));
}

void TestEmailSettings::opensOnBasicSettingsWithFocusOnTheAddress() {
    auto* pages = control<QTabWidget>(*dialog_, "pages");
    // The dialog is left on the third tab, to show that opening switches back to the first one.
    pages->setCurrentIndex(2);
    QWidget* focused = nullptr;
    int page = -1;
    // Focus and tab are read while the dialog is open, since both can change once it closes.
    QVERIFY(runSettings(*dialog_, [&] {
        focused = dialog_->focusWidget();
        page = pages->currentIndex();
        control<QPushButton>(*dialog_, "cancel")->click();
    }));
    QCOMPARE(page, 0);
    QCOMPARE(focused, control<QWidget>(*dialog_, "mailTo"));
}

void TestEmailSettings::loadShowsTheFormWithoutWritingBack_data() {
    QTest::addColumn<QString>("page");
    QTest::addColumn<bool>("showMessage");
    QTest::addColumn<QString>("message");
    // Texts of the other mode too: filling the controls must not run the mode switch's clearing.
    QTest::newRow("custom URL") << "http://example.com/thanks" << false << "left over";
    QTest::newRow("custom message") << "http://example.com/old" << true << "Thank you!";
}

void TestEmailSettings::loadShowsTheFormWithoutWritingBack() {
    QFETCH(QString, page);
    QFETCH(bool, showMessage);
    QFETCH(QString, message);
    FormSettings settings;
    settings.mailTo = QStringLiteral("owner@example.com");
    settings.showThankYouMessage = showMessage;
    settings.thankYouPage = page;
    settings.thankYouMessage = message;
    settings.bkColor2 = rgbColor(1, 2, 3);
    settings.saveResults = true;
    settings.reqMessage = QStringLiteral("Fill it in");
    settings.autoResponse = QStringLiteral("Bye");
    useForm(settings);

    // Loading must leave the form's settings exactly as they were given, including the text of the
    // mode that is not in use.
    const FormSettings& s = form_->settings;
    QCOMPARE(s.thankYouPage, page);
    QCOMPARE(s.thankYouMessage, message);
    QCOMPARE(s.showThankYouMessage, showMessage);
    QCOMPARE(control<QLineEdit>(*dialog_, "mailTo")->text(), settings.mailTo);
    QCOMPARE(control<QRadioButton>(*dialog_, "showMessage")->isChecked(), showMessage);
    QCOMPARE(control<QLineEdit>(*dialog_, "thankYouPage")->isHidden(), showMessage);
    QCOMPARE(control<QPlainTextEdit>(*dialog_, "thankYouMessage")->isHidden(), !showMessage);
    QCOMPARE(control<QWidget>(*dialog_, "messageLook")->isHidden(), !showMessage);
    QCOMPARE(control<ColorPicker>(*dialog_, "bkColor2")->color(), settings.bkColor2);
    QVERIFY(control<QCheckBox>(*dialog_, "saveResults")->isChecked());
    QCOMPARE(control<QLineEdit>(*dialog_, "reqMessage")->text(), settings.reqMessage);
    QCOMPARE(control<QLineEdit>(*dialog_, "autoResponse")->text(), settings.autoResponse);
}

void TestEmailSettings::modeSwitchLosesTheOtherText() {
    dialog_->show();
    auto* goToUrl = control<QRadioButton>(*dialog_, "goToUrl");
    auto* showMessage = control<QRadioButton>(*dialog_, "showMessage");
    auto* page = control<QLineEdit>(*dialog_, "thankYouPage");
    auto* message = control<QPlainTextEdit>(*dialog_, "thankYouMessage");
    const FormSettings& s = form_->settings;
    // A form made by FormSettings::forNewForm(false) starts in message mode.
    QVERIFY(showMessage->isChecked());

    QTest::keyClicks(message, QStringLiteral("Thanks"));
    QCOMPARE(s.thankYouMessage, QStringLiteral("Thanks"));
    goToUrl->click();
    QVERIFY(!s.showThankYouMessage);
    QCOMPARE(s.thankYouMessage, QString());
    QCOMPARE(message->toPlainText(), QString());
    QCOMPARE(page->text(), QStringLiteral("http://"));
    QVERIFY(page->isVisible());
    QVERIFY(!message->isVisible());

    showMessage->click();
    QCOMPARE(s.thankYouPage, QString());
    QCOMPARE(page->text(), QString());
    goToUrl->click();
    QCOMPARE(s.thankYouPage, QStringLiteral("http://"));
    QCOMPARE(page->text(), QStringLiteral("http://"));

    // Choosing the option already chosen changes nothing.
    retype(page, QStringLiteral("http://example.com/"));
    goToUrl->click();
    QCOMPARE(s.thankYouPage, QStringLiteral("http://example.com/"));
}

void TestEmailSettings::includeResultsCountsOnlyInMessageMode() {
    // The flag stays stored while in URL mode, but the description leaves it out until message
    // mode returns.
    auto* include = control<QCheckBox>(*dialog_, "includeResults");
    include->click();
    QVERIFY(describesIncludedResults(*form_));
    control<QRadioButton>(*dialog_, "goToUrl")->click();
    QVERIFY(!describesIncludedResults(*form_));
    QVERIFY(form_->settings.includeResults);
    control<QRadioButton>(*dialog_, "showMessage")->click();
    QVERIFY(describesIncludedResults(*form_));
    QVERIFY(include->isChecked());
}

void TestEmailSettings::cancelPutsBackTheSnapshotTexts() {
    FormSettings settings = urlModeSettings(QStringLiteral("http://example.com/a"));
    settings.mailTo = QStringLiteral("old@example.com");
    settings.subject = QStringLiteral("Old subject");
    useForm(settings);
    // The custom colour source answers with a fixed colour, so choosing "Custom..." opens no real
    // colour dialog.
    control<ColorPicker>(*dialog_, "bkColor2")->setCustomColorSource([](const QColor&, QWidget*) {
        return QColor(10, 20, 30);
    });

    QVERIFY(runSettings(*dialog_, [&] {
        typeInOpenDialog("mailTo", QStringLiteral("new@example.com"));
        typeInOpenDialog("subject", QStringLiteral("New subject"));
        typeInOpenDialog("reqMessage", QStringLiteral("Please fill it in"));
        typeInOpenDialog("autoResponse", QStringLiteral("Regards"));
        typeInOpenDialog("thankYouPage", QStringLiteral("http://example.com/b"));
        typeInOpenDialog("resultsFileName", QStringLiteral("kajsutl888A.txt"));
        control<QCheckBox>(*dialog_, "saveResults")->click();
        control<QCheckBox>(*dialog_, "emailUser")->click();
        chooseFromMenu(*control<ColorPicker>(*dialog_, "bkColor2"), QStringLiteral("Custom..."));
        // Typing changes the form while the dialog is still open, so Cancel has something to undo.
        QCOMPARE(form_->settings.mailTo, QStringLiteral("new@example.com"));
        control<QPushButton>(*dialog_, "cancel")->click();
    }));

    const FormSettings& s = form_->settings;
    // Cancel puts back the address and subject; the dialog's required-fields and auto-response
    // texts go back to the form's values, and the form is not marked modified.
    QCOMPARE(s.mailTo, QStringLiteral("old@example.com"));
    QCOMPARE(control<QLineEdit>(*dialog_, "mailTo")->text(), s.mailTo);
    QCOMPARE(s.subject, QStringLiteral("Old subject"));
    QCOMPARE(control<QLineEdit>(*dialog_, "reqMessage")->text(), s.reqMessage);
    QCOMPARE(control<QLineEdit>(*dialog_, "autoResponse")->text(), QString());
    // Edited in place and not part of what Cancel remembers.
    QCOMPARE(s.thankYouPage, QStringLiteral("http://example.com/b"));
    QCOMPARE(s.resultsFileName, QStringLiteral("kajsutl888A.txt"));
    QVERIFY(s.saveResults);
    QVERIFY(s.emailUser);
    QCOMPARE(s.bkColor2, rgbColor(10, 20, 30));
    QVERIFY(!form_->modified());
}

void TestEmailSettings::cancelReturnsToTheSnapshotMode_data() {
    QTest::addColumn<QString>("page");
    QTest::addColumn<bool>("startInMessageMode");
    QTest::addColumn<QString>("message");
    QTest::newRow("back to custom URL") << "http://" << false << QString();
    QTest::newRow("back to custom message") << QString() << true << "Thank you!";
}

void TestEmailSettings::cancelReturnsToTheSnapshotMode() {
    QFETCH(QString, page);
    QFETCH(bool, startInMessageMode);
    QFETCH(QString, message);
    FormSettings settings = urlModeSettings(page);
    settings.showThankYouMessage = startInMessageMode;
    settings.thankYouMessage = message;
    useForm(settings);

    QVERIFY(runSettings(*dialog_, [&] {
        // Switch to the other mode and type a text in it, so Cancel must undo both the switch and
        // the cleared text.
        control<QRadioButton>(*dialog_, startInMessageMode ? "goToUrl" : "showMessage")->click();
        if (startInMessageMode)
            typeInOpenDialog("thankYouPage", QStringLiteral("http://example.com/"));
        else
            QTest::keyClicks(control<QPlainTextEdit>(*dialog_, "thankYouMessage"), "Typed");
        control<QPushButton>(*dialog_, "cancel")->click();
    }));

    const FormSettings& s = form_->settings;
    // The mode, the radio buttons and both texts must all be back as they were loaded.
    QCOMPARE(s.showThankYouMessage, startInMessageMode);
    QCOMPARE(control<QRadioButton>(*dialog_, "showMessage")->isChecked(), startInMessageMode);
    QCOMPARE(s.thankYouPage, page);
    QCOMPARE(s.thankYouMessage, message);
    QCOMPARE(control<QLineEdit>(*dialog_, "thankYouPage")->text(), page);
    QCOMPARE(control<QPlainTextEdit>(*dialog_, "thankYouMessage")->toPlainText(), message);
}

// Closing by the close box is neither Cancel nor OK: the subject, which is written as it is typed,
// stays, and the required-fields text stays only in the dialog.
void TestEmailSettings::closeBoxKeepsTypedTextsInTheDialogOnly() {
    const QString oldMessage = form_->settings.reqMessage;
    QVERIFY(runSettings(*dialog_, [&] {
        typeInOpenDialog("reqMessage", QStringLiteral("Please fill it in"));
        typeInOpenDialog("subject", QStringLiteral("Kept"));
        dialog_->close();
    }));
    QCOMPARE(form_->settings.reqMessage, oldMessage);
    QCOMPARE(form_->settings.subject, QStringLiteral("Kept"));
    QVERIFY(!form_->modified());

    QString shown;
    QVERIFY(runSettings(*dialog_, [&] {
        shown = control<QLineEdit>(*dialog_, "reqMessage")->text();
        control<QPushButton>(*dialog_, "ok")->click();
    }));
    // The text typed before closing is still in the dialog when it reopens, and OK then copies it
    // to the form.
    QCOMPARE(shown, QStringLiteral("Please fill it in"));
    QCOMPARE(form_->settings.reqMessage, QStringLiteral("Please fill it in"));
}

void TestEmailSettings::okCopiesTheDialogTexts_data() {
    QTest::addColumn<bool>("formOpen");
    QTest::newRow("form open") << true;
    QTest::newRow("no form open") << false;
}

void TestEmailSettings::okCopiesTheDialogTexts() {
    QFETCH(bool, formOpen);
    const FormSettings before = form_->settings;
    // With no form open, OK writes nowhere; form_ stays alive only so that its settings can be
    // checked.
    if (!formOpen)
        currentForm = nullptr;

    QVERIFY(runSettings(*dialog_, [&] {
        typeInOpenDialog("reqMessage", QStringLiteral("Required!"));
        typeInOpenDialog("autoResponse", QStringLiteral("See you"));
        control<QPushButton>(*dialog_, "ok")->click();
    }));

    const FormSettings& s = form_->settings;
    QCOMPARE(s.reqMessage, formOpen ? QStringLiteral("Required!") : before.reqMessage);
    QCOMPARE(s.autoResponse, formOpen ? QStringLiteral("See you") : before.autoResponse);
    // OK marks the form modified only when it copied into an open form.
    QCOMPARE(form_->modified(), formOpen);
}

// An invalid QColor as customAnswer stands for a cancelled custom colour dialog; each row starts
// from yellow (255, 255, 0), and "Navy" gives (0, 0, 128).
void TestEmailSettings::colorPickerChoices_data() {
    QTest::addColumn<QString>("entry");
    QTest::addColumn<QColor>("customAnswer");
    QTest::addColumn<bool>("changes");
    QTest::addColumn<QColor>("expected");
    QTest::newRow("standard colour") << "Navy" << QColor() << true << QColor(0, 0, 128);
    QTest::newRow("custom colour")
        << "Custom..." << QColor(18, 52, 86) << true << QColor(18, 52, 86);
    QTest::newRow("custom dialog cancelled")
        << "Custom..." << QColor() << false << QColor(255, 255, 0);
    QTest::newRow("colour already shown") << "Yellow" << QColor() << false << QColor(255, 255, 0);
}

void TestEmailSettings::colorPickerChoices() {
    QFETCH(QString, entry);
    QFETCH(QColor, customAnswer);
    QFETCH(bool, changes);
    QFETCH(QColor, expected);
    ColorPicker picker;
    QColor offered;
    picker.setCustomColorSource([&](const QColor& initial, QWidget*) {
        offered = initial;
        return customAnswer;
    });
    QSignalSpy spy(&picker, &ColorPicker::colorChanged);
    // Setting the colour from code emits no colorChanged, so the spy counts only menu choices.
    picker.setColor(rgbColor(255, 255, 0));
    QCOMPARE(spy.count(), 0);

    chooseFromMenu(picker, entry);
    QCOMPARE(picker.color(), fromQColor(expected));
    // The signal is emitted once for a real change and not at all when the colour stays the same,
    // as with a cancelled dialog or choosing yellow again.
    QCOMPARE(spy.count(), changes ? 1 : 0);
    if (changes)
        QCOMPARE(spy.first().first().value<Color>(), fromQColor(expected));
    // The custom source receives the current colour as its starting value.
    if (entry == QLatin1String("Custom..."))
        QCOMPARE(offered, QColor(255, 255, 0));
}

void TestEmailSettings::promptOkFollowsTheUsersEdits() {
    ScriptedPrompts prompts;
    TForm1 prompt(prompts);
    auto* address = control<QLineEdit>(prompt, "address");
    auto* ok = control<QPushButton>(prompt, "ok");
    QList<bool> enabled;
    // Starting from the proposed "a", OK is disabled when the prompt opens, stays disabled once
    // Backspace empties the field, and becomes enabled after typing "b".
    QVERIFY(runPrompt(prompt, QStringLiteral("a"), [&] {
        enabled << ok->isEnabled();
        QTest::keyClick(address, Qt::Key_Backspace);
        enabled << ok->isEnabled();
        QTest::keyClick(address, Qt::Key_B);
        enabled << ok->isEnabled();
        // The prompt is closed through reject, so nothing is written into the form.
        prompt.reject();
    }));
    QCOMPARE(enabled, (QList<bool>{false, false, true}));
    QCOMPARE(address->text(), QStringLiteral("b"));
}

void TestEmailSettings::promptOk_data() {
    QTest::addColumn<bool>("formOpen");
    QTest::addColumn<QString>("typed");
    // answers scripts the replies to the prompt's yes/no questions: Yes to changing an invalid
    // address keeps the prompt open and the old address, No accepts the invalid one and closes,
    // and with no form open OK neither closes the prompt nor writes anything.
    QTest::addColumn<QList<bool>>("answers");
    QTest::addColumn<bool>("asks");
    QTest::addColumn<bool>("closes");
    QTest::addColumn<QString>("mailTo");
    const QString valid = QStringLiteral("owner@example.com");
    const QString invalid = QStringLiteral("owner at example");
    QTest::newRow("valid address") << true << valid << QList<bool>{} << false << true << valid;
    QTest::newRow("invalid, No keeps it")
        << true << invalid << QList<bool>{false} << true << true << invalid;
    QTest::newRow("invalid, Yes to change it")
        << true << invalid << QList<bool>{true} << true << false << "old@example.com";
    QTest::newRow("no form open") << false << valid << QList<bool>{} << false << false
                                  << "old@example.com";
}

void TestEmailSettings::promptOk() {
    QFETCH(bool, formOpen);
    QFETCH(QString, typed);
    QFETCH(QList<bool>, answers);
    QFETCH(bool, asks);
    QFETCH(bool, closes);
    QFETCH(QString, mailTo);
    form_->settings.mailTo = QStringLiteral("old@example.com");
    if (!formOpen)
        currentForm = nullptr;
    ScriptedPrompts prompts;
    prompts.answers = answers;
    TForm1 prompt(prompts);

    bool openAfterOk = false;
    QVERIFY(runPrompt(prompt, form_->settings.mailTo, [&] {
        retype(control<QLineEdit>(prompt, "address"), typed);
        control<QPushButton>(prompt, "ok")->click();
        // Visibility is read right after OK is clicked; reject then closes the prompt in every
        // row, so runPrompt does not report it as left open.
        openAfterOk = prompt.isVisible();
        prompt.reject();
    }));

    QCOMPARE(!openAfterOk, closes);
    QCOMPARE(form_->settings.mailTo, mailTo);
    // The exact question the prompt must ask, built from the typed address.
    const QStringList question{
        typed + " does not appear to be a valid email address, would you like to change it?"};
    QCOMPARE(prompts.asked, asks ? question : QStringList());
}

void TestEmailSettings::promptCancelLeavesTheAddress() {
    form_->settings.mailTo = QStringLiteral("old@example.com");
    ScriptedPrompts prompts;
    TForm1 prompt(prompts);
    QVERIFY(runPrompt(prompt, QStringLiteral("old@example.com"), [&] {
        retype(control<QLineEdit>(prompt, "address"), QStringLiteral("new@example.com"));
        control<QPushButton>(prompt, "cancel")->click();
    }));
    QCOMPARE(form_->settings.mailTo, QStringLiteral("old@example.com"));
}

// The widget tests need a full application object, unlike the GUI-less startup tests.
QTEST_MAIN(TestEmailSettings)
#include "tst_email_settings.moc"
