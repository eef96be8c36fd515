/*
 * Tests the upload window against its own log, byte-size text, progress display, scripted prompts
 * and real local FTP, FTPS and SFTP servers. Before each test, init makes a fresh temporary
 * folder, settings file, client and server, and cleanup releases them again in a set order. A test
 * builds a form with makeForm, starts a server with startServer and only then calls profile, which
 * reads the running server's login. It connects with connectWindow, presses the upload button
 * through upload, and checks the labels, the log, the prompts, the server's files and the
 * pyftpdlib journal. Every wait is bounded by kWaitMs, so a hung server fails a test instead of
 * stopping the run.
 */
#include "document/current_form.h"
#include "document/flash_form.h"
#include "elements/bk_image.h"
#include "elements/button.h"
#include "ftp/byte_size.h"
#include "ftp/upload_window.h"
#include "ftp/upload_window_folders.h"
#include "ftp/upload_window_log.h"
#include "platform/ftp_client.h"
#include "platform/registry.h"
#include "test_servers.h"
#include "test_support.h"
#include "upload/server_profiles.h"
#include "upload/server_trust.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLocale>
#include <QProgressBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>
#include <memory>
#include <sys/stat.h>

namespace {

// Must match the window's notice character for character, because tests compare whole notice
// lists.
const QString kSiteNotFound =
    QStringLiteral("Site not found. Make sure you are connected to the internet and your hostname "
                   "is spelled correctly.");
// The "\n\r" order is kept exactly as the window writes it, since the comparison is exact.
const QString kLoginError =
    QStringLiteral("Login Error: The Username and/or Password supplied are incorrect.\n\r"
                   "Please check your server settings and try again.");

// Every wait for a server is bounded by this.
constexpr int kWaitMs = 20000;
// A connection's time-out that no run of a test outlasts, in seconds.
constexpr int kEndlessSeconds = 24 * 60 * 60;

// The files a saved form has in its output folder, as publishing names them.
const QStringList kFormFiles{QStringLiteral("myform.swf"), QStringLiteral("myform.xml"),
                             QStringLiteral("myform.php"), QStringLiteral("myform.html"),
                             QStringLiteral("back.jpg"),   QStringLiteral("logo.png"),
                             QStringLiteral("go.png"),     QStringLiteral("vornform.js")};

// Reads the permission bits with POSIX stat and masks them to the low nine bits, so a file with
// mode 0666 compares equal to 0666; returns -1 when stat fails.
int modeOf(const QString& path) {
    struct stat info {};
    return ::stat(QFile::encodeName(path).constData(), &info) == 0 ? int(info.st_mode & 0777) : -1;
}

// The hex digits of a fingerprint, upper case, whatever separates them.
QString hexDigits(QString fingerprint) {
    // For example, "ab:cd ef" becomes "ABCDEF", so a fingerprint shown with colons or spaces still
    // matches a stored one.
    return fingerprint.remove(QRegularExpression(QStringLiteral("[^0-9A-Fa-f]"))).toUpper();
}

// One paragraph of the log and the foreground colour it was written in.
struct LogLine {
    QString text;
    QColor color;
};

// Walks every block of the log's document in order; a block's colour comes from its first
// fragment.
QList<LogLine> logLines(const UploadLog& log) {
    QList<LogLine> lines;
    for (QTextBlock block = log.document()->begin(); block.isValid(); block = block.next()) {
        // An empty block has no fragment, so its colour is read from the block's own character
        // format; the expected black empty line in the colour test relies on this.
        const QColor color = block.begin().atEnd()
                                 ? block.charFormat().foreground().color()
                                 : block.begin().fragment().charFormat().foreground().color();
        lines.append({block.text(), color});
    }
    return lines;
}

// Returns the first child push button whose caption matches exactly, or nullptr; callers
// dereference the result directly, so a renamed caption crashes the test rather than failing it.
QPushButton* button(const QWidget& window, const QString& caption) {
    for (QPushButton* candidate : window.findChildren<QPushButton*>())
        if (candidate->text() == caption)
            return candidate;
    return nullptr;
}

// The journal is written only by pyftpdlib servers, which startServer gives the --journal
// argument; comparing it shows which STOR and CHMOD operations the server actually performed.
QString journalOf(const QString& path) {
    return QString::fromUtf8(fileBytes(path));
}

} // namespace

using ServerKind = TestServer::Kind;

// Qt Test fixture: the private slots run as test functions, rows come from the matching _data
// slots, and the members hold the per-test client, server, form and settings that the window is
// built on.
class UploadWindowTest : public QObject {
    Q_OBJECT

private slots:
    // Runs once before every test, so HOME and the certificate are shared by all of them.
    void initTestCase();
    // Runs before each test function and each data row, giving every run empty folders and a fresh
    // settings file.
    void init();
    void cleanup();

    void byteSizes_data();
    void byteSizes();
    void logColoursAndPasswordMask();
    void logKeepsLineStartsInView();

    void uploadBeforeConnectingDoesNothing();
    void progressLineAndBar_data();
    void progressLineAndBar();
    void loginRefusedAtAnyTime();
    void hostNotFound();

    void connectsAndMovesBetweenFolders();
    void wrongPasswordLeavesTheWindowUnconnected_data();
    void wrongPasswordLeavesTheWindowUnconnected();
    void wrongFolderStopsBeforeAnythingIsSent();
    void uploadsEveryFileOverEachProtocol_data();
    void uploadsEveryFileOverEachProtocol();
    void resultsFileGoesFirstAndTheServersCopyStays_data();
    void resultsFileGoesFirstAndTheServersCopyStays();
    void failedFileAsksWhetherToGoOn_data();
    void failedFileAsksWhetherToGoOn();
    void lostServerIsReportedFileByFile_data();
    void lostServerIsReportedFileByFile();
    void quittingDuringAnUploadEndsAtOnce();
    void untrustedCertificateIsTrustedOnlyWhenTheUserSaysSo();
    void sftpHostKeyIsTrustedOnceAndAChangedOneRefused();

private:
    // An empty resultsFile means the form saves no results and no results file is written.
    void makeForm(const QString& resultsFile = {});
    std::unique_ptr<TwFTP> makeWindow();
    // Returns the server's port, or 0 when it did not start; callers check for a port greater than
    // 0.
    int startServer(ServerKind kind, int protocol = FtpConnection::Ftp,
                    const QStringList& arguments = {}, const QString& work = {});
    // Reads the login and password from server_, so the server should be started before the
    // profile is made.
    ServerProfileData profile(int port, ServerKind kind = ServerKind::Pyftpdlib,
                              int protocol = FtpConnection::Ftp);
    // Connects the window with the profile; true when it is ready to upload.
    bool connectWindow(TwFTP& window, const ServerProfileData& site);
    // Presses "Upload Files Here" and waits for the end of the upload.
    UploadReport upload(TwFTP& window);
    // True once everything the client was asked before has been answered.
    bool clientCaughtUp();

