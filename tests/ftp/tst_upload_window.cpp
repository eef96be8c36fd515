#include "document/current_form.h"
#include "document/flash_form.h"
#include "elements/button.h"
#include "ftp/byte_size.h"
#include "ftp/server_profiles.h"
#include "ftp/upload_window.h"
#include "ftp/upload_window_folders.h"
#include "ftp/upload_window_log.h"
#include "platform/ftp_client.h"
#include "platform/registry.h"
#include "test_support.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLocale>
#include <QProcess>
#include <QProgressBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>
#include <memory>
#include <sys/stat.h>

namespace {

const QString kSiteNotFound =
    QStringLiteral("Site not found. Make sure you are connected to the internet and your hostname "
                   "is spelled correctly.");
const QString kLoginError =
    QStringLiteral("Login Error: The Username and/or Password supplied are incorrect.\n\r"
                   "Please check your server settings and try again.");

// An FTP server that notes, in the order they happen, every file it receives and every SITE
// CHMOD it is asked for, as paths below its root.
const char kServerScript[] = R"(
import logging, os, sys
from pyftpdlib.authorizers import DummyAuthorizer
from pyftpdlib.handlers import FTPHandler, TLS_FTPHandler
from pyftpdlib.servers import FTPServer

root, journal, cert, key = sys.argv[1], sys.argv[2], sys.argv[3], sys.argv[4]
logging.basicConfig(level=logging.ERROR)

def note(line):
    with open(journal, 'a') as out:
        out.write(line + '\n')

class Handler(TLS_FTPHandler if cert else FTPHandler):
    def on_file_received(self, file):
        note('STORED ' + os.path.relpath(file, root))

    def ftp_SITE_CHMOD(self, path, mode):
        note('CHMOD %s %s' % (mode, os.path.relpath(path, root)))
        return super().ftp_SITE_CHMOD(path, mode)

authorizer = DummyAuthorizer()
authorizer.add_user('bob', 'secret', root, perm='elradfmwMT')
Handler.authorizer = authorizer
if cert:
    Handler.certfile, Handler.keyfile = cert, key
    Handler.tls_control_required = True
server = FTPServer(('127.0.0.1', 0), Handler)
server.ioloop.call_later(120, lambda: os._exit(0))
print('PORT', server.socket.getsockname()[1], flush=True)
server.serve_forever()
)";

QByteArray readAll(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void writeFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    QVERIFY2(file.open(QIODevice::WriteOnly), qPrintable(path));
    file.write(bytes);
}

// The hex digits of a fingerprint, upper case, whatever separates them.
QString hexDigits(QString fingerprint) {
    return fingerprint.remove(QRegularExpression(QStringLiteral("[^0-9A-Fa-f]"))).toUpper();
}

// SHA-256 of the DER bytes inside a PEM certificate, as upper-case hex digits.
QString pemFingerprint(const QByteArray& pem) {
    QByteArray body = pem.mid(pem.indexOf('\n') + 1);
    body = body.left(body.indexOf("-----END"));
    return QString::fromLatin1(
        QCryptographicHash::hash(QByteArray::fromBase64(body), QCryptographicHash::Sha256)
            .toHex()
            .toUpper());
}

struct LogLine {
    QString text;
    QColor color;
};

QList<LogLine> logLines(const UploadLog& log) {
    QList<LogLine> lines;
    for (QTextBlock block = log.document()->begin(); block.isValid(); block = block.next()) {
        const QColor color = block.begin().atEnd()
                                 ? block.charFormat().foreground().color()
                                 : block.begin().fragment().charFormat().foreground().color();
        lines.append({block.text(), color});
    }
    return lines;
}

QPushButton* button(const QWidget& window, const QString& caption) {
    for (QPushButton* candidate : window.findChildren<QPushButton*>())
        if (candidate->text() == caption)
            return candidate;
    return nullptr;
}

// Our own pyftpdlib server on 127.0.0.1, stopped with the test.
class TestServer {
public:
    explicit TestServer(const QString& work) : work_(work) {
        QDir(work).mkpath(QStringLiteral("root/site"));
    }
    ~TestServer() {
        process_.kill();
        process_.waitForFinished(5000);
    }

    QString root() const { return work_ + QStringLiteral("/root/"); }
    QString certificate() const { return work_ + QStringLiteral("/cert.pem"); }

