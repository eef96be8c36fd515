/*
 * Tests the start-up code that finds and prepares the application's folders, each test inside its
 * own temporary folder. Most tests build a fake application folder, call
 * prepareApplicationFolders, and then check the created working folders, what is left in Temp and
 * the copied preview page; a folder blocked by a plain file must raise StartupError. Other tests
 * check how locateAppFolders tells a build from an installation by what lies beside the
 * executable, and how AppFolders::dataPath prefers the user's copy over the installation's.
 * Because the locating tests change HOME and XDG_DATA_HOME, cleanup restores the values captured
 * when the test object was made.
 */
#include "platform/app_location.h"
#include "platform/working_folders.h"
#include "test_support.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>
#include <memory>
#include <unistd.h>

// Qt Test runs each private slot as a test function, calling init before and cleanup after every
// one, and runs a slot once per row of its _data slot.
class StartupTest : public QObject {
    Q_OBJECT

private slots:
    void init();
    void firstRunCreatesWorkingFolders_data();
    void firstRunCreatesWorkingFolders();
    void laterRunEmptiesTempAndRefreshesPreviewPage();
    void missingPreviewPageIsNoError();
    void blockedFolderStopsStartup_data();
    void blockedFolderStopsStartup();
    void locatesTheApplicationFolder_data();
    void locatesTheApplicationFolder();
    void installedStartUpPreparesTheUsersFolder();
    void dataIsTheUsersOwnBeforeTheInstallations_data();
    void dataIsTheUsersOwnBeforeTheInstallations();
    void cleanup();

private:
    // A fresh temporary folder for each test function; replacing it in init destroys the previous
    // QTemporaryDir, which removes its folder.
    std::unique_ptr<QTemporaryDir> app_;
    // Captured once, when the object is built and before any test changes the environment; qgetenv
    // gives a null array for an unset variable, which cleanup relies on.
    const QByteArray savedHome_ = qgetenv("HOME");
    const QByteArray savedDataHome_ = qgetenv("XDG_DATA_HOME");
};

namespace {

// The order matches the AppFolders members listed in firstRunCreatesWorkingFolders, whose loop
// pairs them by index.
const QStringList kWorkingFolders{QStringLiteral("Temp"), QStringLiteral("php"),
                                  QStringLiteral("Templates"), QStringLiteral("Backgrounds"),
                                  QStringLiteral("Buttons")};

// True only when the file opens and every byte is written; an existing file is overwritten.
bool writeFile(const QString& path, const QByteArray& content) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(content) == content.size();
}

// A read failure gives a marker text instead of an empty array, so a comparison with an expected
// empty content cannot pass by accident.
QByteArray readFile(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
}

// Makes the parent folders of relativePath below root first, so "php/vornform.php" makes "php"; a
// file directly under root gives the parent ".", which makes only root itself.
bool writeFileIn(const QString& root, const QString& relativePath, const QByteArray& content) {
    return QDir(root).mkpath(QFileInfo(relativePath).path()) &&
           writeFile(QDir(root).filePath(relativePath), content);
}

} // namespace

void StartupTest::init() {
    app_ = std::make_unique<QTemporaryDir>();
    QVERIFY(app_->isValid());
}

void StartupTest::firstRunCreatesWorkingFolders_data() {
    QTest::addColumn<bool>("trailingSlash");
    QTest::newRow("folder without slash") << false;
    QTest::newRow("folder with slash") << true;
}

