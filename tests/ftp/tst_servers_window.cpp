/*
 * Tests the sites window, its profile wizard and their use of the proxy dialog, each over a
 * registry in a temporary folder and scripted prompts that record notices, questions and password
 * requests and return queued answers. WindowFixture seeds profiles through a ServerProfileStore,
 * saves them, then builds the window with a callback that collects each profile handed over for
 * connecting. WizardFixture shows a wizard over a store already holding a profile named Taken.
 * Modal windows are driven by whenModal, which polls for the active modal widget, or by a
 * zero-delay timer started before exec. The tests cover field binding, edits, wizard steps,
 * rename, delete, connect, closing and window position.
 */
#include "ftp/proxy_window.h"
#include "ftp/server_wizard.h"
#include "ftp/servers_window.h"
#include "platform/registry.h"
#include "platform/widgets/message_box_prompts.h"
#include "test_support.h"
#include "upload/server_profiles.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>
#include <functional>
#include <memory>

namespace {

// Profiles live in subkeys of this key, one per profile name, as stored() and the subKeys checks
// read them.
const QString kStore = QStringLiteral("Software\\Zentorix Software\\Internet\\Profiles");
const QString kNameTaken =
    QStringLiteral("A site with that name already exists, please choose another one.");

// Unlike the proxy test's helper, a missing name stops the run with qFatal, so a renamed control
// fails at once instead of being used as null.
template <class T> T* control(QWidget& window, const char* name) {
    T* found = window.findChild<T*>(QLatin1String(name));
    if (!found)
        qFatal("no control %s", name);
    return found;
}

// The push button with this caption that the window shows now (the wizard's pages share some).
QPushButton* shownButton(QWidget& window, const QString& caption) {
    // Several wizard pages have buttons with the same caption, so only a visible one counts; the
    // first visible match in findChildren order is returned.
    for (QPushButton* button : window.findChildren<QPushButton*>())
        if (button->text() == caption && button->isVisible())
            return button;
    // qFatal ends the process, so this return only satisfies the return type.
    qFatal("no button %s", qPrintable(caption));
    return nullptr;
}

// Clears and types through key events, so the window gets the edit signals a user causes, not only
// those a setText call emits.
void retype(QLineEdit* edit, const QString& text) {
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Delete);
    QTest::keyClicks(edit, text);
}

// Acts on the next modal window of type T once it runs; a window the action leaves open is closed
// and reported through the returned flag, so a fault fails the test instead of hanging it.
template <class T> std::shared_ptr<bool> whenModal(const std::function<void(T&)>& act) {
    // Shared so the flag outlives this function; the timer's lambda sets it later.
    auto closedByAction = std::make_shared<bool>(false);
    // The timer has no parent and polls every 10 ms until it finds a matching modal, then deletes
    // itself with deleteLater.
    auto* poll = new QTimer;
    QObject::connect(poll, &QTimer::timeout, [poll, act, closedByAction] {
        // Null both when no modal widget is active and when it has another type, so the poll just
        // waits for the next tick.
        T* modal = qobject_cast<T*>(QApplication::activeModalWidget());
        if (!modal)
            return;
        // Stopped before act runs, so the action runs only once even when it spins the event loop.
        poll->stop();
        poll->deleteLater();
        act(*modal);
        *closedByAction = !modal->isVisible();
        if (modal->isVisible())
            modal->reject();
    });
    poll->start(10);
    return closedByAction;
}

// The window puts off adding a new profile, and editing a refused name again, by this long.
constexpr int kPutOffMs = 100;

// Runs the event loop until a timer started now has fired, due well after whatever the window had
// put off before: timers fire in the order they fall due, however slow the machine is.
bool putOffWorkDone() {
    bool fired = false;
    // A precise timer at twice the put-off delay falls due after any timer the window started
    // earlier; the wait gives up after 60 s and returns false.
    QTimer::singleShot(2 * kPutOffMs, Qt::PreciseTimer, [&fired] { fired = true; });
    return QTest::qWaitFor([&fired] { return fired; }, 60000);
}

// Fields derive from the name, e.g. "Bravo" gives user "user Bravo" and password "pass Bravo";
// port 2121 and timeout 30 differ from the wizard's 21 and 120, so a reset to those shows up.
ServerProfileData profile(const QString& name, const QString& host) {
    ServerProfileData data;
    data.itemName = name;
    data.hostName = host;
    data.userName = QStringLiteral("user ") + name;
    data.password = QStringLiteral("pass ") + name;
    data.port = 2121;
    data.timeout = 30;
    data.hostDirName = QStringLiteral("/www");
    data.savePassword = true;
    return data;
}

// Lets data rows name a field and compare it as a QVariant; an unknown name yields an invalid
// QVariant, which no real expected value equals.
QVariant fieldValue(const ServerProfileData& data, const QString& field) {
    const QHash<QString, QVariant> fields = {{QStringLiteral("hostName"), data.hostName},
                                             {QStringLiteral("userName"), data.userName},
                                             {QStringLiteral("password"), data.password},
                                             {QStringLiteral("hostDirName"), data.hostDirName},
                                             {QStringLiteral("localDirName"), data.localDirName},
                                             {QStringLiteral("comment"), data.comment},
                                             {QStringLiteral("port"), data.port},
                                             {QStringLiteral("timeout"), data.timeout},
                                             {QStringLiteral("passiveMode"), data.passiveMode},
                                             {QStringLiteral("savePassword"), data.savePassword},
                                             {QStringLiteral("useNoop"), data.useNoop}};
    return fields.value(field);
}