    // The folder the test servers serve; the trailing slash lets file names be appended directly.
    QString serverRoot() const { return dir_->filePath(QStringLiteral("root")) + u'/'; }
    QString outFolder() const { return dir_->filePath(QStringLiteral("out")) + u'/'; }
    QString journal() const { return dir_->filePath(QStringLiteral("journal.txt")); }

    // Lives for the whole test case, because HOME points at it and the certificate is made inside
    // it.
    QTemporaryDir home_;
    TestCertificate certificate_;
    // Recreated in init, so files, journals and settings never carry over from one test to the
    // next.
    std::unique_ptr<QTemporaryDir> dir_;
    std::unique_ptr<RecordingHost> host_;
    std::unique_ptr<ZXFlashForm> form_;
    std::unique_ptr<Registry> registry_;
    std::unique_ptr<FtpClient> client_;
    std::unique_ptr<TestServer> server_;
    // Records every question in asked and every message in notices, and answers questions from
    // answers; init resets it for each test.
    ScriptedPrompts prompts_;
};

void UploadWindowTest::initTestCase() {
    // C locale, so byte sizes use '.' for decimals and ',' between thousands unless a row sets
    // another locale.
    QLocale::setDefault(QLocale::c());
    // known_hosts is read from the home folder: ours, not the user's.
    QVERIFY(home_.isValid());
    // Set before any client or server runs, so SSH host keys are looked up under the temporary
    // home.
    qputenv("HOME", QFile::encodeName(home_.path()));
    certificate_ = makeTestCertificate(home_.path());
    // An empty fingerprint means the certificate could not be made, and the TLS and trust tests
    // would compare against nothing.
    QVERIFY(!certificate_.fingerprint.isEmpty());
}

void UploadWindowTest::init() {
    dir_ = std::make_unique<QTemporaryDir>();
    QVERIFY(dir_->isValid());
    // Makes root/site, the folder that profile names as the host folder, so uploads have somewhere
    // to land.
    QVERIFY(QDir().mkpath(serverRoot() + QStringLiteral("site")));
    host_ = std::make_unique<RecordingHost>();
    // Settings live in the temporary folder, so any certificate or host key trusted by one test is
    // gone in the next.
    registry_ = std::make_unique<Registry>(dir_->filePath(QStringLiteral("settings.ini")));
    client_ = std::make_unique<FtpClient>();
    server_ = std::make_unique<TestServer>();
    prompts_ = ScriptedPrompts();
}

void UploadWindowTest::cleanup() {
    // Cleared first because it points into form_, which is released a few lines below.
    currentForm = nullptr;
    // The client goes before the server it talks to, and the form only after both.
    client_.reset();
    server_.reset();
    form_.reset();
    // Restores the C locale after byteSizes rows that change it.
    QLocale::setDefault(QLocale::c());
}

// A saved form with a background picture, an image whose own file has capitals in its name and
// a button picture, each file in the output folder with contents of its own.
void UploadWindowTest::makeForm(const QString& resultsFile) {
    form_ = std::make_unique<ZXFlashForm>(*host_);
    form_->folder = outFolder();
    form_->fileName = QStringLiteral("myform.xml");
    form_->deriveOutputNames();
    form_->settings.saveResults = !resultsFile.isEmpty();
    form_->settings.resultsFileName = resultsFile;
    form_->settings.backgroundImage = QStringLiteral("back.jpg");
    // The picture's own file has capitals and lives in a separate pictures folder, with contents
    // that differ from the output folder's logo.png; upload tests check that the server gets
    // "local logo.png", the output folder's copy.
    ZXFormBkImage& logo = form_->addImage();
    logo.image = QStringLiteral("Logo.PNG");
    logo.imageFolder = dir_->filePath(QStringLiteral("pictures")) + u'/';
    QVERIFY(saveFileBytes(logo.imageFolder + logo.image, "the original"));
    form_->addButton().image = QStringLiteral("go.png");
    // Each output file holds "local " followed by its own name, so every copy on the server can be
    // traced to its source.
    for (const QString& name : kFormFiles)
        QVERIFY(saveFileBytes(outFolder() + name, "local " + name.toUtf8()));
    if (!resultsFile.isEmpty())
        QVERIFY(saveFileBytes(outFolder() + resultsFile, "\r\n"));
    // Set only after the form is complete, so the window never sees a form that is half built.
    currentForm = form_.get();
}

std::unique_ptr<TwFTP> UploadWindowTest::makeWindow() {
    // Each call makes a new window over the same client, prompts and settings, so a second window
    // sees trust stored by the first.
    return std::make_unique<TwFTP>(*client_, prompts_, *registry_);
}

int UploadWindowTest::startServer(ServerKind kind, int protocol, const QStringList& arguments,
                                  const QString& work) {
    TestServer::Setup setup;
    setup.kind = kind;
    setup.protocol = protocol;
    setup.root = serverRoot();
    // The host-key test passes its own work folder for each server and expects a different key
    // from each.
    setup.work = work.isEmpty() ? dir_->filePath(QStringLiteral("server")) : work;
    setup.tls = certificate_;
    setup.arguments = arguments;
    // Only pyftpdlib writes a journal, so journal checks appear only in tests that use that kind
    // of server.
    if (kind == ServerKind::Pyftpdlib)
        setup.arguments << QStringLiteral("--journal") << journal();
    const int port = server_->start(setup);
    // A port of 0 means the server failed to start; its error is printed to help diagnose the
    // failing QVERIFY.
    if (port == 0)
        qWarning("%s", qPrintable(server_->error()));
    return port;
}

