/*
 * Tests ServerProfileStore and the password scrambling it relies on, each against a throwaway
 * registry file. StoreFixture wires a Registry, a ScriptedPrompts and a store together. Tests
 * either put raw values under the profiles key and call loadProfiles, or add profiles, call
 * saveProfiles and read the stored values back. reloaded() flushes and opens the same file with a
 * second Registry and store, which shows what a later run would load. The notices collected by the
 * prompts show which failures the user was told about.
 */
#include "platform/crypto_fix.h"
#include "platform/registry.h"
#include "test_support.h"
#include "upload/server_profiles.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Each profile is a subkey of this path; a profile named Site lives under this path plus "\Site".
const QString kStore = QStringLiteral("Software\\Zentorix Software\\Internet\\Profiles");
// The same key that scramblePassword uses, as scramblingDependsOnTheKey checks; the tests also
// pass it to CryptoFix directly.
const QString kKey =
    QStringLiteral("mivolq71ktz]pe3,!wd6ubovu:hc^&19267wxk&*(~pwhqzpkh:ujoc:lyrmnqezz");

using Values = QList<QPair<QString, QString>>;

// A registry file of its own for each test, and what the user was told.
struct StoreFixture {
    // Members are built in declaration order, so the temporary folder exists before the path, the
    // Registry on that path and the store on that Registry.
    QTemporaryDir dir;
    QString path = dir.filePath(QStringLiteral("registry.ini"));
    Registry registry{path};
    ScriptedPrompts prompts;
    ServerProfileStore store{registry, prompts};

    // Writes raw values the way another program or a hand edit might, bypassing the store.
    void put(const QString& keyName, const Values& values) {
        for (const auto& [name, value] : values)
            registry.setValue(kStore + u'\\' + keyName, name, value);
    }
    QString stored(const QString& keyName, const QString& name) const {
        return registry.value(kStore + u'\\' + keyName, name);
    }
    bool holds(const QString& keyName, const QString& name) const {
        return registry.contains(kStore + u'\\' + keyName, name);
    }
    // Flushes first so the bytes on disk include everything set so far.
    QByteArray fileText() {
        registry.flush();
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    // The profiles as the next run sees them.
    QList<ServerProfileData> reloaded() {
        // Without the flush, the second Registry could read an older file. The new store shares
        // the prompts, so its notices join the same list.
        registry.flush();
        Registry again(path);
        ServerProfileStore next(again, prompts);
        next.loadProfiles();
        return next.profiles();
    }
};

ServerProfileData fullProfile() {
    ServerProfileData profile;
    profile.itemName = QStringLiteral("Home Site");
    profile.hostName = QStringLiteral("ftp.example.com");
    profile.userName = QStringLiteral("webmaster");
    profile.password = QStringLiteral("s3cr\u00e9t pass");
    profile.port = 2121;
    profile.timeout = 90;
    profile.localDirName = QStringLiteral("/home/user/site/");
    profile.hostDirName = QStringLiteral("/public_html");
    profile.anonymous = true;
    profile.passiveMode = true;
    profile.savePassword = true;
    profile.secure = true;
    profile.comment = QStringLiteral("the family pages");
    profile.useNoop = true;
    profile.protocol = 3;
    profile.bookmarks = {QStringLiteral("/a"), QStringLiteral("/b")};
    return profile;
}

ServerProfileData named(const QString& name) {
    ServerProfileData profile;
    profile.itemName = name;
    profile.hostName = QStringLiteral("host.example");
    return profile;
}

} // namespace

// Lets ServerProfileData serve as a QTest data column in loadingAppliesDefaults_data.
Q_DECLARE_METATYPE(ServerProfileData)

class TestServerProfiles : public QObject {
    Q_OBJECT

private slots:
    void scramblingRestoresTheText_data();
    void scramblingRestoresTheText();
    void scramblingDependsOnTheKey();
    void emptyAndForeignStoredTexts();