// The window over a registry of its own, with what it handed to the upload window.
struct WindowFixture {
    QTemporaryDir dir;
    QString path = dir.filePath(QStringLiteral("registry.ini"));
    // Declared after dir and path, so the file location exists before the registry opens it.
    Registry registry{path};
    ScriptedPrompts prompts;
    // Declared before window, and members are destroyed in reverse order, so the window goes
    // before the proxy and the list it refers to.
    TwindowProxy proxy{registry, prompts};
    QList<ServerProfileData> handedOver;
    std::unique_ptr<TserversWindow> window;

    explicit WindowFixture(const QList<ServerProfileData>& stored = {}) {
        // Profiles are added and saved before the window exists, so the window finds them in the
        // registry when it is built.
        ServerProfileStore store(registry, prompts);
        for (const ServerProfileData& data : stored)
            store.addProfile(data);
        store.saveProfiles();
        window = std::make_unique<TserversWindow>(
            registry, prompts, [this](const ServerProfileData& data) { handedOver.append(data); },
            proxy);
    }

    QTreeWidget* tree() { return control<QTreeWidget>(*window, "tree"); }
    QLineEdit* box(const char* name) { return control<QLineEdit>(*window, name); }
    QCheckBox* check(const char* name) { return control<QCheckBox>(*window, name); }
    void select(int row) { tree()->setCurrentItem(tree()->topLevelItem(row)); }
    // Indexes the store by the window's current index, so it is valid only while a profile is
    // selected; -1 is out of range.
    const ServerProfileData& current() {
        return window->store().profiles()[window->currentIndex()];
    }
    QStringList names() {
        QStringList shown;
        for (int i = 0; i < tree()->topLevelItemCount(); ++i)
            shown << tree()->topLevelItem(i)->text(0);
        return shown;
    }
    QString stored(const QString& keyName, const char* name) {
        // E.g. stored("Bravo", "HostName") reads HostName under the Bravo subkey of kStore.
        return registry.value(kStore + u'\\' + keyName, QLatin1String(name));
    }
    // Returns the host box's enabled state and stops the run if any listed control, or the "Host
    // Name" label, disagrees, so one call checks they switch together.
    bool fieldsEnabled() {
        const bool on = box("txtHostName")->isEnabled();
        for (QWidget* widget : std::initializer_list<QWidget*>{
                 box("txtComment"), control<QComboBox>(*window, "protocolDrop"),
                 control<QPushButton>(*window, "browse"), control<QPushButton>(*window, "delete"),
                 control<QPushButton>(*window, "connect")})
            if (widget->isEnabled() != on)
                qFatal("%s is not enabled with the fields", qPrintable(widget->objectName()));
        for (QLabel* label : window->findChildren<QLabel*>())
            if (label->text() == QLatin1String("Host Name") && label->isEnabled() != on)
                qFatal("the label is not enabled with the fields");
        return on;
    }
    void showActive() {
        window->show();
        window->activateWindow();
        // Key tests need an active window; a failing QVERIFY here returns from this helper only,
        // not from the calling test.
        QVERIFY(QTest::qWaitForWindowActive(window.get()));
    }
};

QList<ServerProfileData> threeSites() {
    return {profile(QStringLiteral("Alpha"), QStringLiteral("alpha.example")),
            profile(QStringLiteral("Bravo"), QStringLiteral("bravo.example")),
            profile(QStringLiteral("Charlie"), QStringLiteral("charlie.example"))};
}

// A wizard of its own, shown without a modal run.
struct WizardFixture {
    QTemporaryDir dir;
    Registry registry{dir.filePath(QStringLiteral("registry.ini"))};
    ScriptedPrompts prompts;
    TwindowProxy proxy{registry, prompts};
    ServerProfileStore store{registry, prompts};
    // The wizard gets its own proxy dialog, which stays unparented between uses.
    TForm4 wizard{store, prompts, proxy};

    WizardFixture() {
        // One existing profile, so step one has a name to refuse.
        store.addProfile(profile(QStringLiteral("Taken"), QStringLiteral("taken.example")));
        // Shown without exec, so tests click through it directly.
        wizard.show();
    }
    QLineEdit* box(const char* name) { return control<QLineEdit>(wizard, name); }
    void click(const QString& caption) { shownButton(wizard, caption)->click(); }
};

} // namespace

class TestServersWindow : public QObject {
    Q_OBJECT

private slots:
    void fieldsFollowTheSelection();
    void showingAProfileChangesNothing();
    void editsGoIntoTheProfile_data();
    void editsGoIntoTheProfile();
    void checkBoxesSetTheirFlags_data();
    void checkBoxesSetTheirFlags();
    void anonymousFillsTheLogin();
    void connectionTypeSetsThePort_data();
    void connectionTypeSetsThePort();
    void browseFillsTheLocalFolder();
    void timeoutArrowsStayWithinLimits();

    void wizardStepOneChecksTheName();
    void wizardStepTwoOffersAnonymous();
    void wizardStepsThreeAndFour();
    void wizardFinishHandsOverWhatWasTyped();
    void firstShowingRunsTheWizard();
    void cancelledWizardAddsNothing();

    void renameChecksTheName_data();
    void renameChecksTheName();
    void deleteAsksAndSelectsANeighbour();
    void deletingShowsNoProfileButTheNeighbour();
    void confirmationOpensAboveMySites();
    void connectAsksForAMissingPassword_data();
    void connectAsksForAMissingPassword();
    void connectHandsOverTheProfile_data();
    void connectHandsOverTheProfile();
    void closingSavesUnlessByTheCloseBox_data();
    void closingSavesUnlessByTheCloseBox();
    void positionIsRemembered();
};