ServerProfileData UploadWindowTest::profile(int port, ServerKind kind, int protocol) {
    ServerProfileData profile;
    profile.itemName = QStringLiteral("My Site");
    profile.hostName = QStringLiteral("127.0.0.1");
    // Only vsftpd is reached anonymously; every other kind logs in with the server's own user name
    // and password.
    profile.anonymous = kind == ServerKind::Vsftpd;
    profile.userName = server_->login();
    profile.password = server_->password();
    profile.port = port;
    profile.protocol = protocol;
    profile.passiveMode = true;
    // Ten seconds; lostServerIsReportedFileByFile lowers it to 2 and
    // quittingDuringAnUploadEndsAtOnce raises it to a day.
    profile.timeout = 10;
    // A relative folder, resolved against the login folder; it is the root/site folder made in
    // init.
    profile.hostDirName = QStringLiteral("site");
    return profile;
}

bool UploadWindowTest::connectWindow(TwFTP& window, const ServerProfileData& site) {
    // The spy exists before the call, so a connectionEnded emitted during connectProfile is still
    // caught.
    QSignalSpy ended(&window, &TwFTP::connectionEnded);
    window.connectProfile(site.hostName, site.userName, site.password, site, site.port,
                          site.secure);
    // True only if the signal came within kWaitMs, its first argument is true and the window
    // reports ready; because of short-circuiting, first() is never read after a timeout.
    return ended.wait(kWaitMs) && ended.first().first().toBool() && window.isReady();
}

UploadReport UploadWindowTest::upload(TwFTP& window) {
    // The spy is made before the click, so even an upload that ends at once is recorded.
    QSignalSpy ended(&window, &TwFTP::uploadEnded);
    button(window, QStringLiteral("Upload Files Here"))->click();
    // On a timeout an empty report is returned, and checks on its file count or completeness then
    // fail.
    if (!ended.wait(kWaitMs))
        return {};
    return ended.first().first().value<UploadReport>();
}

// The client works and signals in order; a connection that fails at once, without asking any name
// server, comes after all of it. The window pays no heed to a failure it did not ask for.
bool UploadWindowTest::clientCaughtUp() {
    // The spy has to be in place before connectToHost, since the failure may be reported before
    // wait is entered.
    QSignalSpy failed(client_.get(), &FtpClient::connectFailed);
    FtpConnection nowhere;
    nowhere.host = QStringLiteral("no..such.host.invalid");
    client_->connectToHost(nowhere);
    return failed.wait(kWaitMs);
}

void UploadWindowTest::byteSizes_data() {
    // Sizes up to 1023 are shown in Bytes and from 1024 in whole KB, truncated: 1048575 / 1024 =
    // 1023.999 gives "1023 KB". From 1 MB on, two decimals are shown.
    QTest::addColumn<qint32>("n");
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("text");
    const QString c = QStringLiteral("C");
    // Zero and negative sizes both give a bare "0", with no unit.
    QTest::newRow("negative") << -5 << c << QStringLiteral("0");
    QTest::newRow("zero") << 0 << c << QStringLiteral("0");
    QTest::newRow("one byte") << 1 << c << QStringLiteral("1 Bytes");
    QTest::newRow("last bytes") << 1023 << c << QStringLiteral("1023 Bytes");
    QTest::newRow("first KB") << 1024 << c << QStringLiteral("1 KB");
    QTest::newRow("last KB") << 1048575 << c << QStringLiteral("1023 KB");
    QTest::newRow("first MB") << 1048576 << c << QStringLiteral("1.00 MB");
    QTest::newRow("half MB") << 1572864 << c << QStringLiteral("1.50 MB");
    QTest::newRow("thousands separator") << 1048576000 << c << QStringLiteral("1,000.00 MB");
    // 1073741823 / 1048576 = 1023.999999, which rounds to 1,024.00 MB and does not move on to GB.
    QTest::newRow("last MB rounds up") << 1073741823 << c << QStringLiteral("1,024.00 MB");
    QTest::newRow("first GB") << 1073741824 << c << QStringLiteral("1.00 GB");
    // The largest qint32, 2147483647, is 1.999999999 GB and shows as 2.00 GB.
    QTest::newRow("largest") << 2147483647 << c << QStringLiteral("2.00 GB");
    // 1.0049998899 GB: seven significant digits give 1.005000 before the two decimals.
    QTest::newRow("seven digits first") << 1079110415 << c << QStringLiteral("1.01 GB");
    // The same 1048576000 bytes under de_DE swap both separators, so formatByteSize follows the
    // default locale.
    QTest::newRow("system separators")
        << 1048576000 << QStringLiteral("de_DE") << QStringLiteral("1.000,00 MB");
}

void UploadWindowTest::byteSizes() {
    QFETCH(qint32, n);
    QFETCH(QString, locale);
    QFETCH(QString, text);
    // Sets the default locale for this row only; cleanup puts the C locale back.
    QLocale::setDefault(QLocale(locale));
    QCOMPARE(formatByteSize(n), text);
}

void UploadWindowTest::logColoursAndPasswordMask() {
    // Commands are expected in blue, server replies in black and the window's own lines in green.
    const QColor blue(0x00, 0x00, 0xFF), black(Qt::black), green(0x00, 0x80, 0x00);
    UploadLog log;
    log.logCommand(QStringLiteral("USER bob"));
    log.logCommand(QStringLiteral("PASS secret"));
    log.logCommand(QStringLiteral("pass secret")); // only the upper-case command is masked
    // A reply of two lines gives two log lines, and the trailing "\r\n" adds no empty one.
    log.logReply(QStringLiteral("230-Welcome\n230 Login successful.\r\n"));
    // The empty line is expected in black, the colour of the reply before it, not the green of the
    // lines after it.
    log.logLine(QString());
    log.logUploading(QStringLiteral("/out/data.txt"));
    log.logLine(QStringLiteral("Connected."));
    // A command that only starts with "PASS" is masked too, and its whole argument is hidden.
    log.logCommand(QStringLiteral("PASSWORD hunter2"));

    const QList<LogLine> lines = logLines(log);
    const QList<LogLine> expected{{QStringLiteral("USER bob"), blue},
                                  {QStringLiteral("PASS ****"), blue},
                                  {QStringLiteral("pass secret"), blue},
                                  {QStringLiteral("230-Welcome"), black},
                                  {QStringLiteral("230 Login successful."), black},
                                  {QString(), black},
                                  {QStringLiteral("UPLOADING: /out/data.txt"), green},
                                  {QStringLiteral("Connected."), green},
                                  {QStringLiteral("PASS ****"), blue}};
    QCOMPARE(lines.size(), expected.size());
    for (qsizetype i = 0; i < lines.size(); ++i) {
        QCOMPARE(lines[i].text, expected[i].text);
        QCOMPARE(lines[i].color, expected[i].color);
    }

    // A new session's first line keeps the colour of the last one written.
    log.clearLog();
    log.logLine(QStringLiteral("Connecting to example.com"));
    QCOMPARE(logLines(log).size(), 1);
    // Blue is the colour of the last line written before clearLog, the masked PASS command.
    QCOMPARE(logLines(log).first().color, blue);
}