// Both rows must give the same appFolder ending in one slash, so the caller may pass the folder
// with or without it.
void StartupTest::firstRunCreatesWorkingFolders() {
    QFETCH(bool, trailingSlash);
    const QString root = app_->path() + u'/';
    // The preview page sits in the application folder and must end up copied into Temp.
    QVERIFY(writeFile(root + QStringLiteral("local.html"), "<p>preview</p>"));

    const AppFolders folders = prepareApplicationFolders(trailingSlash ? root : app_->path());

    QCOMPARE(folders.appFolder, root);
    const QStringList paths{folders.tempFolder, folders.phpFolder, folders.templatesFolder,
                            folders.backgroundsFolder, folders.buttonsFolder};
    // Each working folder path is the application folder plus its name plus "/", e.g. root +
    // "Temp/", and must exist on disk.
    for (qsizetype i = 0; i < kWorkingFolders.size(); ++i) {
        QCOMPARE(paths[i], root + kWorkingFolders[i] + u'/');
        QVERIFY2(QFileInfo(paths[i]).isDir(), qPrintable(paths[i]));
    }
    QCOMPARE(readFile(folders.tempFolder + QStringLiteral("local.html")),
             QByteArray("<p>preview</p>"));
}

// Leftovers of the previous run go, folders inside Temp and everything outside Temp stay, and
// the preview page is the application's current one, not the copy the last run left behind.
void StartupTest::laterRunEmptiesTempAndRefreshesPreviewPage() {
    QDir root(app_->path());
    for (const QString& name : kWorkingFolders)
        QVERIFY(root.mkdir(name));
    // A folder inside Temp with a file in it shows that only loose files directly in Temp are
    // removed.
    QVERIFY(root.mkpath(QStringLiteral("Temp/sub")));
    // The leftovers cover a file with an extension, one without, and a hidden dot file.
    const QStringList leftovers{QStringLiteral("Temp/preview.swf"), QStringLiteral("Temp/noext"),
                                QStringLiteral("Temp/.hidden")};
    const QStringList kept{QStringLiteral("Temp/sub/keep.txt"), QStringLiteral("php/vornform.php"),
                           QStringLiteral("Templates/contact.xml")};
    for (const QString& name : leftovers + kept)
        QVERIFY(writeFile(root.filePath(name), "old"));
    // A stale copy of the preview page in Temp differs from the application's own page, so the
    // check can tell which one was copied.
    QVERIFY(writeFile(root.filePath(QStringLiteral("Temp/local.html")), "old page"));
    QVERIFY(writeFile(root.filePath(QStringLiteral("local.html")), "new page"));

    const AppFolders folders = prepareApplicationFolders(app_->path());

    for (const QString& name : leftovers)
        QVERIFY2(!QFile::exists(root.filePath(name)), qPrintable(name));
    for (const QString& name : kept)
        QCOMPARE(readFile(root.filePath(name)), QByteArray("old"));
    QCOMPARE(readFile(folders.tempFolder + QStringLiteral("local.html")), QByteArray("new page"));

    // And again on the next start, after the installation's page changed.
    QVERIFY(writeFile(root.filePath(QStringLiteral("local.html")), "newer page"));
    // The result is dropped; the Temp path from the first call still names the same folder.
    prepareApplicationFolders(app_->path());
    QCOMPARE(readFile(folders.tempFolder + QStringLiteral("local.html")), QByteArray("newer page"));
}

// Without a page to copy, Temp ends up without one: also the stale copy of the last run is gone.
void StartupTest::missingPreviewPageIsNoError() {
    QDir root(app_->path());
    QVERIFY(root.mkdir(QStringLiteral("Temp")));
    QVERIFY(writeFile(root.filePath(QStringLiteral("Temp/local.html")), "stale"));

    const AppFolders folders = prepareApplicationFolders(app_->path());

    // The stale copy must be gone although nothing replaced it.
    QVERIFY(!QFile::exists(folders.tempFolder + QStringLiteral("local.html")));
    for (const QString& name : kWorkingFolders)
        QVERIFY2(QFileInfo(root.filePath(name)).isDir(), qPrintable(name));
}

// One row per working folder, named after it.
void StartupTest::blockedFolderStopsStartup_data() {
    QTest::addColumn<QString>("blocked");
    for (const QString& name : kWorkingFolders)
        QTest::newRow(qPrintable(name)) << name;
}