void TestServersWindow::fieldsFollowTheSelection() {
    WindowFixture f(threeSites());
    QCOMPARE(f.names(), QStringList({"Alpha", "Bravo", "Charlie"}));
    // Nothing is selected at first: index -1 and every field control disabled.
    QCOMPARE(f.window->currentIndex(), -1);
    QVERIFY(!f.fieldsEnabled());

    f.select(1);
    QCOMPARE(f.window->currentIndex(), 1);
    QVERIFY(f.fieldsEnabled());
    QCOMPARE(f.box("txtHostName")->text(), QStringLiteral("bravo.example"));
    QCOMPARE(f.box("txtUsername")->text(), QStringLiteral("user Bravo"));
    QCOMPARE(f.box("txtPassword")->text(), QStringLiteral("pass Bravo"));
    QCOMPARE(f.box("txtPort")->text(), QStringLiteral("2121"));
    QCOMPARE(f.box("txtTimeout")->text(), QStringLiteral("30"));
    QCOMPARE(f.box("txtHostDirName")->text(), QStringLiteral("/www"));
    QVERIFY(f.check("chkSavePassword")->isChecked());

    // Clearing the selection returns to -1 and disables the fields again.
    f.tree()->clearSelection();
    QCOMPARE(f.window->currentIndex(), -1);
    QVERIFY(!f.fieldsEnabled());
}

void TestServersWindow::showingAProfileChangesNothing() {
    ServerProfileData anonymous = profile(QStringLiteral("Anon"), QStringLiteral("anon.example"));
    anonymous.anonymous = true;
    anonymous.secure = true;
    anonymous.protocol = 0;
    anonymous.useNoop = true;
    anonymous.port = 990;
    WindowFixture f({anonymous, profile(QStringLiteral("Other"), QStringLiteral("other.example"))});
    f.select(1);
    // Selecting away and back refills the controls from the profile; it must still compare equal,
    // so filling the controls, anonymous included, writes nothing back.
    f.select(0);
    QCOMPARE(f.current(), anonymous);
    QCOMPARE(control<QComboBox>(*f.window, "protocolDrop")->currentText(), QStringLiteral("SFTP"));
    QVERIFY(f.check("chkAnonymous")->isChecked());
    QVERIFY(f.check("noop")->isChecked());
    // Though anonymous is set, the box shows the stored user, not "anonymous".
    QCOMPARE(f.box("txtUsername")->text(), QStringLiteral("user Anon"));
    f.select(1);
    // Moving away again leaves the stored copy unchanged as well.
    QCOMPARE(f.window->store().profiles()[0], anonymous);
}

void TestServersWindow::editsGoIntoTheProfile_data() {
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("field");
    QTest::addColumn<QVariant>("expected");
    QTest::newRow("host") << "txtHostName"
                          << "new.example"
                          << "hostName" << QVariant("new.example");
    QTest::newRow("user") << "txtUsername"
                          << "bob"
                          << "userName" << QVariant("bob");
    QTest::newRow("password") << "txtPassword"
                              << "pw"
                              << "password" << QVariant("pw");
    QTest::newRow("host folder") << "txtHostDirName"
                                 << "/htdocs"
                                 << "hostDirName" << QVariant("/htdocs");
    QTest::newRow("local folder") << "txtLocalDirName"
                                  << "/srv"
                                  << "localDirName" << QVariant("/srv");
    QTest::newRow("comment") << "txtComment"
                             << "note"
                             << "comment" << QVariant("note");
    QTest::newRow("port") << "txtPort"
                          << "2100"
                          << "port" << QVariant(2100);
    // The rows expect an empty port to keep 2121, "21a" to give its leading 21, "1200" to leave
    // the first three digits 120 and an empty timeout to keep 30.
    QTest::newRow("empty port") << "txtPort"
                                << ""
                                << "port" << QVariant(2121);
    QTest::newRow("port not a number") << "txtPort"
                                       << "21a"
                                       << "port" << QVariant(21);
    QTest::newRow("timeout") << "txtTimeout"
                             << "45"
                             << "timeout" << QVariant(45);
    QTest::newRow("timeout over three digits") << "txtTimeout"
                                               << "1200"
                                               << "timeout" << QVariant(120);
    QTest::newRow("empty timeout") << "txtTimeout"
                                   << ""
                                   << "timeout" << QVariant(30);
}

void TestServersWindow::editsGoIntoTheProfile() {
    QFETCH(QString, box);
    QFETCH(QString, typed);
    QFETCH(QString, field);
    QFETCH(QVariant, expected);
    WindowFixture f(threeSites());
    f.select(1);
    retype(f.box(qPrintable(box)), typed);
    // Each edit reaches the in-memory profile at once.
    QCOMPARE(fieldValue(f.current(), field), expected);
    // In memory only, until the profiles are saved.
    QCOMPARE(f.stored(QStringLiteral("Bravo"), "HostName"), QStringLiteral("bravo.example"));
    QCOMPARE(f.window->store().profiles()[0], threeSites()[0]);
}

void TestServersWindow::checkBoxesSetTheirFlags_data() {
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("field");
    QTest::newRow("passive mode") << "chkPassiveMode"
                                  << "passiveMode";
    QTest::newRow("save password") << "chkSavePassword"
                                   << "savePassword";
    QTest::newRow("stay connected") << "noop"
                                    << "useNoop";
}

void TestServersWindow::checkBoxesSetTheirFlags() {
    QFETCH(QString, box);
    QFETCH(QString, field);
    WindowFixture f(threeSites());
    f.select(2);
    QCheckBox* check = f.check(qPrintable(box));
    const bool before = check->isChecked();
    // Each click flips the field; a second click restores it.
    check->click();
    QCOMPARE(fieldValue(f.current(), field), QVariant(!before));
    check->click();
    QCOMPARE(fieldValue(f.current(), field), QVariant(before));
}