void UploadWindowTest::logKeepsLineStartsInView() {
    UploadLog log;
    // The log is small and shown, so a long line really needs a horizontal scroll bar.
    log.resize(300, 200);
    log.show();
    // The path is repeated 30 times, which makes the line far wider than 300 pixels.
    log.logUploading(QStringLiteral("/a/long/folder/").repeated(30) + QStringLiteral("form.swf"));
    log.logLine(QStringLiteral("Connected."));
    QVERIFY(log.horizontalScrollBar()->maximum() > 0); // the line is wider than the log
    QCOMPARE(log.horizontalScrollBar()->value(), 0);
}

void UploadWindowTest::uploadBeforeConnectingDoesNothing() {
    makeForm(QStringLiteral("data.txt"));
    auto window = makeWindow();
    window->show();
    // Counts finished client operations; any command sent by mistake would show up here.
    QSignalSpy operations(client_.get(), &FtpClient::done);

    button(*window, QStringLiteral("Upload Files Here"))->click();
    // The slot is called directly as well, bypassing any disabled state of the button.
    window->uploadFilesHere();
    // Waiting until the client has caught up means that any command queued by the click or the
    // call has already been counted.
    QVERIFY(clientCaughtUp());
    QCOMPARE(operations.count(), 0);
    QVERIFY(window->isVisible());
    // Nothing is logged, the status stays empty and the progress bar stays hidden.
    QVERIFY(window->findChild<UploadLog*>()->document()->isEmpty());
    QVERIFY(window->findChild<QLabel*>(QStringLiteral("status"))->text().isEmpty());
    QVERIFY(window->findChild<QProgressBar*>()->isHidden());
}

// The bar works in thousands of bytes using integer division: 999 gives a maximum of 0, 2500 gives
// 2, 1500 a value of 1, and 3145728 and 1048576 give 3145 and 1048. The text uses formatByteSize:
// 2500 bytes is 2.44 KB, shown as "2 KB".
void UploadWindowTest::progressLineAndBar_data() {
    QTest::addColumn<qint64>("position");
    QTest::addColumn<qint64>("total");
    QTest::addColumn<QString>("line");
    QTest::addColumn<int>("maximum");
    QTest::addColumn<int>("value");
    QTest::newRow("under a thousand bytes")
        << qint64(500) << qint64(999) << QStringLiteral("500 Bytes of 999 Bytes complete") << 0
        << 0;
    QTest::newRow("thousands") << qint64(1500) << qint64(2500)
                               << QStringLiteral("1 KB of 2 KB complete") << 2 << 1;
    QTest::newRow("megabytes") << qint64(1048576) << qint64(3145728)
                               << QStringLiteral("1.00 MB of 3.00 MB complete") << 3145 << 1048;
    QTest::newRow("nothing yet") << qint64(0) << qint64(2500)
                                 << QStringLiteral("0 of 2 KB complete") << 2 << 0;
}

void UploadWindowTest::progressLineAndBar() {
    QFETCH(qint64, position);
    QFETCH(qint64, total);
    QFETCH(QString, line);
    QFETCH(int, maximum);
    QFETCH(int, value);

    auto window = makeWindow();
    // The signal is emitted straight from the client with no server, so the window updates its
    // progress even while it is hidden.
    emit client_->progress(position, total);
    QCOMPARE(window->findChild<QLabel*>(QStringLiteral("progress"))->text(), line);
    const auto* bar = window->findChild<QProgressBar*>();
    QCOMPARE(bar->maximum(), maximum);
    QCOMPARE(bar->value(), value);

    // Showing the window starts the progress afresh.
    window->show();
    QVERIFY(window->findChild<QLabel*>(QStringLiteral("progress"))->text().isEmpty());
    QCOMPARE(bar->value(), 0);
}

void UploadWindowTest::loginRefusedAtAnyTime() {
    auto window = makeWindow();
    // A refusal of a file command is not a login failure and gives no notice.
    emit client_->reply(QStringLiteral("STOR a.txt"), 550, QStringLiteral("550 No such file."));
    QVERIFY(prompts_.notices.isEmpty());
    // Only 530 after PASS brings the login error, even though no connection was attempted.
    emit client_->reply(QStringLiteral("PASS x"), 530, QStringLiteral("530 Login incorrect."));
    QCOMPARE(prompts_.notices, QStringList{kLoginError});
    // The refusal itself is still written to the log as its last line.
    QCOMPARE(logLines(*window->findChild<UploadLog*>()).last().text,
             QStringLiteral("530 Login incorrect."));
}

void UploadWindowTest::hostNotFound() {
    auto window = makeWindow();
    window->show();
    // Port 21 is never used, because the host name cannot be resolved.
    ServerProfileData site = profile(21);
    site.hostName = QStringLiteral("no..such.host.invalid");
    QVERIFY(!connectWindow(*window, site));

    QCOMPARE(window->findChild<QLabel*>(QStringLiteral("status"))->text(),
             QStringLiteral("Error Connecting"));
    const QList<LogLine> lines = logLines(*window->findChild<UploadLog*>());
    // The host is followed by padding spaces on the first log line.
    QVERIFY(lines.first().text.startsWith(
        QStringLiteral("Connecting to no..such.host.invalid         ")));
    QCOMPARE(lines.last().text, QStringLiteral("Host not found."));
    QCOMPARE(prompts_.notices, QStringList{kSiteNotFound});
    // After a failed connect the title shows no profile name.
    QCOMPARE(window->windowTitle(), QStringLiteral("Remote Server"));
}