    // A self-signed certificate; false when openssl could not make one.
    bool makeCertificate() {
        QProcess openssl;
        openssl.setProcessChannelMode(QProcess::MergedChannels);
        openssl.start(QStringLiteral("openssl"),
                      {QStringLiteral("req"), QStringLiteral("-x509"), QStringLiteral("-newkey"),
                       QStringLiteral("rsa:2048"), QStringLiteral("-nodes"),
                       QStringLiteral("-days"), QStringLiteral("1"), QStringLiteral("-subj"),
                       QStringLiteral("/CN=localhost"), QStringLiteral("-keyout"), keyPath(),
                       QStringLiteral("-out"), certificate()});
        return openssl.waitForFinished(30000) && openssl.exitCode() == 0;
    }

    // The port it listens on, or 0 when it did not start.
    int start(bool tls = false) {
        const QString script = work_ + QStringLiteral("/server.py");
        writeFile(script, kServerScript);
        process_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        process_.start(QStringLiteral("/usr/bin/python3"),
                       {script, root(), journalPath(), tls ? certificate() : QString(),
                        tls ? keyPath() : QString()});
        if (!process_.waitForStarted(10000))
            return 0;
        while (!process_.canReadLine() && process_.waitForReadyRead(10000)) {
        }
        const QByteArray line = process_.readLine().trimmed();
        return line.startsWith("PORT ") ? line.mid(5).toInt() : 0;
    }

    QStringList journal() const {
        const QString text = QString::fromUtf8(readAll(journalPath()));
        return text.split(u'\n', Qt::SkipEmptyParts);
    }

private:
    QString keyPath() const { return work_ + QStringLiteral("/key.pem"); }
    QString journalPath() const { return work_ + QStringLiteral("/journal.txt"); }

    QString work_;
    QProcess process_;
};

} // namespace

class UploadWindowTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void byteSizes_data();
    void byteSizes();
    void logColoursAndPasswordMask();

    void uploadBeforeConnectingDoesNothing();
    void progressLineAndBar_data();
    void progressLineAndBar();
    void loginRefusedAtAnyTime();
    void hostNotFound();

    void connectsAndMovesBetweenFolders();
    void wrongPasswordLeavesTheWindowUnconnected();
    void uploadsResultsFileFirstAndKeepsTheServersCopy_data();
    void uploadsResultsFileFirstAndKeepsTheServersCopy();
    void untrustedCertificateIsTrustedOnlyWhenTheUserSaysSo();

private:
    void makeForm(const QString& resultsFile);
    std::unique_ptr<TwFTP> makeWindow();
    ServerProfileData profile(int port, const QString& password = QStringLiteral("secret"));

    std::unique_ptr<QTemporaryDir> dir_;
    std::unique_ptr<RecordingHost> host_;
    std::unique_ptr<ZXFlashForm> form_;
    std::unique_ptr<Registry> registry_;
    std::unique_ptr<FtpClient> client_;
    std::unique_ptr<TestServer> server_;
    ScriptedPrompts prompts_;
};

void UploadWindowTest::initTestCase() {
    QLocale::setDefault(QLocale::c());
}

void UploadWindowTest::init() {
    dir_ = std::make_unique<QTemporaryDir>();
    QVERIFY(dir_->isValid());
    host_ = std::make_unique<RecordingHost>();
    registry_ = std::make_unique<Registry>(dir_->filePath(QStringLiteral("settings.ini")));
    client_ = std::make_unique<FtpClient>();
    server_ = std::make_unique<TestServer>(dir_->filePath(QStringLiteral("server")));
    prompts_ = ScriptedPrompts();
}

void UploadWindowTest::cleanup() {
    currentForm = nullptr;
    client_.reset();
    server_.reset();
    form_.reset();
    QLocale::setDefault(QLocale::c());
}

// A saved form with a background picture and a button picture in its output folder, each file
// with contents of its own.
void UploadWindowTest::makeForm(const QString& resultsFile) {
    const QString out = dir_->filePath(QStringLiteral("out")) + u'/';
    QDir().mkpath(out);
    form_ = std::make_unique<ZXFlashForm>(*host_);
    form_->folder = out;
    form_->fileName = QStringLiteral("myform.xml");
    form_->deriveOutputNames();
    form_->settings.saveResults = !resultsFile.isEmpty();
    form_->settings.resultsFileName = resultsFile;
    form_->settings.backgroundImage = QStringLiteral("back.jpg");
    form_->addButton().image = QStringLiteral("go.png");
    for (const char* name :
         {"myform.swf", "myform.xml", "myform.php", "myform.html", "back.jpg", "go.png"})
        writeFile(out + QLatin1String(name), QByteArray("local ") + name);
    if (!resultsFile.isEmpty())
        writeFile(out + resultsFile, "\r\n");
    currentForm = form_.get();
}