void TestServersWindow::anonymousFillsTheLogin() {
    WindowFixture f(threeSites());
    f.select(0);
    // Checking anonymous fills user "anonymous" and the anonymous address as password, in the
    // profile and in the box.
    f.check("chkAnonymous")->click();
    QVERIFY(f.current().anonymous);
    QCOMPARE(f.current().userName, QStringLiteral("anonymous"));
    QCOMPARE(f.current().password, anonymousAddress());
    QCOMPARE(f.box("txtPassword")->text(), anonymousAddress());

    // Unchecking clears only the flag; the filled login stays.
    f.check("chkAnonymous")->click();
    QVERIFY(!f.current().anonymous);
    QCOMPARE(f.current().userName, QStringLiteral("anonymous"));
    QCOMPARE(f.box("txtUsername")->text(), QStringLiteral("anonymous"));
}

void TestServersWindow::connectionTypeSetsThePort_data() {
    QTest::addColumn<bool>("secure");
    QTest::addColumn<int>("chosen");
    QTest::addColumn<QString>("port");
    // The rows expect SFTP (1) to set port 22, the other choices 21, and every choice to clear
    // secure.
    QTest::newRow("SFTP") << false << 1 << "22";
    QTest::newRow("FTP + SSL") << false << 2 << "21";
    QTest::newRow("FTP + SSL Implicit") << false << 4 << "21";
    QTest::newRow("FTP clears secure") << true << 0 << "21";
    QTest::newRow("SFTP again clears secure") << true << 1 << "22";
}

void TestServersWindow::connectionTypeSetsThePort() {
    QFETCH(bool, secure);
    QFETCH(int, chosen);
    QFETCH(QString, port);
    ServerProfileData data = profile(QStringLiteral("Site"), QStringLiteral("site.example"));
    data.secure = secure;
    // Starts at protocol 3 with port 8021 typed, so any port change comes from the choice.
    data.protocol = 3;
    WindowFixture f({data});
    f.select(0);
    retype(f.box("txtPort"), QStringLiteral("8021"));

    auto* types = control<QComboBox>(*f.window, "protocolDrop");
    types->setCurrentIndex(chosen);
    // setCurrentIndex alone does not emit activated, which Qt sends only for a user's choice, so
    // the test emits it to reach the window's handler.
    emit types->activated(chosen);
    QCOMPARE(f.current().protocol, chosen);
    QVERIFY(!f.current().secure);
    QCOMPARE(f.box("txtPort")->text(), port);
    QCOMPARE(f.current().port, port.toInt());
}

void TestServersWindow::browseFillsTheLocalFolder() {
    WindowFixture f(threeSites());
    QStringList startedAt;
    QString answer = QStringLiteral("/srv/site");
    // Stands in for the folder dialog: records each start folder and returns answer.
    f.window->setFolderChooser([&](QWidget*, const QString& start) {
        startedAt << start;
        return answer;
    });
    f.select(0);
    retype(f.box("txtLocalDirName"), QStringLiteral("/home"));
    auto* browse = control<QPushButton>(*f.window, "browse");
    browse->click();
    QCOMPARE(f.current().localDirName, QStringLiteral("/srv/site"));
    // An empty answer counts as a cancelled dialog: the folder stays, and the second start folder
    // is the one chosen by the first click.
    answer.clear();
    browse->click();
    QCOMPARE(startedAt, QStringList({"/home", "/srv/site"}));
    QCOMPARE(f.current().localDirName, QStringLiteral("/srv/site"));
}

void TestServersWindow::timeoutArrowsStayWithinLimits() {
    WindowFixture f(threeSites());
    f.select(0);
    QLineEdit* timeout = f.box("txtTimeout");
    auto* up = control<QWidget>(*f.window, "up");
    auto* down = control<QWidget>(*f.window, "down");
    // From 119 two ups stop at 120 and from 6 two downs stop at 5; the profile takes the final
    // value.
    retype(timeout, QStringLiteral("119"));
    QTest::mouseClick(up, Qt::LeftButton);
    QTest::mouseClick(up, Qt::LeftButton);
    QCOMPARE(timeout->text(), QStringLiteral("120"));
    retype(timeout, QStringLiteral("6"));
    QTest::mouseClick(down, Qt::LeftButton);
    QTest::mouseClick(down, Qt::LeftButton);
    QCOMPARE(timeout->text(), QStringLiteral("5"));
    QCOMPARE(f.current().timeout, 5);
}

void TestServersWindow::wizardStepOneChecksTheName() {
    WizardFixture w;
    QCOMPARE(w.wizard.windowTitle(), QStringLiteral("Server Profile Wizard"));
    QCOMPARE(w.wizard.step(), 1);
    QCOMPARE(w.wizard.focusWidget(), w.box("eNickname"));
    QPushButton* next = shownButton(w.wizard, QStringLiteral("Next >>"));
    // Next stays off while the name is empty, and Return then does nothing.
    QVERIFY(!next->isEnabled());
    QTest::keyClick(w.box("eNickname"), Qt::Key_Return);
    QCOMPARE(w.wizard.step(), 1);

    QTest::keyClicks(w.box("eNickname"), QStringLiteral("Taken"));
    QVERIFY(next->isEnabled());
    // The name is checked on going on, not while typing: Next is on for Taken, but Return reports
    // it as taken and stays on step one.
    QTest::keyClick(w.box("eNickname"), Qt::Key_Return);
    QCOMPARE(w.prompts.notices, QStringList{kNameTaken});
    QCOMPARE(w.wizard.step(), 1);

    retype(w.box("eNickname"), {});
    QVERIFY(!next->isEnabled());
    // "taken" differs only by case and is accepted, so the check is case-sensitive; no second
    // notice appears.
    QTest::keyClicks(w.box("eNickname"), QStringLiteral("taken"));
    QTest::keyClick(w.box("eNickname"), Qt::Key_Return);
    QCOMPARE(w.wizard.step(), 2);
    QCOMPARE(w.prompts.notices.size(), 1);
    w.click(QStringLiteral("<< Back"));
    QCOMPARE(w.wizard.step(), 1);
}