    void profileSurvivesSaveAndLoad();
    void loadingAppliesDefaults_data();
    void loadingAppliesDefaults();
    void profilesLoadInKeyOrder();
    void unsavedPasswordComesBackEmpty();
    void unnamedProfileIsStoredByPosition();
    void namesWithSeparatorsComeBackUnchanged_data();
    void namesWithSeparatorsComeBackUnchanged();
    void bookmarksAfterAGapStayAlone();
    void savingTwiceWritesTheSame();
    void badNumberStopsTheLoad_data();
    void badNumberStopsTheLoad();
    void unwritableRegistryReportsErrorOne();
    void storedPasswordsAreTheUsersAlone();
    void erasingTakesOnlyThatProfilesKey();
    void nameComparisonIsExact();
};

void TestServerProfiles::scramblingRestoresTheText_data() {
    QTest::addColumn<QString>("plain");
    QTest::newRow("word") << QStringLiteral("secret");
    QTest::newRow("one character") << QStringLiteral("x");
    QTest::newRow("repeats") << QStringLiteral(
        "aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa");
    QTest::newRow("blanks and punctuation") << QStringLiteral("  p@ss: w0rd!\t");
    QTest::newRow("accented and other scripts")
        << QStringLiteral("p\u00e4ssw\u00f6rd \u00f1 \u65e5\u672c \u0416");
    // Scrambling the key with itself must still pass every check below.
    QTest::newRow("the key itself") << kKey;
}

void TestServerProfiles::scramblingRestoresTheText() {
    QFETCH(QString, plain);
    const QString stored = scramblePassword(plain);
    QVERIFY(stored != plain);
    QVERIFY(!stored.contains(plain));
    // Each stored character must be printable ASCII from '!' to '~'; a space or control character
    // fails, and the stored text is printed on failure.
    for (const QChar c : stored)
        QVERIFY2(c.unicode() > 0x20 && c.unicode() < 0x7F, qPrintable(stored));
    QCOMPARE(unscramblePassword(stored), plain);
    QCOMPARE(CryptoFix(stored, kKey, CryptoDirection::Restore), plain);
}

void TestServerProfiles::scramblingDependsOnTheKey() {
    const QString plain = QStringLiteral("secret");
    const QString stored = CryptoFix(plain, kKey, CryptoDirection::Store);
    QCOMPARE(stored, scramblePassword(plain));
    // Both directions must depend on the key: a different key neither yields the same stored text
    // nor restores the plain one.
    QVERIFY(CryptoFix(plain, QStringLiteral("another key"), CryptoDirection::Store) != stored);
    QVERIFY(CryptoFix(stored, QStringLiteral("another key"), CryptoDirection::Restore) != plain);
}

void TestServerProfiles::emptyAndForeignStoredTexts() {
    QCOMPARE(scramblePassword(QString()), QString());
    QCOMPARE(unscramblePassword(QString()), QString());
    // Hand-made registry values must not come back as garbage or crash the load.
    QCOMPARE(unscramblePassword(QStringLiteral("plain text")), QString());
    // Even "ABC", made only of characters a stored text may use, must restore to empty.
    QCOMPARE(unscramblePassword(QStringLiteral("ABC")), QString());
}