void UploadWindowTest::connectsAndMovesBetweenFolders() {
    // A file at the login folder's top, so the first listing shows both a file and the site
    // folder.
    QVERIFY(saveFileBytes(serverRoot() + QStringLiteral("readme.txt"), "hello"));
    const int port = startServer(ServerKind::Pyftpdlib);
    QVERIFY(port > 0);
    auto window = makeWindow();
    window->show();
    ServerProfileData site = profile(port);
    // No host folder, so the session starts at the login folder "/".
    site.hostDirName.clear();
    // The host has spaces around it; the connection still succeeds, and the log keeps the spaces
    // as they were given.
    site.hostName = QStringLiteral(" 127.0.0.1 ");
    QVERIFY(connectWindow(*window, site));

    QCOMPARE(window->windowTitle(), QStringLiteral("Remote Server - My Site"));
    QCOMPARE(window->findChild<QLabel*>(QStringLiteral("status"))->text(),
             QStringLiteral("Connected"));
    const QList<LogLine> lines = logLines(*window->findChild<UploadLog*>());
    QVERIFY(lines.first().text.startsWith(QStringLiteral("Connecting to  127.0.0.1          ")));
    bool masked = false;
    for (const LogLine& line : lines) {
        // No log line may contain the real password.
        QVERIFY2(!line.text.contains(server_->password()), qPrintable(line.text));
        if (line.text == QStringLiteral("PASS ****"))
            masked = line.color == QColor(0x00, 0x00, 0xFF);
    }
    QVERIFY(masked);

    auto* remotePath = window->findChild<QLabel*>(QStringLiteral("remotePath"));
    auto* folders = window->findChild<RemoteFolderView*>();
    // The listing is sorted so the comparison does not depend on the server's order.
    const auto names = [folders] {
        QStringList shown;
        for (int row = 0; row < folders->count(); ++row)
            shown << folders->item(row)->text();
        shown.sort();
        return shown;
    };
    // The double click is emitted directly, and the lambda waits for ready because opening a
    // folder lists it over the network.
    const auto open = [&](QListWidgetItem* item) {
        emit folders->itemDoubleClicked(item);
        QTRY_VERIFY_WITH_TIMEOUT(window->isReady(), kWaitMs);
    };
    QCOMPARE(remotePath->text(), QStringLiteral("Remote Path: /"));
    QCOMPARE(names(), (QStringList{QStringLiteral("readme.txt"), QStringLiteral("site")}));

    // Opening a file leaves the path unchanged.
    open(folders->findItems(QStringLiteral("readme.txt"), Qt::MatchExactly).first());
    QCOMPARE(remotePath->text(), QStringLiteral("Remote Path: /"));
    open(folders->findItems(QStringLiteral("site"), Qt::MatchExactly).first());
    QCOMPARE(remotePath->text(), QStringLiteral("Remote Path: /site/"));
    // The empty site folder lists only "..", which item 0 then opens to go back up.
    QCOMPARE(names(), QStringList{QStringLiteral("..")});
    open(folders->item(0));
    QCOMPARE(remotePath->text(), QStringLiteral("Remote Path: /"));
}

void UploadWindowTest::wrongPasswordLeavesTheWindowUnconnected_data() {
    QTest::addColumn<ServerKind>("kind");
    QTest::addColumn<int>("protocol");
    QTest::newRow("FTP") << ServerKind::Pyftpdlib << int(FtpConnection::Ftp);
    // No 530 reply tells of it: the refusal itself must.
    QTest::newRow("SFTP") << ServerKind::Sftp << int(FtpConnection::Sftp);
}

void UploadWindowTest::wrongPasswordLeavesTheWindowUnconnected() {
    QFETCH(ServerKind, kind);
    QFETCH(int, protocol);
    makeForm();
    const int port = startServer(kind, protocol);
    QVERIFY(port > 0);
    auto window = makeWindow();
    window->show();
    ServerProfileData site = profile(port, kind, protocol);
    site.password = QStringLiteral("wrong");
    // The host key is trusted in advance, so the SFTP row reaches the password check without a
    // question; the FTP row never asks.
    ServerTrust::forProfile(*registry_, site.itemName).trustHostKey(server_->hostKeyFingerprint());
    QVERIFY(!connectWindow(*window, site));
    QCOMPARE(prompts_.notices, QStringList{kLoginError});
    QCOMPARE(window->findChild<QLabel*>(QStringLiteral("status"))->text(),
             QStringLiteral("Error Connecting"));

    // After the failed login, the button and the client must do nothing, and the site folder stays
    // empty.
    QSignalSpy operations(client_.get(), &FtpClient::done);
    button(*window, QStringLiteral("Upload Files Here"))->click();
    QVERIFY(clientCaughtUp());
    QCOMPARE(operations.count(), 0);
    QVERIFY(window->isVisible());
    QVERIFY(QDir(serverRoot() + QStringLiteral("site")).isEmpty());
}

// The folder of the last session must not stay on screen, nor the upload go to the login folder.
void UploadWindowTest::wrongFolderStopsBeforeAnythingIsSent() {
    makeForm(QStringLiteral("data.txt"));
    const int port = startServer(ServerKind::Pyftpdlib);
    QVERIFY(port > 0);
    auto window = makeWindow();
    window->show();
    ServerProfileData site = profile(port);
    // A first session in the site folder leaves its listing and path on screen.
    QVERIFY(connectWindow(*window, site));
    auto* folders = window->findChild<RemoteFolderView*>();
    auto* remotePath = window->findChild<QLabel*>(QStringLiteral("remotePath"));
    QCOMPARE(remotePath->text(), QStringLiteral("Remote Path: /site/"));

    // An absolute folder that does not exist; the same window connects again with it.
    site.hostDirName = QStringLiteral("/no/such/folder");
    QVERIFY(!connectWindow(*window, site));
    QCOMPARE(prompts_.notices.size(), 1);
    QVERIFY2(prompts_.notices.first().contains(QStringLiteral("/no/such/folder")) &&
                 prompts_.notices.first().contains(QStringLiteral("Nothing was sent")),
             qPrintable(prompts_.notices.first()));
    // The old path and listing are cleared rather than left from the first session.
    QCOMPARE(remotePath->text(), QStringLiteral("Remote Path:"));
    QCOMPARE(folders->count(), 0);
    QVERIFY(!button(*window, QStringLiteral("Upload Files Here"))->isEnabled());
    // A direct call while the button is disabled must send nothing either.
    window->uploadFilesHere();
    // The window drops the connection; the empty journal shows that no file was stored.
    QTRY_VERIFY_WITH_TIMEOUT(!client_->isConnected(), kWaitMs);
    QVERIFY(journalOf(journal()).isEmpty());
}