void TestServersWindow::wizardStepTwoOffersAnonymous() {
    WizardFixture w;
    QTest::keyClicks(w.box("eNickname"), QStringLiteral("New"));
    w.click(QStringLiteral("Next >>"));
    QCOMPARE(w.wizard.step(), 2);
    QVERIFY(control<QCheckBox>(w.wizard, "cSavePass")->isChecked());

    QTest::keyClicks(w.box("eUser"), QStringLiteral("bob"));
    auto* anonymous = control<QCheckBox>(w.wizard, "cAnon");
    anonymous->click();
    QCOMPARE(w.box("eUser")->text(), QStringLiteral("anonymous"));
    // The box gets the wizard's anonymous password, 13 characters long and ending in '@'.
    QCOMPARE(w.box("ePass")->text(), TForm4::anonymousPassword());
    QCOMPARE(TForm4::anonymousPassword().size(), 13);
    QVERIFY(TForm4::anonymousPassword().endsWith(u'@'));
    // Unchecking empties both boxes; the "bob" typed earlier is not restored.
    anonymous->click();
    QCOMPARE(w.box("eUser")->text(), QString());
    QCOMPARE(w.box("ePass")->text(), QString());

    // Enter anywhere on the page moves on, without checks.
    QTest::keyClick(anonymous, Qt::Key_Return);
    QCOMPARE(w.wizard.step(), 3);
    w.click(QStringLiteral("<< Back"));
    // The keypad's Enter behaves like Return.
    QTest::keyClick(w.box("ePass"), Qt::Key_Enter);
    QCOMPARE(w.wizard.step(), 3);
}

void TestServersWindow::wizardStepsThreeAndFour() {
    WizardFixture w;
    QTest::keyClicks(w.box("eNickname"), QStringLiteral("New"));
    w.click(QStringLiteral("Next >>"));
    w.click(QStringLiteral("Next >>"));
    QCOMPARE(w.wizard.step(), 3);

    // Step three needs a host: Next is off, and Return with only a remote path stays.
    QVERIFY(!shownButton(w.wizard, QStringLiteral("Next >>"))->isEnabled());
    QTest::keyClicks(w.box("eRemotePath"), QStringLiteral("/www"));
    QTest::keyClick(w.box("eRemotePath"), Qt::Key_Return);
    QCOMPARE(w.wizard.step(), 3);
    QTest::keyClicks(w.box("eHost"), QStringLiteral("ftp.example.com"));
    QVERIFY(shownButton(w.wizard, QStringLiteral("Next >>"))->isEnabled());
    QTest::keyClick(w.box("eRemotePath"), Qt::Key_Return);
    QCOMPARE(w.wizard.step(), 4);

    // The proxy settings open modally above the wizard (My Sites, below it, stays on top of the
    // proxy dialog's own parent) and the wizard stays on this step.
    QWidget* ownerWhileOpen = nullptr;
    // The proxy dialog runs modally inside the click, so the watcher must exist first; the flag
    // tells whether the action closed it.
    const auto proxyClosed = whenModal<TwindowProxy>([&](TwindowProxy& proxy) {
        ownerWhileOpen = proxy.parentWidget();
        proxy.reject();
    });
    w.click(QStringLiteral("Yes, I use a proxy or socks server."));
    QVERIFY(*proxyClosed);
    QCOMPARE(ownerWhileOpen, &w.wizard);
    // Once closed the dialog has no parent again.
    QCOMPARE(w.proxy.parentWidget(), nullptr); // it outlives the wizard
    QCOMPARE(w.wizard.step(), 4);
    w.click(QStringLiteral("<< Back"));
    QCOMPARE(w.wizard.step(), 3);
    w.click(QStringLiteral("Next >>"));
    // The caption's double space must match exactly for shownButton to find it.
    w.click(QStringLiteral("No, I don't even  know what that is."));
    QCOMPARE(w.wizard.step(), 5);
    w.click(QStringLiteral("<< Back"));
    // Back from five and Next again go to five without asking about the proxy.
    w.click(QStringLiteral("Next >>"));
    QCOMPARE(w.wizard.step(), 5);
}