void TestServerProfiles::profileSurvivesSaveAndLoad() {
    StoreFixture f;
    // Values written by others under the profile's key are left alone.
    f.put(QStringLiteral("Home Site"),
          {{QStringLiteral("TrustedCertificate"), QStringLiteral("ab12")}});
    const ServerProfileData profile = fullProfile();
    f.store.addProfile(profile);
    QVERIFY(f.store.saveProfiles());

    QCOMPARE(f.stored(QStringLiteral("Home Site"), QStringLiteral("Port")), QStringLiteral("2121"));
    QCOMPARE(f.stored(QStringLiteral("Home Site"), QStringLiteral("Protocol")),
             QStringLiteral("3"));
    // Flags are written as "1" and numbers as decimal text.
    QCOMPARE(f.stored(QStringLiteral("Home Site"), QStringLiteral("Anonymous")),
             QStringLiteral("1"));
    // Bookmarks are numbered from 0, so the second one, "/b", lands in "Bookmark 1".
    QCOMPARE(f.stored(QStringLiteral("Home Site"), QStringLiteral("Bookmark 1")),
             QStringLiteral("/b"));
    QCOMPARE(f.stored(QStringLiteral("Home Site"), QStringLiteral("TrustedCertificate")),
             QStringLiteral("ab12"));
    const QString storedPassword =
        f.stored(QStringLiteral("Home Site"), QStringLiteral("Password"));
    QVERIFY(!storedPassword.isEmpty());
    // The raw file must not hold even the start of the plain password.
    QVERIFY(!f.fileText().contains("s3cr"));

    const QList<ServerProfileData> loaded = f.reloaded();
    QCOMPARE(loaded.size(), 1);
    // The whole profile must compare equal after the round trip, accented password included.
    QCOMPARE(loaded.first(), profile);
    QVERIFY(f.prompts.notices.isEmpty());
}

void TestServerProfiles::loadingAppliesDefaults_data() {
    QTest::addColumn<Values>("values");
    QTest::addColumn<ServerProfileData>("expected");

    ServerProfileData hostOnly;
    hostOnly.itemName = QStringLiteral("ftp.example.com");
    hostOnly.hostName = QStringLiteral("ftp.example.com");
    // With no ItemName value, the name falls back to the host name and every other field keeps its
    // default.
    QTest::newRow("missing values")
        << Values{{QStringLiteral("HostName"), QStringLiteral("ftp.example.com")}} << hostOnly;

    ServerProfileData emptyName = hostOnly;
    emptyName.itemName.clear();
    // An ItemName that exists but is empty is kept, not replaced by the host name.
    QTest::newRow("empty name stays empty")
        << Values{{QStringLiteral("HostName"), QStringLiteral("ftp.example.com")},
                  {QStringLiteral("ItemName"), QString()}}
        << emptyName;

    ServerProfileData flags;
    flags.anonymous = true;
    flags.secure = true;
    // Only the exact text "1" turns a flag on; "true", "yes" and "01" all leave it off.
    QTest::newRow("flags are on only for 1")
        << Values{{QStringLiteral("Anonymous"), QStringLiteral("1")},
                  {QStringLiteral("PassiveMode"), QStringLiteral("true")},
                  {QStringLiteral("SavePassword"), QStringLiteral("yes")},
                  {QStringLiteral("Secure"), QStringLiteral("1")},
                  {QStringLiteral("UseNoop"), QStringLiteral("01")}}
        << flags;

    ServerProfileData anyCase;
    anyCase.itemName = QStringLiteral("h");
    anyCase.hostName = QStringLiteral("h");
    anyCase.port = 2121;
    anyCase.timeout = 30;
    // HOSTNAME, port and timeOUT are still found, and the name again falls back to the host.
    QTest::newRow("value names in any case")
        << Values{{QStringLiteral("HOSTNAME"), QStringLiteral("h")},
                  {QStringLiteral("port"), QStringLiteral("2121")},
                  {QStringLiteral("timeOUT"), QStringLiteral("30")}}
        << anyCase;

    ServerProfileData gap;
    gap.bookmarks = {QStringLiteral("/first")};
    // Bookmark 1 is empty, so Bookmark 2 is never read and the list ends after "/first".
    QTest::newRow("bookmarks end at the first empty one")
        << Values{{QStringLiteral("Bookmark 0"), QStringLiteral("/first")},
                  {QStringLiteral("Bookmark 1"), QString()},
                  {QStringLiteral("Bookmark 2"), QStringLiteral("/third")}}
        << gap;
}