void UploadWindowTest::uploadsEveryFileOverEachProtocol_data() {
    QTest::addColumn<ServerKind>("kind");
    QTest::addColumn<int>("protocol");
    QTest::addColumn<bool>("mayChangeModes");

    QTest::newRow("pyftpdlib") << ServerKind::Pyftpdlib << int(FtpConnection::Ftp) << true;
    // vsftpd's anonymous login may not change modes: the results file stays as it is, and the
    // user is told.
    QTest::newRow("vsftpd") << ServerKind::Vsftpd << int(FtpConnection::Ftp) << false;
    QTest::newRow("vsftpd, FTP + SSL + Data")
        << ServerKind::Vsftpd << int(FtpConnection::FtpExplicitTlsData) << false;
    QTest::newRow("vsftpd, FTP + SSL Implicit")
        << ServerKind::Vsftpd << int(FtpConnection::FtpImplicitTls) << false;
    QTest::newRow("proftpd") << ServerKind::Proftpd << int(FtpConnection::Ftp) << true;
    QTest::newRow("proftpd, FTP + SSL")
        << ServerKind::Proftpd << int(FtpConnection::FtpExplicitTls) << true;
    QTest::newRow("proftpd, FTP + SSL + Data")
        << ServerKind::Proftpd << int(FtpConnection::FtpExplicitTlsData) << true;
    QTest::newRow("proftpd, FTP + SSL Implicit")
        << ServerKind::Proftpd << int(FtpConnection::FtpImplicitTls) << true;
    QTest::newRow("SFTP") << ServerKind::Sftp << int(FtpConnection::Sftp) << true;
}

void UploadWindowTest::uploadsEveryFileOverEachProtocol() {
    QFETCH(ServerKind, kind);
    QFETCH(int, protocol);
    QFETCH(bool, mayChangeModes);
    // The results file name has a capital; the report keeps it as "Data.txt".
    makeForm(QStringLiteral("Data.txt"));
    const int port = startServer(kind, protocol);
    QVERIFY(port > 0);
    auto window = makeWindow();
    window->show();
    const ServerProfileData site = profile(port, kind, protocol);
    // Both the certificate and the host key are trusted beforehand, so no row asks a question and
    // no answers are scripted.
    ServerTrust trust = ServerTrust::forProfile(*registry_, site.itemName);
    trust.trustCertificate(certificate_.fingerprint);
    trust.trustHostKey(server_->hostKeyFingerprint());
    QVERIFY(connectWindow(*window, site));

    const UploadReport report = upload(*window);
    // Eight form files and the results file make nine entries.
    QCOMPARE(report.files.size(), kFormFiles.size() + 1);
    QVERIFY2(report.complete(), qPrintable(report.summary()));
    QCOMPARE(report.files.first().remoteName, QStringLiteral("Data.txt"));
    const QString remote = serverRoot() + QStringLiteral("site/");
    for (const QString& name : kFormFiles)
        QCOMPARE(fileBytes(remote + name), "local " + name.toUtf8());
    QCOMPARE(fileBytes(remote + QStringLiteral("Data.txt")), QByteArray("\r\n"));
    QCOMPARE(window->findChild<QLabel*>(QStringLiteral("status"))->text(), QStringLiteral("Done."));
    // After a complete upload the window hides itself.
    QVERIFY(!window->isVisible());
    if (mayChangeModes) {
        // The results file ends up writable by all, 0666, and no notice is shown.
        QCOMPARE(modeOf(remote + QStringLiteral("Data.txt")), 0666);
        QVERIFY2(prompts_.notices.isEmpty(), qPrintable(prompts_.notices.join(u'\n')));
    } else {
        QCOMPARE(prompts_.notices.size(), 1);
        QVERIFY2(prompts_.notices.first().contains(
                     QStringLiteral("Data.txt could not be made writable on the server")),
                 qPrintable(prompts_.notices.first()));
    }
}

void UploadWindowTest::resultsFileGoesFirstAndTheServersCopyStays_data() {
    QTest::addColumn<QString>("resultsFile");
    QTest::addColumn<bool>("alreadyOnServer");
    QTest::addColumn<QStringList>("journal");

    // The form files are expected to be stored in the order of kFormFiles, after anything done to
    // the results file.
    QStringList rest;
    for (const QString& name : kFormFiles)
        rest << QStringLiteral("STORED site/") + name;
    QTest::newRow("results file sent first")
        << QStringLiteral("Data.txt") << false
        << QStringList{QStringLiteral("STORED site/Data.txt"),
                       QStringLiteral("CHMOD 666 site/Data.txt")} +
               rest;
    // A results file already on the server is not stored again; only its mode is changed.
    QTest::newRow("results on the server are kept")
        << QStringLiteral("Data.txt") << true
        << QStringList{QStringLiteral("CHMOD 666 site/Data.txt")} + rest;
    QTest::newRow("no results file") << QString() << false << rest;
}