void TestServersWindow::wizardFinishHandsOverWhatWasTyped() {
    WizardFixture w;
    QList<WizardProfile> finished;
    connect(&w.wizard, &TForm4::profileFinished, this,
            [&](const WizardProfile& data) { finished.append(data); });
    QTest::keyClicks(w.box("eNickname"), QStringLiteral("My Home Site"));
    w.click(QStringLiteral("Next >>"));
    QTest::keyClicks(w.box("eUser"), QStringLiteral("bob"));
    QTest::keyClicks(w.box("ePass"), QStringLiteral("secret"));
    control<QCheckBox>(w.wizard, "cSavePass")->click();
    w.click(QStringLiteral("Next >>"));
    QTest::keyClicks(w.box("eHost"), QStringLiteral("ftp.example.com"));
    QTest::keyClicks(w.box("eRemotePath"), QStringLiteral("/www"));
    w.click(QStringLiteral("Next >>"));
    w.click(QStringLiteral("Next >>"));
    // Nothing is emitted before Finish.
    QVERIFY(finished.isEmpty());
    w.click(QStringLiteral("Finish"));

    QCOMPARE(finished.size(), 1);
    const WizardProfile& data = finished.first();
    QCOMPARE(data.name, QStringLiteral("My Home Site"));
    QCOMPARE(data.hostName, QStringLiteral("ftp.example.com"));
    QCOMPARE(data.userName, QStringLiteral("bob"));
    QCOMPARE(data.password, QStringLiteral("secret"));
    QCOMPARE(data.hostDirName, QStringLiteral("/www"));
    QVERIFY(!data.anonymous);
    // The click turned save password off, and Finish hides the wizard.
    QVERIFY(!data.savePassword);
    QVERIFY(!w.wizard.isVisible());
}

void TestServersWindow::firstShowingRunsTheWizard() {
    WindowFixture f;
    // Set up before show, since showing a window with no profiles runs the wizard modally.
    const auto wizardDone = whenModal<TForm4>([](TForm4& wizard) {
        QTest::keyClicks(control<QLineEdit>(wizard, "eNickname"), QStringLiteral("First"));
        shownButton(wizard, QStringLiteral("Next >>"))->click();
        control<QCheckBox>(wizard, "cAnon")->click();
        shownButton(wizard, QStringLiteral("Next >>"))->click();
        QTest::keyClicks(control<QLineEdit>(wizard, "eHost"), QStringLiteral("ftp.first.example"));
        shownButton(wizard, QStringLiteral("Next >>"))->click();
        shownButton(wizard, QStringLiteral("No, I don't even  know what that is."))->click();
        shownButton(wizard, QStringLiteral("Finish"))->click();
    });
    f.window->show();
    // Polled, because the wizard runs from the event loop after show returns.
    QTRY_VERIFY(*wizardDone);
    QTRY_COMPARE(f.window->store().profiles().size(), 1);

    ServerProfileData expected;
    expected.itemName = QStringLiteral("First");
    expected.hostName = QStringLiteral("ftp.first.example");
    expected.userName = QStringLiteral("anonymous");
    expected.password = TForm4::anonymousPassword();
    expected.anonymous = true;
    // Values the wizard sets itself: save password on, port 21, timeout 120, passive mode on.
    expected.savePassword = true;
    expected.port = 21;
    expected.timeout = 120;
    expected.passiveMode = true;
    QCOMPARE(f.window->store().profiles().first(), expected);
    QCOMPARE(f.names(), QStringList{QStringLiteral("First")});
    QCOMPARE(f.window->currentIndex(), 0);
    QVERIFY(f.fieldsEnabled());
    QVERIFY(f.check("chkPassiveMode")->isChecked());
    QCOMPARE(f.box("txtTimeout")->text(), QStringLiteral("120"));
    // The new profile is only in memory; the registry gets it when Close saves.
    QVERIFY(f.registry.subKeys(kStore).isEmpty());

    control<QPushButton>(*f.window, "close")->click();
    QCOMPARE(f.stored(QStringLiteral("First"), "HostName"), QStringLiteral("ftp.first.example"));
}

void TestServersWindow::cancelledWizardAddsNothing() {
    WindowFixture f(threeSites());
    f.window->show();
    const auto wizardDone = whenModal<TForm4>([](TForm4& wizard) {
        QTest::keyClicks(control<QLineEdit>(wizard, "eNickname"), QStringLiteral("Other"));
        shownButton(wizard, QStringLiteral("Next >>"))->click();
        shownButton(wizard, QStringLiteral("Cancel"))->click();
    });
    // The click runs the wizard modally, so whenModal was set up first.
    control<QPushButton>(*f.window, "add")->click();
    QVERIFY(*wizardDone);
    // Adding a profile is put off; waiting past that delay shows a cancelled wizard adds none
    // later either.
    QVERIFY(putOffWorkDone());
    QCOMPARE(f.window->store().profiles().size(), 3);
}

void TestServersWindow::renameChecksTheName_data() {
    QTest::addColumn<QString>("newName");
    QTest::addColumn<bool>("refused");
    // Rows: another profile's name and its own name are refused; a new name, even with a slash, is
    // taken.
    QTest::newRow("another profile's name") << "Charlie" << true;
    QTest::newRow("its own name") << "Bravo" << true;
    QTest::newRow("a new name") << "Delta" << false;
    QTest::newRow("a name with a separator") << "Delta/Echo" << false;
}