void TestServerProfiles::loadingAppliesDefaults() {
    QFETCH(Values, values);
    QFETCH(ServerProfileData, expected);
    StoreFixture f;
    // Each row's values go under the one key "Site", so exactly one profile loads.
    f.put(QStringLiteral("Site"), values);
    f.store.loadProfiles();
    QCOMPARE(f.store.profiles().size(), 1);
    QCOMPARE(f.store.profiles().first(), expected);
}

void TestServerProfiles::profilesLoadInKeyOrder() {
    StoreFixture f;
    // With nothing stored, loading is not an error and produces no notice.
    f.store.loadProfiles();
    QVERIFY(f.store.profiles().isEmpty());
    QVERIFY(f.prompts.notices.isEmpty());

    // Written in the order Charlie, Alpha, Bravo, yet they load sorted by key name.
    for (const char* name : {"Charlie", "Alpha", "Bravo"})
        f.put(QLatin1String(name), {{QStringLiteral("ItemName"), QLatin1String(name)}});
    f.store.loadProfiles();
    QStringList names;
    for (const ServerProfileData& profile : f.store.profiles())
        names << profile.itemName;
    QCOMPARE(names, QStringList({"Alpha", "Bravo", "Charlie"}));
}

void TestServerProfiles::unsavedPasswordComesBackEmpty() {
    StoreFixture f;
    ServerProfileData profile = named(QStringLiteral("Site"));
    profile.password = QStringLiteral("hunter2");
    f.store.addProfile(profile);
    QVERIFY(f.store.saveProfiles());

    // With savePassword left as named() sets it, the Password value is written but empty, and the
    // plain text appears nowhere in the file.
    QVERIFY(f.holds(QStringLiteral("Site"), QStringLiteral("Password")));
    QCOMPARE(f.stored(QStringLiteral("Site"), QStringLiteral("Password")), QString());
    QVERIFY(!f.fileText().contains("hunter2"));
    QCOMPARE(f.reloaded().first().password, QString());
}

void TestServerProfiles::unnamedProfileIsStoredByPosition() {
    StoreFixture f;
    f.store.addProfile(named(QStringLiteral("First")));
    // The unnamed profile is second, at index 1, so its key becomes "Untitled 1"; it reloads with
    // an empty name, not with that key.
    f.store.addProfile(named(QString()));
    QVERIFY(f.store.saveProfiles());

    QCOMPARE(f.registry.subKeys(kStore), QStringList({"First", "Untitled 1"}));
    QCOMPARE(f.stored(QStringLiteral("Untitled 1"), QStringLiteral("HostName")),
             QStringLiteral("host.example"));
    const QList<ServerProfileData> loaded = f.reloaded();
    QCOMPARE(loaded.size(), 2);
    QCOMPARE(loaded[1], named(QString()));
}

void TestServerProfiles::namesWithSeparatorsComeBackUnchanged_data() {
    QTest::addColumn<QStringList>("names");
    QTest::newRow("slash") << QStringList{QStringLiteral("Work/Shop"), QStringLiteral("Work")};
    QTest::newRow("backslash") << QStringList{QStringLiteral("Work\\Shop"), QStringLiteral("Work")};
    // "a%2Fb" sits beside "a/b", and "50%" beside both, so escaping key names must not merge two
    // names into one key.
    QTest::newRow("percent beside its escape")
        << QStringList{QStringLiteral("a/b"), QStringLiteral("a%2Fb"), QStringLiteral("50%")};
    // The second name is two backslashes, so both names consist only of separators.
    QTest::newRow("separators only") << QStringList{QStringLiteral("/"), QStringLiteral("\\\\")};
}

