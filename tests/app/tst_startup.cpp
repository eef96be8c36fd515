/*
 * Checks that prepareApplicationFolders turns an application folder into its working layout. The
 * five folders in kWorkingFolders are created beside the application, and each returned AppFolders
 * path ends in a slash. Temp loses its loose files while its subfolders and the other folders keep
 * their content, and the application's local.html is copied into Temp on every call. init gives
 * each test, and each data row, a fresh QTemporaryDir as its application folder. When a working
 * folder cannot be made, the call throws StartupError naming that folder.
 */
#include "app/startup.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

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

private:
    // Owned so init can replace it; destroying the previous QTemporaryDir removes its folder with
    // everything the last test wrote.
    std::unique_ptr<QTemporaryDir> app_;
};

namespace {

// Same order as the AppFolders members listed in firstRunCreatesWorkingFolders, which pairs the
// two by index.
const QStringList kWorkingFolders{QStringLiteral("Temp"), QStringLiteral("php"),
                                  QStringLiteral("Templates"), QStringLiteral("Backgrounds"),
                                  QStringLiteral("Buttons")};

bool writeFile(const QString& path, const QByteArray& content) {
    QFile file(path);
    // True only when the file opened and every byte was written, so a short write fails the
    // QVERIFY around it.
    return file.open(QIODevice::WriteOnly) && file.write(content) == content.size();
}

QByteArray readFile(const QString& path) {
    QFile file(path);
    // Gives a marker when the file cannot be opened, so QCOMPARE reports that case with a readable
    // value.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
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

void StartupTest::firstRunCreatesWorkingFolders() {
    QFETCH(bool, trailingSlash);
    // root always carries the slash; the data row decides whether the call receives it, and both
    // forms must give the same appFolder.
    const QString root = app_->path() + u'/';
    QVERIFY(writeFile(root + QStringLiteral("local.html"), "<p>preview</p>"));

    const AppFolders folders = prepareApplicationFolders(trailingSlash ? root : app_->path());

    QCOMPARE(folders.appFolder, root);
    const QStringList paths{folders.tempFolder, folders.phpFolder, folders.templatesFolder,
                            folders.backgroundsFolder, folders.buttonsFolder};
    // Each returned path must be root plus the folder name plus a slash, such as root + "Temp/",
    // and must exist as a directory.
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
    // A subfolder with a file inside shows that emptying Temp removes only the files lying
    // directly in it.
    QVERIFY(root.mkpath(QStringLiteral("Temp/sub")));
    // Files with an extension, without one and starting with a dot must all go.
    const QStringList leftovers{QStringLiteral("Temp/preview.swf"), QStringLiteral("Temp/noext"),
                                QStringLiteral("Temp/.hidden")};
    const QStringList kept{QStringLiteral("Temp/sub/keep.txt"), QStringLiteral("php/vornform.php"),
                           QStringLiteral("Templates/contact.xml")};
    for (const QString& name : leftovers + kept)
        QVERIFY(writeFile(root.filePath(name), "old"));
    // Temp already holds a stale page that the application's copy must overwrite.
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
    // tempFolder of the first result is reused below, since the same application folder gives the
    // same Temp path.
    prepareApplicationFolders(app_->path());
    QCOMPARE(readFile(folders.tempFolder + QStringLiteral("local.html")), QByteArray("newer page"));
}

// Without a page to copy, Temp ends up without one: also the stale copy of the last run is gone.
void StartupTest::missingPreviewPageIsNoError() {
    QDir root(app_->path());
    // Only Temp exists beforehand; every other working folder must still be created.
    QVERIFY(root.mkdir(QStringLiteral("Temp")));
    QVERIFY(writeFile(root.filePath(QStringLiteral("Temp/local.html")), "stale"));

    const AppFolders folders = prepareApplicationFolders(app_->path());

    QVERIFY(!QFile::exists(folders.tempFolder + QStringLiteral("local.html")));
    for (const QString& name : kWorkingFolders)
        QVERIFY2(QFileInfo(root.filePath(name)).isDir(), qPrintable(name));
}

void StartupTest::blockedFolderStopsStartup_data() {
    QTest::addColumn<QString>("blocked");
    // One row per working folder, tagged by its name, so each folder is checked for being blocked.
    for (const QString& name : kWorkingFolders)
        QTest::newRow(qPrintable(name)) << name;
}

// A plain file where a working folder belongs: the folder cannot be made, even by root.
void StartupTest::blockedFolderStopsStartup() {
    QFETCH(QString, blocked);
    QVERIFY(writeFile(QDir(app_->path()).filePath(blocked), "in the way"));

    try {
        prepareApplicationFolders(app_->path());
        // Reached only if the call returns normally; any exception other than StartupError escapes
        // the handler below and also fails the row.
        QFAIL("start-up went on without its folder");
    } catch (const StartupError& error) {
        // The message must name the blocked folder; otherwise it is printed as the failure text.
        QVERIFY2(QString::fromStdString(error.what()).contains(blocked), error.what());
    }
}

// Runs the tests with a QCoreApplication, as no widgets are involved.
QTEST_GUILESS_MAIN(StartupTest)
#include "tst_startup.moc"