void TestServersWindow::renameChecksTheName() {
    QFETCH(QString, newName);
    QFETCH(bool, refused);
    WindowFixture f(threeSites());
    f.showActive();
    f.select(1);
    // Edits that were not saved yet are stored by the rename.
    retype(f.box("txtComment"), QStringLiteral("edited"));
    f.tree()->setFocus();
    // F2 opens the tree's label editor on the current node.
    QTest::keyClick(f.tree(), Qt::Key_F2);
    const QModelIndex node = f.tree()->currentIndex();
    auto* editor = qobject_cast<QLineEdit*>(f.tree()->indexWidget(node));
    QVERIFY(editor);
    editor->setText(newName);
    QTest::keyClick(editor, Qt::Key_Return);
    // Polled, because the editor is removed through the event loop.
    QTRY_VERIFY(!f.tree()->indexWidget(node));

    if (refused) {
        QCOMPARE(f.prompts.notices, QStringList{kNameTaken});
        QCOMPARE(f.names(), QStringList({"Alpha", "Bravo", "Charlie"}));
        QCOMPARE(f.current().itemName, QStringLiteral("Bravo"));
        // The label editor opens again.
        QTRY_VERIFY(f.tree()->indexWidget(node));
        QCOMPARE(f.stored(QStringLiteral("Bravo"), "Comment"), QString());
        return;
    }
    QVERIFY(f.prompts.notices.isEmpty());
    QCOMPARE(f.names(), QStringList({"Alpha", newName, "Charlie"}));
    QCOMPARE(f.current().itemName, newName);
    // Flushed and reread through a new Registry and store, so the checks below see only what
    // reached the file.
    f.registry.flush();
    Registry nextRun(f.path);
    ServerProfileStore reloaded(nextRun, f.prompts);
    reloaded.loadProfiles();
    QStringList names;
    for (const ServerProfileData& data : reloaded.profiles())
        names << data.itemName;
    // Sorted so the compare does not depend on the order the store loads profiles in.
    names.sort();
    QCOMPARE(names, QStringList({"Alpha", "Charlie", newName}));
    QVERIFY(reloaded.nameExists(newName));
    for (const ServerProfileData& data : reloaded.profiles())
        if (data.itemName == newName)
            QCOMPARE(data.comment, QStringLiteral("edited"));
}

void TestServersWindow::deleteAsksAndSelectsANeighbour() {
    WindowFixture f(threeSites());
    f.showActive();
    f.select(1);
    auto* deleteButton = control<QPushButton>(*f.window, "delete");
    // With a No answer the question names the profile and nothing is deleted.
    f.prompts.answers = {false};
    deleteButton->click();
    QCOMPARE(f.prompts.asked, QStringList{QStringLiteral(
                                  "Are you sure you want to delete the site profile Bravo?")});
    QCOMPARE(f.window->store().profiles().size(), 3);

    f.prompts.answers = {true};
    f.tree()->setFocus();
    // The Delete key asks the same way; with Yes the profile leaves the tree and the registry at
    // once, and Charlie, now at index 1, is selected.
    QTest::keyClick(f.tree(), Qt::Key_Delete);
    QCOMPARE(f.names(), QStringList({"Alpha", "Charlie"}));
    QCOMPARE(f.registry.subKeys(kStore), QStringList({"Alpha", "Charlie"}));
    QCOMPARE(f.window->currentIndex(), 1);
    QCOMPARE(f.box("txtHostName")->text(), QStringLiteral("charlie.example"));

    // Deleting Charlie selects Alpha before it; deleting Alpha leaves no selection, disabled
    // fields and no stored profile.
    f.prompts.answers = {true, true};
    deleteButton->click();
    QCOMPARE(f.current().itemName, QStringLiteral("Alpha"));
    deleteButton->click();
    QVERIFY(f.window->store().profiles().isEmpty());
    QCOMPARE(f.window->currentIndex(), -1);
    QVERIFY(!f.fieldsEnabled());
    QVERIFY(f.registry.subKeys(kStore).isEmpty());
}

// While the node goes, the tree moves its selection by the rows it still has; the fields must
// not show whatever profile the store has at that row meanwhile.
void TestServersWindow::deletingShowsNoProfileButTheNeighbour() {
    WindowFixture f(threeSites());
    f.showActive();
    f.select(0);
    QStringList shown;
    // Records every host the box shows during the delete.
    connect(f.box("txtHostName"), &QLineEdit::textChanged, this,
            [&](const QString& host) { shown << host; });
    f.prompts.answers = {true};
    control<QPushButton>(*f.window, "delete")->click();
    // Only Bravo's host appears, so no other profile was shown in between.
    QCOMPARE(shown, QStringList{QStringLiteral("bravo.example")});
    QCOMPARE(f.window->currentIndex(), 0);
    QCOMPARE(f.current().itemName, QStringLiteral("Bravo"));
}

// My Sites stays on top of the other windows: a question that belonged to the main window would
// open behind it, and the program would look frozen.
void TestServersWindow::confirmationOpensAboveMySites() {
    WindowFixture f(threeSites());
    // Real message boxes instead of scripted prompts, so the question is a QMessageBox whose
    // parent can be checked.
    MessageBoxPrompts prompts(QStringLiteral("Zentorix Flash Formelion"));
    TserversWindow window(
        f.registry, prompts, [](const ServerProfileData&) {}, f.proxy);
    QWidget* owner = nullptr;
    const auto answered = whenModal<QMessageBox>([&](QMessageBox& box) {
        owner = box.parentWidget();
        box.button(QMessageBox::No)->click();
    });
    // Runs once exec has started; hide ends exec after the delete click returns.
    QTimer::singleShot(0, &window, [&] {
        window.findChild<QTreeWidget*>()->setCurrentItem(
            window.findChild<QTreeWidget*>()->topLevelItem(1));
        control<QPushButton>(window, "delete")->click();
        window.hide();
    });
    window.exec();
    QVERIFY(*answered);
    // Answering No keeps all three profiles.
    QCOMPARE(owner, &window);
    QCOMPARE(window.store().profiles().size(), 3);
}

void TestServersWindow::connectAsksForAMissingPassword_data() {
    QTest::addColumn<bool>("savePassword");
    QTest::addColumn<bool>("answered");
    QTest::newRow("typed, not to be saved") << false << true;
    QTest::newRow("typed and saved") << true << true;
    QTest::newRow("called off") << false << false;
}