void TestServerProfiles::namesWithSeparatorsComeBackUnchanged() {
    QFETCH(QStringList, names);
    StoreFixture f;
    for (const QString& name : names)
        f.store.addProfile(named(name));
    QVERIFY(f.store.saveProfiles());
    // One subkey per name means no name was split into a nested key or merged with another.
    QCOMPARE(f.registry.subKeys(kStore).size(), names.size());
    // Others keep values of their own under a profile's key.
    for (const QString& name : names)
        QCOMPARE(f.registry.value(serverProfileKey(name), QStringLiteral("ItemName")), name);

    QStringList loaded;
    for (const ServerProfileData& profile : f.reloaded())
        loaded << profile.itemName;
    // Both sides are sorted because key order, not insertion order, decides the load order.
    loaded.sort();
    names.sort();
    QCOMPARE(loaded, names);

    // Erasing one takes its own key and nothing under or beside it.
    f.store.eraseProfileKey(int(f.store.profiles().size()) - 1);
    QCOMPARE(f.registry.subKeys(kStore).size(), names.size() - 1);
}

void TestServerProfiles::bookmarksAfterAGapStayAlone() {
    StoreFixture f;
    f.put(QStringLiteral("Site"), {{QStringLiteral("ItemName"), QStringLiteral("Site")},
                                   {QStringLiteral("Bookmark 0"), QStringLiteral("/zero")},
                                   {QStringLiteral("Bookmark 1"), QString()},
                                   {QStringLiteral("Bookmark 2"), QStringLiteral("/two")}});
    f.store.loadProfiles();
    QCOMPARE(f.store.profiles().first().bookmarks, QStringList{QStringLiteral("/zero")});
    // Saving the one-bookmark profile leaves "Bookmark 2" untouched in the registry; the store
    // does not clear values it never loaded.
    QVERIFY(f.store.saveProfiles());
    QCOMPARE(f.stored(QStringLiteral("Site"), QStringLiteral("Bookmark 0")),
             QStringLiteral("/zero"));
    QCOMPARE(f.stored(QStringLiteral("Site"), QStringLiteral("Bookmark 2")),
             QStringLiteral("/two"));
}

void TestServerProfiles::savingTwiceWritesTheSame() {
    StoreFixture f;
    f.store.addProfile(fullProfile());
    f.store.addProfile(named(QString()));
    // Includes an unnamed profile and a saved password, so both the positional key name and the
    // scrambled value must come out the same the second time.
    QVERIFY(f.store.saveProfiles());
    const QByteArray first = f.fileText();
    QVERIFY(f.store.saveProfiles());
    QCOMPARE(f.fileText(), first);
}

void TestServerProfiles::badNumberStopsTheLoad_data() {
    QTest::addColumn<QString>("valueName");
    QTest::newRow("port") << QStringLiteral("Port");
    QTest::newRow("timeout") << QStringLiteral("Timeout");
    QTest::newRow("protocol") << QStringLiteral("Protocol");
}

void TestServerProfiles::badNumberStopsTheLoad() {
    QFETCH(QString, valueName);
    StoreFixture f;
    // A, B and C load in key order. B's number is bad, so A is kept and C is never reached.
    f.put(QStringLiteral("A"), {{QStringLiteral("ItemName"), QStringLiteral("A")}});
    f.put(QStringLiteral("B"),
          {{QStringLiteral("ItemName"), QStringLiteral("B")}, {valueName, QStringLiteral("abc")}});
    f.put(QStringLiteral("C"), {{QStringLiteral("ItemName"), QStringLiteral("C")}});
    f.store.loadProfiles();

    QCOMPARE(f.store.profiles().size(), 1);
    QCOMPARE(f.store.profiles().first().itemName, QStringLiteral("A"));
    // Exactly one notice, naming both the value and the text that wasn't a number.
    QCOMPARE(f.prompts.notices.size(), 1);
    QVERIFY(f.prompts.notices.first().contains(valueName));
    QVERIFY(f.prompts.notices.first().contains(QStringLiteral("abc")));
}