std::unique_ptr<TwFTP> UploadWindowTest::makeWindow() {
    return std::make_unique<TwFTP>(*client_, prompts_, *registry_);
}

ServerProfileData UploadWindowTest::profile(int port, const QString& password) {
    ServerProfileData profile;
    profile.itemName = QStringLiteral("My Site");
    profile.hostName = QStringLiteral("127.0.0.1");
    profile.userName = QStringLiteral("bob");
    profile.password = password;
    profile.port = port;
    profile.passiveMode = true;
    profile.timeout = 10;
    return profile;
}

void UploadWindowTest::byteSizes_data() {
    QTest::addColumn<qint32>("n");
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("text");
    const QString c = QStringLiteral("C");
    QTest::newRow("negative") << -5 << c << QStringLiteral("0");
    QTest::newRow("zero") << 0 << c << QStringLiteral("0");
    QTest::newRow("one byte") << 1 << c << QStringLiteral("1 Bytes");
    QTest::newRow("last bytes") << 1023 << c << QStringLiteral("1023 Bytes");
    QTest::newRow("first KB") << 1024 << c << QStringLiteral("1 KB");
    QTest::newRow("last KB") << 1048575 << c << QStringLiteral("1023 KB");
    QTest::newRow("first MB") << 1048576 << c << QStringLiteral("1.00 MB");
    QTest::newRow("half MB") << 1572864 << c << QStringLiteral("1.50 MB");
    QTest::newRow("thousands separator") << 1048576000 << c << QStringLiteral("1,000.00 MB");
    QTest::newRow("last MB rounds up") << 1073741823 << c << QStringLiteral("1,024.00 MB");
    QTest::newRow("first GB") << 1073741824 << c << QStringLiteral("1.00 GB");
    QTest::newRow("largest") << 2147483647 << c << QStringLiteral("2.00 GB");
    // 1.0049998899 GB: seven significant digits give 1.005000 before the two decimals.
    QTest::newRow("seven digits first") << 1079110415 << c << QStringLiteral("1.01 GB");
    QTest::newRow("system separators")
        << 1048576000 << QStringLiteral("de_DE") << QStringLiteral("1.000,00 MB");
}

void UploadWindowTest::byteSizes() {
    QFETCH(qint32, n);
    QFETCH(QString, locale);
    QFETCH(QString, text);
    QLocale::setDefault(QLocale(locale));
    QCOMPARE(formatByteSize(n), text);
}

void UploadWindowTest::logColoursAndPasswordMask() {
    const QColor blue(0x00, 0x00, 0xFF), black(Qt::black), green(0x00, 0x80, 0x00);
    UploadLog log;
    log.logCommand(QStringLiteral("USER bob"));
    log.logCommand(QStringLiteral("PASS secret"));
    log.logCommand(QStringLiteral("pass secret")); // only the upper-case command is masked
    log.logReply(QStringLiteral("230-Welcome\n230 Login successful.\r\n"));
    log.logLine(QString());
    log.logUploading(QStringLiteral("/out/data.txt"));
    log.logLine(QStringLiteral("Connected."));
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
    QCOMPARE(logLines(log).first().color, blue);
}

void UploadWindowTest::uploadBeforeConnectingDoesNothing() {
    makeForm(QStringLiteral("data.txt"));
    auto window = makeWindow();
    window->show();
    int commands = 0;
    connect(client_.get(), &FtpClient::commandSent, this, [&] { ++commands; });

    button(*window, QStringLiteral("Upload Files Here"))->click();
    QTest::qWait(50);
    QVERIFY(window->isVisible());
    QVERIFY(window->findChild<UploadLog*>()->document()->isEmpty());
    QVERIFY(window->findChild<QLabel*>(QStringLiteral("status"))->text().isEmpty());
    QVERIFY(window->findChild<QProgressBar*>()->isHidden());
    QCOMPARE(commands, 0);
}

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
    emit client_->reply(QStringLiteral("STOR a.txt"), 550, QStringLiteral("550 No such file."));
    QVERIFY(prompts_.notices.isEmpty());
    emit client_->reply(QStringLiteral("PASS x"), 530, QStringLiteral("530 Login incorrect."));
    QCOMPARE(prompts_.notices, QStringList{kLoginError});
    QCOMPARE(logLines(*window->findChild<UploadLog*>()).last().text,
             QStringLiteral("530 Login incorrect."));
}

