/*
 * Exercises the proxy settings dialog against a registry kept in an ini file inside a temporary
 * folder, with scripted prompts that record notices instead of showing them. Each test builds a
 * ProxyFixture, may seed values under the proxy key, and gets the dialog through nextRun, so the
 * dialog reads what a freshly opened Registry loads from the file. runModal drives the dialog
 * inside its own exec loop, and control finds its widgets by object name. The tests cover first
 * use, storing on OK with a scrambled password, exact matching of the stored type, cancelling, the
 * port arrows and the two error notices.
 */
#include "ftp/proxy_window.h"
#include "platform/registry.h"
#include "test_support.h"
#include "upload/server_profiles.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <functional>
#include <memory>

namespace {

// Parent key whose subkeys the first test lists; kProxy below it holds every proxy value the tests
// read or seed.
const QString kInternet = QStringLiteral("Software\\Zentorix Software\\Internet");
const QString kProxy = kInternet + QStringLiteral("\\Proxy");

// Returns null when no child of type T has that name; most callers here use the result directly,
// so only the arrow test checks it.
template <class T> T* control(QWidget& dialog, const char* name) {
    return dialog.findChild<T*>(QLatin1String(name));
}

// Opens the dialog modally; whileOpen acts on it and should close it. A dialog left open is closed
// here and reported, so a fault fails the test instead of hanging it.
bool runModal(TwindowProxy& dialog, const std::function<void()>& whileOpen) {
    bool leftOpen = false;
    // A zero-delay single shot fires only once exec below has started its event loop, so whileOpen
    // sees the dialog shown and modal.
    QTimer::singleShot(0, &dialog, [&] {
        whileOpen();
        // whileOpen is expected to close the dialog; if it did not, reject ends exec so the test
        // still finishes, and leftOpen makes the result false.
        if (dialog.isVisible()) {
            leftOpen = true;
            dialog.reject();
        }
    });
    dialog.exec();
    return !leftOpen;
}

// Members initialise in declaration order: dir exists before path is built inside it, and path
// before the Registry opens it; the settings subfolder is not created here.
struct ProxyFixture {
    QTemporaryDir dir;
    QString path = dir.filePath(QStringLiteral("settings/registry.ini"));
    std::unique_ptr<Registry> registry = std::make_unique<Registry>(path);
    ScriptedPrompts prompts;

    // The dialog as a later run creates it.
    std::unique_ptr<TwindowProxy> nextRun() {
        // Writes pending values to the file so the replacement Registry, reading the same path,
        // sees what was set through the old one.
        registry->flush();
        registry = std::make_unique<Registry>(path);
        // The dialog reads the proxy key on construction, so it must be built after the registry
        // is reopened.
        return std::make_unique<TwindowProxy>(*registry, prompts);
    }
    // Reads through the current registry, which after nextRun is the reopened one.
    QString stored(const char* name) const { return registry->value(kProxy, QLatin1String(name)); }
    void fill(TwindowProxy& dialog, const QString& host, const QString& login,
              const QString& password, const QString& port, int type) {
        control<QLineEdit>(dialog, "proxyHostName")->setText(host);
        control<QLineEdit>(dialog, "proxyLogin")->setText(login);
        control<QLineEdit>(dialog, "proxyPassword")->setText(password);
        control<QLineEdit>(dialog, "proxyPort")->setText(port);
        // type is a combo index; -1 clears the selection.
        control<QComboBox>(dialog, "proxyType")->setCurrentIndex(type);
    }
};

} // namespace

class TestProxy : public QObject {
    Q_OBJECT

private slots:
    void firstUseCreatesAnEmptyKey();
    void okStoresTheSettingsForTheNextRun();
    void storedTypeMustMatchExactly_data();
    void storedTypeMustMatchExactly();
    void cancelKeepsTheSettings();
    void portArrowsStepTheNumber();
    void unreadableRegistryReportsErrorFour();
    void unwritableRegistryReportsErrorTwo();
};