// A profile whose password was not saved asks for it instead of logging in without one.
void TestServersWindow::connectAsksForAMissingPassword() {
    QFETCH(bool, savePassword);
    QFETCH(bool, answered);
    ServerProfileData site = profile(QStringLiteral("Alpha"), QStringLiteral("alpha.example"));
    site.password.clear();
    site.savePassword = savePassword;
    WindowFixture f({site});
    // With no queued password the prompt counts as called off.
    if (answered)
        f.prompts.passwords = {QStringLiteral("typed secret")};
    // Connect runs while the window is modal, as in normal use; hide then ends exec.
    QTimer::singleShot(0, f.window.get(), [&] {
        f.select(0);
        control<QPushButton>(*f.window, "connect")->click();
        f.window->hide();
    });
    f.window->exec();

    QCOMPARE(f.prompts.passwordQuestions,
             QStringList{QStringLiteral("Password for user Alpha on alpha.example:")});
    QCOMPARE(f.handedOver.size(), answered ? 1 : 0);
    if (answered)
        QCOMPARE(f.handedOver.first().password, QStringLiteral("typed secret"));
    Registry reread(f.path);
    ServerProfileStore stored(reread, f.prompts);
    stored.loadProfiles();
    // The password typed is stored only when it was answered and save password is set.
    QCOMPARE(stored.profiles().first().password,
             answered && savePassword ? QStringLiteral("typed secret") : QString());
}

void TestServersWindow::connectHandsOverTheProfile_data() {
    QTest::addColumn<QString>("trigger");
    QTest::addColumn<bool>("saves");
    QTest::newRow("Connect") << "button" << true;
    QTest::newRow("Enter in a text box") << "text box" << true;
    QTest::newRow("Enter on a check box") << "check box" << true;
    // A double click hands the profile over too, but does not save the edits.
    QTest::newRow("double click") << "double click" << false;
}

void TestServersWindow::connectHandsOverTheProfile() {
    QFETCH(QString, trigger);
    QFETCH(bool, saves);
    WindowFixture f(threeSites());
    bool closedByTrigger = false;
    QTimer::singleShot(0, f.window.get(), [&] {
        f.select(2);
        retype(f.box("txtHostName"), QStringLiteral("edited.example"));
        if (trigger == QLatin1String("button")) {
            control<QPushButton>(*f.window, "connect")->click();
        } else if (trigger == QLatin1String("text box")) {
            QTest::keyClick(f.box("txtComment"), Qt::Key_Return);
        } else if (trigger == QLatin1String("check box")) {
            QTest::keyClick(f.check("chkPassiveMode"), Qt::Key_Enter);
        } else {
            const QRect node = f.tree()->visualItemRect(f.tree()->topLevelItem(2));
            // A widget's double click event alone: the first click comes on its own.
            QTest::mouseClick(f.tree()->viewport(), Qt::LeftButton, {}, node.center());
            // mouseDClick sends only the double-click event, so the plain click before it
            // completes a real double click.
            QTest::mouseDClick(f.tree()->viewport(), Qt::LeftButton, {}, node.center());
        }
        // Each trigger must close the window itself; this is read before the hide below.
        closedByTrigger = !f.window->isVisible();
        f.window->hide();
    });
    f.window->exec();

    QVERIFY(closedByTrigger);
    QCOMPARE(f.handedOver.size(), 1);
    QCOMPARE(f.handedOver.first().itemName, QStringLiteral("Charlie"));
    QCOMPARE(f.handedOver.first().hostName, QStringLiteral("edited.example"));
    // The handed-over profile has the edited host in every row; the registry has it only where
    // saves is true.
    QCOMPARE(f.stored(QStringLiteral("Charlie"), "HostName"),
             saves ? QStringLiteral("edited.example") : QStringLiteral("charlie.example"));
}

void TestServersWindow::closingSavesUnlessByTheCloseBox_data() {
    QTest::addColumn<QString>("how");
    QTest::addColumn<bool>("saves");
    QTest::newRow("Close") << "button" << true;
    QTest::newRow("Escape") << "escape" << true;
    // close() from code takes the same route as the title bar's close box.
    QTest::newRow("close box") << "close box" << false;
}

void TestServersWindow::closingSavesUnlessByTheCloseBox() {
    QFETCH(QString, how);
    QFETCH(bool, saves);
    WindowFixture f(threeSites());
    f.showActive();
    f.select(0);
    retype(f.box("txtPort"), QStringLiteral("2200"));
    if (how == QLatin1String("button"))
        control<QPushButton>(*f.window, "close")->click();
    else if (how == QLatin1String("escape"))
        QTest::keyClick(f.box("txtPort"), Qt::Key_Escape);
    else
        f.window->close();

    QVERIFY(!f.window->isVisible());
    QVERIFY(f.handedOver.isEmpty());
    QCOMPARE(f.stored(QStringLiteral("Alpha"), "Port"),
             saves ? QStringLiteral("2200") : QStringLiteral("2121"));
    // The edit stays in memory however the window was closed.
    QCOMPARE(f.current().port, 2200);
}

void TestServersWindow::positionIsRemembered() {
    WindowFixture f(threeSites());
    f.window->show();
    f.window->move(123, 77);
    const QPoint shownAt = f.window->geometry().topLeft();
    f.window->hide();

    // Three fresh windows over the same registry must each open where the first was moved, so
    // storing and reading the position do not drift.
    for (int run = 0; run < 3; ++run) {
        TserversWindow again(
            f.registry, f.prompts, [](const ServerProfileData&) {}, f.proxy);
        again.show();
        QCOMPARE(again.geometry().topLeft(), shownAt);
        again.hide();
    }
}

QTEST_MAIN(TestServersWindow)
#include "tst_servers_window.moc"