void UploadWindowTest::hostNotFound() {
    auto window = makeWindow();
    window->show();
    ServerProfileData site = profile(21);
    site.hostName = QStringLiteral("no-such-host.invalid");
    QVERIFY(!window->connectProfile(site.hostName, site.userName, site.password, site, 21, false));

    QCOMPARE(window->findChild<QLabel*>(QStringLiteral("status"))->text(),
             QStringLiteral("Error Connecting"));
    const QList<LogLine> lines = logLines(*window->findChild<UploadLog*>());
    QVERIFY(lines.first().text.startsWith(
        QStringLiteral("Connecting to no-such-host.invalid         ")));
    QCOMPARE(lines.last().text, QStringLiteral("Host not found."));
    QCOMPARE(prompts_.notices, QStringList{kSiteNotFound});
    QCOMPARE(window->windowTitle(), QStringLiteral("Remote Server"));
}

void UploadWindowTest::connectsAndMovesBetweenFolders() {
    writeFile(server_->root() + QStringLiteral("readme.txt"), "hello");
    const int port = server_->start();
    QVERIFY2(port > 0, "the pyftpdlib server did not start");
    auto window = makeWindow();
    window->show();
    const ServerProfileData site = profile(port);
    QVERIFY(window->connectProfile(QStringLiteral(" 127.0.0.1 "), site.userName, site.password,
                                   site, port, false));

    QCOMPARE(window->windowTitle(), QStringLiteral("Remote Server - My Site"));
    QCOMPARE(window->findChild<QLabel*>(QStringLiteral("status"))->text(),
             QStringLiteral("Connected"));
    const QList<LogLine> lines = logLines(*window->findChild<UploadLog*>());
    QVERIFY(lines.first().text.startsWith(QStringLiteral("Connecting to  127.0.0.1          ")));
    bool masked = false;
    for (const LogLine& line : lines) {
        QVERIFY2(!line.text.contains(QStringLiteral("secret")), qPrintable(line.text));
        if (line.text == QStringLiteral("PASS ****"))
            masked = line.color == QColor(0x00, 0x00, 0xFF);
    }
    QVERIFY(masked);

    auto* remotePath = window->findChild<QLabel*>(QStringLiteral("remotePath"));
    auto* folders = window->findChild<RemoteFolderView*>();
    const auto names = [folders] {
        QStringList shown;
        for (int row = 0; row < folders->count(); ++row)
            shown << folders->item(row)->text();
        shown.sort();
        return shown;
    };
    QCOMPARE(remotePath->text(), QStringLiteral("Remote Path: /"));
    QCOMPARE(names(), (QStringList{QStringLiteral("readme.txt"), QStringLiteral("site")}));

    emit folders->itemDoubleClicked(
        folders->findItems(QStringLiteral("readme.txt"), Qt::MatchExactly).first());
    QCOMPARE(remotePath->text(), QStringLiteral("Remote Path: /"));
    emit folders->itemDoubleClicked(
        folders->findItems(QStringLiteral("site"), Qt::MatchExactly).first());
    QCOMPARE(remotePath->text(), QStringLiteral("Remote Path: /site/"));
    QCOMPARE(names(), QStringList{QStringLiteral("..")});
    emit folders->itemDoubleClicked(folders->item(0));
    QCOMPARE(remotePath->text(), QStringLiteral("Remote Path: /"));
}

void UploadWindowTest::wrongPasswordLeavesTheWindowUnconnected() {
    makeForm(QString());
    const int port = server_->start();
    QVERIFY2(port > 0, "the pyftpdlib server did not start");
    auto window = makeWindow();
    window->show();
    const ServerProfileData site = profile(port, QStringLiteral("wrong"));
    QVERIFY(
        !window->connectProfile(site.hostName, site.userName, site.password, site, port, false));
    QVERIFY(prompts_.notices.contains(kLoginError));
    QCOMPARE(window->findChild<QLabel*>(QStringLiteral("status"))->text(),
             QStringLiteral("Error Connecting"));

    button(*window, QStringLiteral("Upload Files Here"))->click();
    QTest::qWait(200);
    QVERIFY(window->isVisible());
    QVERIFY(server_->journal().isEmpty());
}

void UploadWindowTest::uploadsResultsFileFirstAndKeepsTheServersCopy_data() {
    QTest::addColumn<QString>("resultsFile");
    QTest::addColumn<bool>("alreadyOnServer");
    QTest::addColumn<QStringList>("journal");

    const QStringList rest{
        QStringLiteral("STORED site/myform.swf"), QStringLiteral("STORED site/myform.xml"),
        QStringLiteral("STORED site/myform.php"), QStringLiteral("STORED site/myform.html"),
        QStringLiteral("STORED site/back.jpg"),   QStringLiteral("STORED site/go.png")};
    QTest::newRow("results file sent first")
        << QStringLiteral("Data.txt") << false
        << QStringList{QStringLiteral("STORED site/Data.txt"),
                       QStringLiteral("CHMOD 666 site/Data.txt")} +
               rest;
    QTest::newRow("results on the server are kept")
        << QStringLiteral("Data.txt") << true
        << QStringList{QStringLiteral("CHMOD 666 site/Data.txt")} + rest;
    QTest::newRow("no results file") << QString() << false << rest;
}