// A plain file where a working folder belongs: the folder cannot be made, even by root.
void StartupTest::blockedFolderStopsStartup() {
    QFETCH(QString, blocked);
    // The plain file takes the folder's name, so making the folder there fails regardless of
    // permissions.
    QVERIFY(writeFile(QDir(app_->path()).filePath(blocked), "in the way"));

    try {
        prepareApplicationFolders(app_->path());
        // Reached only when no StartupError was thrown.
        QFAIL("start-up went on without its folder");
    } catch (const StartupError& error) {
        // The error text must name the blocked folder; what() also serves as the failure message.
        QVERIFY2(QString::fromStdString(error.what()).contains(blocked), error.what());
    }
}

// A null saved value means the variable was unset at the start, so it is removed instead of being
// set to an empty value.
void StartupTest::cleanup() {
    const auto restore = [](const char* name, const QByteArray& value) {
        if (value.isNull())
            qunsetenv(name);
        else
            qputenv(name, value);
    };
    restore("HOME", savedHome_);
    restore("XDG_DATA_HOME", savedDataHome_);
}

// A build is recognised when the data lies beside the executable in a folder the user can write;
// otherwise the program counts as installed, and its working folder goes under XDG_DATA_HOME, or
// HOME/.local/share when that is unset, while the installation's data is found at
// prefix/share/formelion.
void StartupTest::locatesTheApplicationFolder_data() {
    QTest::addColumn<bool>("dataBeside");
    QTest::addColumn<bool>("writable");
    QTest::addColumn<bool>("dataHomeSet");
    QTest::addColumn<QString>("appFolder"); // relative to the test's root
    QTest::addColumn<bool>("installed");

    QTest::newRow("a build: the data beside the executable")
        << true << true << true << "prefix/bin/" << false;
    QTest::newRow("installed: no data beside the executable")
        << false << true << true << "data-home/formelion/" << true;
    QTest::newRow("installed, without XDG_DATA_HOME")
        << false << true << false << "home/.local/share/formelion/" << true;
    QTest::newRow("data beside an executable the user cannot write")
        << true << false << true << "data-home/formelion/" << true;
}

// The installation is reached from the executable's own folder, so any prefix works.
void StartupTest::locatesTheApplicationFolder() {
    QFETCH(bool, dataBeside);
    QFETCH(bool, writable);
    QFETCH(bool, dataHomeSet);
    QFETCH(QString, appFolder);
    QFETCH(bool, installed);
    // Root ignores permission bits, so the row with an unwritable folder cannot be set up.
    if (!writable && geteuid() == 0)
        QSKIP("root writes into every folder");
    const QString root = app_->path() + u'/';
    const QString bin = root + QStringLiteral("prefix/bin");
    // The installation's data, reached from bin by going one level up and then into
    // share/formelion.
    QVERIFY(writeFileIn(root, QStringLiteral("prefix/share/formelion/php/vornform.php"), "<?php"));
    QVERIFY(QDir().mkpath(bin));
    // The marker file beside the executable makes the folder look like a build.
    if (dataBeside)
        QVERIFY(writeFileIn(bin, QStringLiteral("php/vornform.php"), "<?php"));
    // Read and execute for the owner only, so the user cannot write into bin.
    if (!writable)
        QVERIFY(QFile::setPermissions(bin, QFile::ReadOwner | QFile::ExeOwner));
    qputenv("HOME", QFile::encodeName(root + QStringLiteral("home")));
    if (dataHomeSet)
        qputenv("XDG_DATA_HOME", QFile::encodeName(root + QStringLiteral("data-home")));
    else
        qunsetenv("XDG_DATA_HOME");

    const AppFolders folders = locateAppFolders(bin);
    // Write permission is restored before any check, so a failing comparison still leaves a folder
    // that QTemporaryDir can delete.
    QFile::setPermissions(bin, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);

    QCOMPARE(folders.appFolder, root + appFolder);
    QCOMPARE(folders.tempFolder, root + appFolder + QStringLiteral("Temp/"));
    QCOMPARE(folders.installedDataFolder,
             installed ? root + QStringLiteral("prefix/share/formelion/") : QString());
    // Locating only computes paths; for an installed program the user's folder is not created yet.
    QVERIFY(!QFileInfo::exists(folders.appFolder) || !installed);
}