void TestServerProfiles::unwritableRegistryReportsErrorOne() {
    QTemporaryDir dir;
    // A plain file takes the place of the settings folder, so the registry file below it cannot be
    // created.
    QFile blocker(dir.filePath(QStringLiteral("settings")));
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    Registry registry(blocker.fileName() + QStringLiteral("/registry.ini"));
    ScriptedPrompts prompts;
    ServerProfileStore store(registry, prompts);
    // Loading from a registry that cannot exist yet is quiet and produces no notice.
    store.loadProfiles();
    QVERIFY(prompts.notices.isEmpty());

    store.addProfile(fullProfile());
    QVERIFY(!store.saveProfiles());
    QCOMPARE(prompts.notices,
             QStringList{QStringLiteral("Error 1: Could not save the server profiles.")});
    // A failed save leaves the profiles in memory as they were.
    QCOMPARE(store.profiles(), QList<ServerProfileData>{fullProfile()});
}

// The settings file holds the scrambled passwords: nobody else may read it, not even between
// its creation and the first write.
void TestServerProfiles::storedPasswordsAreTheUsersAlone() {
    QTemporaryDir dir;
    const QString folder = dir.filePath(QStringLiteral("config/zentorix"));
    const QString path = folder + QStringLiteral("/formelion.ini");
    const auto ownerOnly = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
    const auto othersMask = QFileDevice::ReadGroup | QFileDevice::WriteGroup |
                            QFileDevice::ExeGroup | QFileDevice::ReadOther |
                            QFileDevice::WriteOther | QFileDevice::ExeOther;
    Registry registry(path);
    // Checked right after the Registry is constructed, before any value is set. The new folder has
    // no group or other bits, and the file already exists with read and write for the owner only.
    QCOMPARE(QFileInfo(folder).permissions() & othersMask, QFileDevice::Permissions());
    QCOMPARE(QFileInfo(path).permissions() & (ownerOnly | othersMask), ownerOnly);

    ScriptedPrompts prompts;
    ServerProfileStore store(registry, prompts);
    ServerProfileData site;
    site.itemName = QStringLiteral("Site");
    site.password = QStringLiteral("secret");
    site.savePassword = true;
    store.addProfile(site);
    QVERIFY(store.saveProfiles());
    // Saving must not widen the mode again.
    QCOMPARE(QFileInfo(path).permissions() & (ownerOnly | othersMask), ownerOnly);
}

void TestServerProfiles::erasingTakesOnlyThatProfilesKey() {
    StoreFixture f;
    f.store.addProfile(named(QStringLiteral("Keep")));
    f.store.addProfile(named(QString()));
    f.store.addProfile(named(QStringLiteral("Go")));
    QVERIFY(f.store.saveProfiles());
    // Gives Go a nested key of its own before it is erased.
    f.put(QStringLiteral("Go\\Inner"), {{QStringLiteral("Value"), QStringLiteral("x")}});

    // Index 2 is Go. Index 1 is the unnamed profile, whose key is found by its position name
    // "Untitled 1".
    f.store.eraseProfileKey(2);
    QCOMPARE(f.registry.subKeys(kStore), QStringList({"Keep", "Untitled 1"}));
    f.store.eraseProfileKey(1);
    QCOMPARE(f.registry.subKeys(kStore), QStringList{QStringLiteral("Keep")});
    QCOMPARE(f.stored(QStringLiteral("Keep"), QStringLiteral("HostName")),
             QStringLiteral("host.example"));
    // At once, without a save.
    QCOMPARE(f.reloaded().size(), 1);
}

void TestServerProfiles::nameComparisonIsExact() {
    StoreFixture f;
    // Lookup is by exact text, so a change of case or a trailing blank makes a different name.
    f.store.addProfile(named(QStringLiteral("My Site")));
    QVERIFY(f.store.nameExists(QStringLiteral("My Site")));
    QVERIFY(!f.store.nameExists(QStringLiteral("my site")));
    QVERIFY(!f.store.nameExists(QStringLiteral("My Site ")));
    // Removing a profile from memory ends the match at once.
    f.store.removeProfile(0);
    QVERIFY(!f.store.nameExists(QStringLiteral("My Site")));
}

// Runs the test class under a QCoreApplication, with no GUI.
QTEST_GUILESS_MAIN(TestServerProfiles)
#include "tst_server_profiles.moc"