void UploadWindowTest::uploadsResultsFileFirstAndKeepsTheServersCopy() {
    QFETCH(QString, resultsFile);
    QFETCH(bool, alreadyOnServer);
    QFETCH(QStringList, journal);

    makeForm(resultsFile);
    const QString remote = server_->root() + QStringLiteral("site/");
    if (alreadyOnServer) {
        writeFile(remote + resultsFile, "collected results\r\n");
        QFile::setPermissions(remote + resultsFile, QFile::ReadOwner | QFile::WriteOwner);
    }
    const int port = server_->start();
    QVERIFY2(port > 0, "the pyftpdlib server did not start");
    auto window = makeWindow();
    window->show();
    ServerProfileData site = profile(port);
    site.hostDirName = QStringLiteral("/site/");
    QVERIFY(window->connectProfile(site.hostName, site.userName, site.password, site, port, false));
    QCOMPARE(window->findChild<QLabel*>(QStringLiteral("remotePath"))->text(),
             QStringLiteral("Remote Path: /site/"));

    QPushButton* upload = button(*window, QStringLiteral("Upload Files Here"));
    QList<bool> enabledDuringTransfer;
    connect(client_.get(), &FtpClient::commandSent, this, [&] {
        enabledDuringTransfer << (upload->isEnabled() ||
                                  window->findChild<RemoteFolderView*>()->isEnabled());
    });
    upload->click();

    QVERIFY(!window->isVisible());
    QVERIFY(!enabledDuringTransfer.isEmpty());
    QVERIFY(!enabledDuringTransfer.contains(true));
    QTRY_VERIFY_WITH_TIMEOUT(!client_->isConnected(), 10000);
    QTRY_COMPARE_WITH_TIMEOUT(server_->journal(), journal, 10000);

    for (const char* name :
         {"myform.swf", "myform.xml", "myform.php", "myform.html", "back.jpg", "go.png"})
        QCOMPARE(readAll(remote + QLatin1String(name)), QByteArray("local ") + name);
    if (!resultsFile.isEmpty()) {
        QCOMPARE(readAll(remote + resultsFile),
                 alreadyOnServer ? QByteArray("collected results\r\n") : QByteArray("\r\n"));
        struct stat info;
        QCOMPARE(::stat(QFile::encodeName(remote + resultsFile).constData(), &info), 0);
        QCOMPARE(info.st_mode & 0777, mode_t(0666));
    }
}

void UploadWindowTest::untrustedCertificateIsTrustedOnlyWhenTheUserSaysSo() {
    QVERIFY2(server_->makeCertificate(), "openssl could not make a certificate");
    const int port = server_->start(true);
    QVERIFY2(port > 0, "the pyftpdlib server did not start");
    const QString expected = pemFingerprint(readAll(server_->certificate()));

    auto window = makeWindow();
    window->show();
    ServerProfileData site = profile(port);
    site.protocol = FtpConnection::FtpExplicitTls;
    const QString key = TwFTP::trustedCertificateKey(site.itemName);

    // No: nothing is stored and the window stays unconnected.
    prompts_.answers = {false};
    QVERIFY(
        !window->connectProfile(site.hostName, site.userName, site.password, site, port, false));
    QCOMPARE(prompts_.asked.size(), 1);
    QVERIFY(hexDigits(prompts_.asked.first()).contains(expected));
    QVERIFY(!registry_->contains(key, TwFTP::trustedCertificateValue));

    // Yes: stored with the profile and connected.
    prompts_.answers = {true};
    QVERIFY(window->connectProfile(site.hostName, site.userName, site.password, site, port, false));
    QCOMPARE(prompts_.asked.size(), 2);
    QCOMPARE(hexDigits(registry_->value(key, TwFTP::trustedCertificateValue)), expected);

    // Next time the stored trust is enough.
    QVERIFY(window->connectProfile(site.hostName, site.userName, site.password, site, port, false));
    QCOMPARE(prompts_.asked.size(), 2);
}

QTEST_MAIN(UploadWindowTest)
#include "tst_upload_window.moc"