// The first start of an installed program makes the user's folder; the installation stays as it
// was and gives the preview page.
void StartupTest::installedStartUpPreparesTheUsersFolder() {
    const QString installation = app_->path() + QStringLiteral("/share/formelion");
    QVERIFY(writeFileIn(installation, QStringLiteral("local.html"), "<p>installed</p>"));
    QVERIFY(writeFileIn(installation, QStringLiteral("php/vornform.php"), "<?php"));
    QVERIFY(writeFileIn(installation, QStringLiteral("Templates/contact.xml"), "<form/>"));
    // A snapshot of every entry below the installation, compared afterwards to show that preparing
    // writes nothing there.
    const auto installed = treeBelow(installation);
    const QString user = app_->path() + QStringLiteral("/home/.local/share/formelion/");

    const AppFolders folders = prepareApplicationFolders(user, installation);

    QCOMPARE(folders.appFolder, user);
    QCOMPARE(folders.installedDataFolder, installation + u'/');
    // Keys are paths relative to the user's folder, with folders ending in "/" and holding empty
    // contents; only the preview page is copied, and the installation's php and Templates files
    // stay where they are.
    const QMap<QString, QByteArray> prepared{
        {"Backgrounds/", {}}, {"Buttons/", {}},
        {"Temp/", {}},        {"Temp/local.html", "<p>installed</p>"},
        {"Templates/", {}},   {"php/", {}}};
    QCOMPARE(treeBelow(user), prepared);
    QCOMPARE(treeBelow(installation), installed);
}

// Each row says which folder dataPath must answer with, given which of the two holds the entry.
void StartupTest::dataIsTheUsersOwnBeforeTheInstallations_data() {
    QTest::addColumn<bool>("installed");
    QTest::addColumn<QString>("relativePath"); // a folder's ends with "/" and holds one file
    QTest::addColumn<bool>("userHasIt");
    QTest::addColumn<bool>("installationHasIt");
    QTest::addColumn<bool>("readFromUser");

    const QString handler = QStringLiteral("php/vornform.php");
    const QString email = QStringLiteral("email.txt");
    QTest::newRow("a build reads its own folder, even for a missing file")
        << false << email << false << true << true;
    QTest::newRow("only the installation has the file")
        << true << handler << false << true << false;
    QTest::newRow("the user's own copy comes first") << true << handler << true << true << true;
    QTest::newRow("a folder only the installation has")
        << true << QStringLiteral("ruffle/") << false << true << false;
    QTest::newRow("a missing file is the installation's")
        << true << email << false << false << false;
}

void StartupTest::dataIsTheUsersOwnBeforeTheInstallations() {
    QFETCH(bool, installed);
    QFETCH(QString, relativePath);
    QFETCH(bool, userHasIt);
    QFETCH(bool, installationHasIt);
    QFETCH(bool, readFromUser);
    const QString user = app_->path() + QStringLiteral("/user/");
    const QString installation = app_->path() + QStringLiteral("/installation/");
    // For a folder row, a file inside it is written so that the folder exists.
    const QString file =
        relativePath.endsWith(u'/') ? relativePath + QStringLiteral("ruffle.js") : relativePath;
    if (userHasIt)
        QVERIFY(writeFileIn(user, file, "user's"));
    if (installationHasIt)
        QVERIFY(writeFileIn(installation, file, "installation's"));

    // An empty installation folder stands for a build, where everything is read from the user's
    // folder.
    const AppFolders folders = AppFolders::under(user, installed ? installation : QString());

    // For example, in "only the installation has the file" the user lacks php/vornform.php, so the
    // expected path is the installation folder + "php/vornform.php".
    QCOMPARE(folders.dataPath(relativePath), (readFromUser ? user : installation) + relativePath);
}

// The startup tests need no widgets, so no GUI application object is made.
QTEST_GUILESS_MAIN(StartupTest)
#include "tst_startup.moc"