void TestProxy::firstUseCreatesAnEmptyKey() {
    ProxyFixture f;
    TwindowProxy dialog(*f.registry, f.prompts);
    // A fresh registry gives no notice, and constructing the dialog is enough to create the Proxy
    // subkey, as the next line checks.
    QVERIFY(f.prompts.notices.isEmpty());
    QVERIFY(f.registry->subKeys(kInternet).contains(QStringLiteral("Proxy")));
    QVERIFY(runModal(dialog, [&] {
        for (const char* box : {"proxyHostName", "proxyLogin", "proxyPassword", "proxyPort"})
            QCOMPARE(control<QLineEdit>(dialog, box)->text(), QString());
        QCOMPARE(control<QComboBox>(dialog, "proxyType")->currentIndex(), -1);
        QCOMPARE(dialog.focusWidget(), control<QLineEdit>(dialog, "proxyHostName"));
        dialog.reject();
    }));
}

void TestProxy::okStoresTheSettingsForTheNextRun() {
    ProxyFixture f;
    {
        TwindowProxy dialog(*f.registry, f.prompts);
        QVERIFY(runModal(dialog, [&] {
            f.fill(dialog, QStringLiteral("proxy.example"), QStringLiteral("me"),
                   QStringLiteral("pr\u00f6xy pass"), QStringLiteral("8080"), 2);
            control<QPushButton>(dialog, "ok")->click();
        }));
        // The combo's text, not its index, is what settings() holds and what is stored.
        QCOMPARE(dialog.settings().type, QStringLiteral("Web Standard"));
    }
    QCOMPARE(f.stored("proxyhostname"), QStringLiteral("proxy.example"));
    QCOMPARE(f.stored("proxylogin"), QStringLiteral("me"));
    QCOMPARE(f.stored("proxyport"), QStringLiteral("8080"));
    QCOMPARE(f.stored("proxytype"), QStringLiteral("Web Standard"));
    // The password is stored scrambled: unscramblePassword restores the typed text, while the raw
    // file must not contain its plain tail.
    QVERIFY(!f.stored("proxypassword").isEmpty());
    QCOMPARE(unscramblePassword(f.stored("proxypassword")), QStringLiteral("pr\u00f6xy pass"));
    QFile file(f.path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QVERIFY(!file.readAll().contains("xy pass"));

    // Reopens the registry from the file, so the fields below come from disk and not from the
    // first dialog's memory.
    const auto again = f.nextRun();
    QVERIFY(runModal(*again, [&] {
        QCOMPARE(control<QLineEdit>(*again, "proxyHostName")->text(),
                 QStringLiteral("proxy.example"));
        QCOMPARE(control<QLineEdit>(*again, "proxyPassword")->text(),
                 QStringLiteral("pr\u00f6xy pass"));
        QCOMPARE(control<QLineEdit>(*again, "proxyPort")->text(), QStringLiteral("8080"));
        QCOMPARE(control<QComboBox>(*again, "proxyType")->currentText(),
                 QStringLiteral("Web Standard"));
        again->reject();
    }));
    QVERIFY(f.prompts.notices.isEmpty());
}

void TestProxy::storedTypeMustMatchExactly_data() {
    QTest::addColumn<QString>("storedType");
    QTest::addColumn<int>("selected");
    // Each row pairs a stored type with the combo index expected: an exact match selects it, while
    // other letter case, an empty value or an unknown name leave no selection (-1).
    QTest::newRow("first") << QStringLiteral("Socks4") << 0;
    QTest::newRow("last") << QStringLiteral("Socks4a") << 4;
    QTest::newRow("other letter case") << QStringLiteral("socks4") << -1;
    QTest::newRow("none chosen") << QString() << -1;
    QTest::newRow("unknown") << QStringLiteral("HTTP") << -1;
}

void TestProxy::storedTypeMustMatchExactly() {
    QFETCH(QString, storedType);
    QFETCH(int, selected);
    ProxyFixture f;
    // Seeded before nextRun, so the dialog reads these values when it is constructed.
    f.registry->setValue(kProxy, QStringLiteral("proxytype"), storedType);
    // A port that is not a number is shown as stored.
    f.registry->setValue(kProxy, QStringLiteral("proxyport"), QStringLiteral("eighty"));
    const auto dialog = f.nextRun();
    QVERIFY(runModal(*dialog, [&] {
        QCOMPARE(control<QComboBox>(*dialog, "proxyType")->currentIndex(), selected);
        QCOMPARE(control<QLineEdit>(*dialog, "proxyPort")->text(), QStringLiteral("eighty"));
        dialog->reject();
    }));
}

void TestProxy::cancelKeepsTheSettings() {
    ProxyFixture f;
    f.registry->setValue(kProxy, QStringLiteral("proxyhostname"), QStringLiteral("kept.example"));
    const auto dialog = f.nextRun();
    QVERIFY(runModal(*dialog, [&] {
        f.fill(*dialog, QStringLiteral("typed.example"), QStringLiteral("x"), QStringLiteral("y"),
               QStringLiteral("1"), 1);
        control<QPushButton>(*dialog, "cancel")->click();
    }));
    // Cancel throws away the typed text: settings() and the registry keep the loaded host.
    QCOMPARE(dialog->settings().hostName, QStringLiteral("kept.example"));
    QCOMPARE(f.stored("proxyhostname"), QStringLiteral("kept.example"));
    // Showing the same dialog again refills the boxes from the loaded values, so the login typed
    // before Cancel is gone.
    QVERIFY(runModal(*dialog, [&] {
        QCOMPARE(control<QLineEdit>(*dialog, "proxyHostName")->text(),
                 QStringLiteral("kept.example"));
        QCOMPARE(control<QLineEdit>(*dialog, "proxyLogin")->text(), QString());
        dialog->reject();
    }));
}

void TestProxy::portArrowsStepTheNumber() {
    ProxyFixture f;
    TwindowProxy dialog(*f.registry, f.prompts);
    auto* port = control<QLineEdit>(dialog, "proxyPort");
    // Looked up as plain QWidget so the test does not depend on the arrows' concrete class;
    // checked since control returns null.
    auto* up = control<QWidget>(dialog, "up");
    auto* down = control<QWidget>(dialog, "down");
    QVERIFY(up && down);
    port->setText(QStringLiteral("1080"));
    QTest::mouseClick(up, Qt::LeftButton);
    QCOMPARE(port->text(), QStringLiteral("1081"));
    port->setText(QStringLiteral("0"));
    // No lower limit: 0 steps down to -1.
    QTest::mouseClick(down, Qt::LeftButton);
    QCOMPARE(port->text(), QStringLiteral("-1"));
    // Without a number in the box the arrows go on from the last one they set.
    port->setText(QStringLiteral("abc"));
    QTest::mouseClick(up, Qt::LeftButton);
    // "abc" is not a number, so up steps from -1, the last value the arrows set, giving 0.
    QCOMPARE(port->text(), QStringLiteral("0"));
}

void TestProxy::unreadableRegistryReportsErrorFour() {
    QTemporaryDir dir;
    // A plain file named settings sits where the registry's folder would be, so the registry below
    // cannot be read.
    QFile blocker(dir.filePath(QStringLiteral("settings")));
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    Registry registry(blocker.fileName() + QStringLiteral("/registry.ini"));
    ScriptedPrompts prompts;
    TwindowProxy dialog(registry, prompts);
    // Constructing over an unreadable registry reports error 4 once and leaves the settings empty.
    QCOMPARE(prompts.notices,
             QStringList{QStringLiteral("Error 4: Could not open the proxy data.")});
    QCOMPARE(dialog.settings().hostName, QString());
}

void TestProxy::unwritableRegistryReportsErrorTwo() {
    ProxyFixture f;
    f.registry->setValue(kProxy, QStringLiteral("proxyhostname"), QStringLiteral("old.example"));
    // Built before the folder is broken, so the dialog has already read old.example.
    const auto dialog = f.nextRun();
    // The registry's folder turns into a plain file after the settings were read.
    QDir(f.dir.filePath(QStringLiteral("settings"))).removeRecursively();
    QFile blocker(f.dir.filePath(QStringLiteral("settings")));
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    blocker.close();

    QVERIFY(runModal(*dialog, [&] {
        f.fill(*dialog, QStringLiteral("new.example"), {}, {}, {}, -1);
        control<QPushButton>(*dialog, "ok")->click();
    }));
    // The failed save reports error 2 once, yet settings() holds the typed host: the in-memory
    // values change even when storing fails.
    QCOMPARE(f.prompts.notices,
             QStringList{QStringLiteral("Error 2: Could not save the proxy data.")});
    QCOMPARE(dialog->settings().hostName, QStringLiteral("new.example"));
}

QTEST_MAIN(TestProxy)
#include "tst_proxy.moc"