void UploadWindowTest::resultsFileGoesFirstAndTheServersCopyStays() {
    QFETCH(QString, resultsFile);
    QFETCH(bool, alreadyOnServer);
    QFETCH(QStringList, journal);

    makeForm(resultsFile);
    const QString remote = serverRoot() + QStringLiteral("site/");
    if (alreadyOnServer) {
        // The server's copy is owner-only, so seeing 0666 afterwards proves the CHMOD ran.
        QVERIFY(saveFileBytes(remote + resultsFile, "collected results\r\n"));
        QFile::setPermissions(remote + resultsFile, QFile::ReadOwner | QFile::WriteOwner);
    }
    const int port = startServer(ServerKind::Pyftpdlib);
    QVERIFY(port > 0);
    auto window = makeWindow();
    window->show();
    QVERIFY(connectWindow(*window, profile(port)));

    QPushButton* uploadButton = button(*window, QStringLiteral("Upload Files Here"));
    QList<bool> enabledDuringTransfer;
    // On every command sent, records whether the upload button or the folder list was enabled; the
    // test expects at least one command and all false.
    connect(client_.get(), &FtpClient::commandSent, this, [&] {
        enabledDuringTransfer << (uploadButton->isEnabled() ||
                                  window->findChild<RemoteFolderView*>()->isEnabled());
    });
    const UploadReport report = upload(*window);
    QVERIFY2(report.complete(), qPrintable(report.summary()));
    QVERIFY(!window->isVisible());
    QVERIFY(!enabledDuringTransfer.isEmpty());
    QVERIFY(!enabledDuringTransfer.contains(true));
    // The journal must match the expected operations exactly and in order.
    QCOMPARE(journalOf(this->journal()).split(u'\n', Qt::SkipEmptyParts), journal);
    if (!resultsFile.isEmpty()) {
        // A copy already on the server is reported as Kept and its collected results survive;
        // otherwise the new "\r\n" file arrives.
        QCOMPARE(report.files.first().status,
                 alreadyOnServer ? UploadedFile::Kept : UploadedFile::Arrived);
        QCOMPARE(fileBytes(remote + resultsFile),
                 alreadyOnServer ? QByteArray("collected results\r\n") : QByteArray("\r\n"));
        QCOMPARE(modeOf(remote + resultsFile), 0666);
    }
}

void UploadWindowTest::failedFileAsksWhetherToGoOn_data() {
    QTest::addColumn<bool>("goOn");
    QTest::newRow("the user goes on") << true;
    QTest::newRow("the user stops") << false;
}

// A file missing from the output folder fails; the connection holds, so the user chooses.
void UploadWindowTest::failedFileAsksWhetherToGoOn() {
    QFETCH(bool, goOn);
    makeForm();
    // myform.php is the third of the eight files to go, after myform.swf and myform.xml; no
    // results file is set.
    QVERIFY(QFile::remove(outFolder() + QStringLiteral("myform.php")));
    const int port = startServer(ServerKind::Pyftpdlib);
    QVERIFY(port > 0);
    auto window = makeWindow();
    window->show();
    QVERIFY(connectWindow(*window, profile(port)));

    // One scripted answer for the single question the failure raises.
    prompts_.answers = {goOn};
    const UploadReport report = upload(*window);
    QCOMPARE(prompts_.asked.size(), 1);
    QVERIFY2(prompts_.asked.first().startsWith(
                 QStringLiteral("myform.php could not be read on this computer")),
             qPrintable(prompts_.asked.first()));
    QVERIFY(!report.complete());
    // The only notice is the report's summary.
    QCOMPARE(prompts_.notices, QStringList{report.summary()});
    QVERIFY(window->isVisible());
    QCOMPARE(window->findChild<QLabel*>(QStringLiteral("status"))->text(),
             QStringLiteral("Upload incomplete"));
    QVERIFY(window->isReady()); // connected still: the user may try again

    const QString remote = serverRoot() + QStringLiteral("site/");
    QVERIFY(QFile::exists(remote + QStringLiteral("myform.xml")));
    // myform.html comes after the failed file, so it exists only when the user goes on.
    QCOMPARE(QFile::exists(remote + QStringLiteral("myform.html")), goOn);
    QCOMPARE(report.files.last().status, goOn ? UploadedFile::Arrived : UploadedFile::NotSent);
    // Going on, 7 of 8 files arrive; stopping, only the two sent before myform.php do.
    QVERIFY(report.summary().contains(goOn ? QStringLiteral("7 of 8 files arrived")
                                           : QStringLiteral("2 of 8 files arrived")));
}

void UploadWindowTest::lostServerIsReportedFileByFile_data() {
    QTest::addColumn<QStringList>("misbehaviour"); // of the server; reading slowly: killed
    QTest::addColumn<QString>("cause");
    QTest::newRow("server killed in the middle of a file")
        << QStringList{QStringLiteral("--read-limit"), QStringLiteral("4194304")}
        << QStringLiteral("The server closed the connection while sending "
                          "myform.swf.");
    QTest::newRow("server stops reading")
        << QStringList{QStringLiteral("--stall-after"), QStringLiteral("1048576")}
        << QStringLiteral("The server stopped answering while sending myform.swf.");
}

void UploadWindowTest::lostServerIsReportedFileByFile() {
    QFETCH(QStringList, misbehaviour);
    QFETCH(QString, cause);
    // A results file is set, so nine files go: the results file, then the eight form files.
    makeForm(QStringLiteral("data.txt"));
    // More than the socket buffers hold, so that a server that stops reading stops the transfer.
    QVERIFY(saveFileBytes(outFolder() + QStringLiteral("myform.swf"),
                          QByteArray(48 * 1024 * 1024, 'm')));
    const int port = startServer(ServerKind::Pyftpdlib, FtpConnection::Ftp, misbehaviour);
    QVERIFY(port > 0);
    auto window = makeWindow();
    window->show();
    ServerProfileData site = profile(port);
    site.timeout = 2; // how long a stalled server is given
    QVERIFY(connectWindow(*window, site));
    // Only in the first row: the server is killed once the client reports more than 8 MiB (8388608
    // bytes) sent.
    if (misbehaviour.first() == u"--read-limit") {
        connect(client_.get(), &FtpClient::progress, this, [this](qint64 position) {
            if (position > 8 * 1024 * 1024)
                server_->kill();
        });
    }

    const UploadReport report = upload(*window);
    QVERIFY(!report.complete());
    // Index 1 is myform.swf, the first form file; every later file is expected to be NotSent, with
    // a reason naming it.
    QCOMPARE(report.files.at(0).status, UploadedFile::Arrived); // the results file went first
    QCOMPARE(report.files.at(1).status, UploadedFile::Failed);
    QCOMPARE(report.files.at(1).reason, cause);
    for (qsizetype i = 2; i < report.files.size(); ++i) {
        QCOMPARE(report.files.at(i).status, UploadedFile::NotSent);
        QCOMPARE(report.files.at(i).reason,
                 report.files.at(i).remoteName +
                     QStringLiteral(" was not sent: the connection to the server was lost."));
    }
    // No question: with the connection gone there is nothing to go on with.
    QVERIFY(prompts_.asked.isEmpty());
    QCOMPARE(prompts_.notices, QStringList{report.summary()});
    // Only the results file of the nine arrived.
    QVERIFY(report.summary().startsWith(
        QStringLiteral("The upload did not finish: 1 of 9 files arrived complete.")));
    QVERIFY(window->isVisible());
    QCOMPARE(window->findChild<QLabel*>(QStringLiteral("status"))->text(),
             QStringLiteral("Upload incomplete"));
    // The connection is gone: the window is not ready and the remote path is cleared.
    QVERIFY(!window->isReady());
    QCOMPARE(window->findChild<QLabel*>(QStringLiteral("remotePath"))->text(),
             QStringLiteral("Remote Path:"));
}

// Quitting the program while a file goes to a server that stopped reading: the upload does not
// hold the program (no wait of its own runs), and the client ends at once. The profile's
// time-out is endless, so the destruction returns only when it stops the wait itself.
void UploadWindowTest::quittingDuringAnUploadEndsAtOnce() {
    makeForm();
    QVERIFY(saveFileBytes(outFolder() + QStringLiteral("myform.swf"),
                          QByteArray(48 * 1024 * 1024, 'm')));
    // The server stops reading after 1 MiB of the 48 MiB file.
    const int port = startServer(ServerKind::Pyftpdlib, FtpConnection::Ftp,
                                 {QStringLiteral("--stall-after"), QStringLiteral("1048576")});
    QVERIFY(port > 0);
    auto window = makeWindow();
    window->show();
    ServerProfileData site = profile(port);
    // A day-long time-out, so only the destruction can end the stalled transfer.
    site.timeout = kEndlessSeconds;
    QVERIFY(connectWindow(*window, site));
    QSignalSpy ended(window.get(), &TwFTP::uploadEnded);

    button(*window, QStringLiteral("Upload Files Here"))->click();
    QVERIFY(ended.isEmpty()); // the press came back while the upload goes on
    // Waits for the server to report the stall, so the resets below happen in the middle of the
    // transfer.
    QVERIFY(server_->waitForLine("STALLED"));

    // The main window goes first with the client it owns, then its child windows.
    client_.reset();
    // Nothing is checked afterwards: the test passes when both resets return.
    window.reset();
}

void UploadWindowTest::untrustedCertificateIsTrustedOnlyWhenTheUserSaysSo() {
    // Explicit TLS with a certificate that no profile has trusted yet.
    const int port = startServer(ServerKind::Pyftpdlib, FtpConnection::FtpExplicitTls);
    QVERIFY(port > 0);
    const QString expected = hexDigits(certificate_.fingerprint);

    auto window = makeWindow();
    window->show();
    const ServerProfileData site =
        profile(port, ServerKind::Pyftpdlib, FtpConnection::FtpExplicitTls);
    // The test expects this same const object to report what the later connects store.
    const ServerTrust trust = ServerTrust::forProfile(*registry_, site.itemName);

    // No: nothing is stored and the window stays unconnected.
    prompts_.answers = {false};
    QVERIFY(!connectWindow(*window, site));
    QCOMPARE(prompts_.asked.size(), 1);
    // The question shows the certificate's fingerprint, in whatever separator format.
    QVERIFY(hexDigits(prompts_.asked.first()).contains(expected));
    QVERIFY(trust.certificate().isEmpty());

    // Yes: stored with the profile and connected.
    prompts_.answers = {true};
    QVERIFY(connectWindow(*window, site));
    QCOMPARE(prompts_.asked.size(), 2);
    QCOMPARE(hexDigits(trust.certificate()), expected);

    // Next time the stored trust is enough.
    QVERIFY(connectWindow(*window, site));
    // The third connect raises no new question.
    QCOMPARE(prompts_.asked.size(), 2);
}

void UploadWindowTest::sftpHostKeyIsTrustedOnceAndAChangedOneRefused() {
    makeForm();
    const QString firstKey = dir_->filePath(QStringLiteral("first-key"));
    // The first server's key comes from its own work folder.
    int port = startServer(ServerKind::Sftp, FtpConnection::Sftp, {}, firstKey);
    QVERIFY(port > 0);
    const QString fingerprint = server_->hostKeyFingerprint();
    auto window = makeWindow();
    window->show();
    ServerProfileData site = profile(port, ServerKind::Sftp, FtpConnection::Sftp);

    // The user accepts the unknown key once.
    prompts_.answers = {true};
    QVERIFY(connectWindow(*window, site));
    QCOMPARE(prompts_.asked.size(), 1);
    QVERIFY2(prompts_.asked.first().contains(fingerprint), qPrintable(prompts_.asked.first()));
    QCOMPARE(ServerTrust::forProfile(*registry_, site.itemName).hostKey(), fingerprint);
    QVERIFY(connectWindow(*window, site)); // trusted now: no question
    QCOMPARE(prompts_.asked.size(), 1);

    // The same site answered by a server with another key: refused, with a warning, no question.
    port = startServer(ServerKind::Sftp, FtpConnection::Sftp, {},
                       dir_->filePath(QStringLiteral("second-key")));
    QVERIFY(port > 0);
    site.port = port;
    // A yes is scripted, but no question is asked, so it is never used.
    prompts_.answers = {true};
    QVERIFY(!connectWindow(*window, site));
    QCOMPARE(prompts_.asked.size(), 1);
    QCOMPARE(prompts_.notices.size(), 1);
    QVERIFY2(prompts_.notices.first().startsWith(
                 QStringLiteral("WARNING: The host key of 127.0.0.1 has changed!")),
             qPrintable(prompts_.notices.first()));
    // The stored key remains the first server's.
    QCOMPARE(ServerTrust::forProfile(*registry_, site.itemName).hostKey(), fingerprint);
    QVERIFY(!window->isReady());
}

// QTEST_MAIN supplies main and the application object; the moc include is needed because the
// Q_OBJECT class is declared in this .cpp.
QTEST_MAIN(UploadWindowTest)
#include "tst_upload_window.moc"
