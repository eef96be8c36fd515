#include "platform/ftp_client.h"
#include "platform/registry.h"
#include "test_servers.h"
#include "test_support.h"
#include "upload/server_profiles.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

namespace {

using ServerKind = TestServer::Kind;

struct Run {
    int exitCode = -1;
    QString out;
    QString err;
};

} // namespace

class TestCliUpload : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();

    void uploadsToEachKindOfAddress_data();
    void uploadsToEachKindOfAddress();
    void uploadsToAStoredSiteAsTheDesignerDoes_data();
    void uploadsToAStoredSiteAsTheDesignerDoes();
    void failedUploadsExitWithOne_data();
    void failedUploadsExitWithOne();
    void newHostKeyIsAcceptedOnlyWhenAskedAndRemembered();
    void badArgumentsExitWithTwo_data();
    void badArgumentsExitWithTwo();

private:
    Run runCli(const QStringList& arguments, const QString& password = {});
    int startServer(ServerKind kind, int protocol = FtpConnection::Ftp,
                    const QStringList& arguments = {}, const QString& work = {});
    QString form() const { return out() + QStringLiteral("myform.xml"); }
    QString out() const { return dir_->filePath(QStringLiteral("out")) + u'/'; }
    QString root() const { return dir_->filePath(QStringLiteral("root")) + u'/'; }
    QString settings() const { return dir_->filePath(QStringLiteral("settings.ini")); }
    QString url(const QString& scheme, int port, const QString& path = {}) const;
    // A site on the running server, its password saved.
    ServerProfileData siteOf(const QString& name, int port) const;
    // Stores the site as the designer does, in place of any stored before.
    bool storeSite(const ServerProfileData& site) const;

    TestCertificate certificate_;
    QTemporaryDir home_;
    std::unique_ptr<QTemporaryDir> dir_;
    std::unique_ptr<TestServer> server_;
};

void TestCliUpload::initTestCase() {
    QVERIFY(home_.isValid());
    certificate_ = makeTestCertificate(home_.path());
    QVERIFY(!certificate_.fingerprint.isEmpty());
}

// A published form (the page, the movie, the description and the handler) in a folder of its
// own, and a server folder with "www" in it.
void TestCliUpload::init() {
    dir_ = std::make_unique<QTemporaryDir>();
    QVERIFY(dir_->isValid());
    server_ = std::make_unique<TestServer>();
    QVERIFY(QDir().mkpath(root() + QStringLiteral("www")));
    QVERIFY(QDir().mkpath(out()));
    QCOMPARE(runCli({QStringLiteral("new"), out()}).exitCode, 0);
}

Run TestCliUpload::runCli(const QStringList& arguments, const QString& password) {
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("FORMELION_SETTINGS"), settings());
    environment.insert(QStringLiteral("HOME"), home_.path()); // known_hosts is read there
    environment.remove(QStringLiteral("FORMELION_PASSWORD"));
    if (!password.isNull())
        environment.insert(QStringLiteral("FORMELION_PASSWORD"), password);
    process.setProcessEnvironment(environment);
    process.start(qEnvironmentVariable("FORMELION_APP_DIR") + QStringLiteral("/formelion-cli"),
                  arguments);
    process.closeWriteChannel(); // no terminal to ask on
    if (!process.waitForFinished(60000))
        return {};
    return {process.exitCode(), QString::fromUtf8(process.readAllStandardOutput()),
            QString::fromUtf8(process.readAllStandardError())};
}

int TestCliUpload::startServer(ServerKind kind, int protocol, const QStringList& arguments,
                               const QString& work) {
    TestServer::Setup setup;
    setup.kind = kind;
    setup.protocol = protocol;
    setup.root = root();
    setup.work = work.isEmpty() ? dir_->filePath(QStringLiteral("server")) : work;
    setup.tls = certificate_;
    setup.arguments = arguments;
    const int port = server_->start(setup);
    if (port == 0)
        qWarning("%s", qPrintable(server_->error()));
    return port;
}

QString TestCliUpload::url(const QString& scheme, int port, const QString& path) const {
    const QString user = server_->login() == u"anonymous" ? QString() : server_->login() + u'@';
    return scheme + QStringLiteral("://") + user + QStringLiteral("127.0.0.1:") +
           QString::number(port) + u'/' + path;
}

ServerProfileData TestCliUpload::siteOf(const QString& name, int port) const {
    ServerProfileData site;
    site.itemName = name;
    site.hostName = QStringLiteral("127.0.0.1");
    site.userName = server_->login();
    site.password = server_->password();
    site.savePassword = true;
    site.port = port;
    site.passiveMode = true;
    return site;
}

bool TestCliUpload::storeSite(const ServerProfileData& site) const {
    Registry registry(settings());
    ScriptedPrompts prompts;
    ServerProfileStore store(registry, prompts);
    store.addProfile(site);
    return store.saveProfiles();
}

void TestCliUpload::uploadsToEachKindOfAddress_data() {
    QTest::addColumn<ServerKind>("kind");
    QTest::addColumn<int>("protocol");
    QTest::addColumn<QString>("scheme");
    QTest::addColumn<QString>("folder"); // the URL's path
    QTest::addColumn<QString>("landsIn");

    // "/%2F" starts the folder at the root; pyftpdlib's root is the folder it serves.
    QTest::newRow("ftp://, pyftpdlib") << ServerKind::Pyftpdlib << int(FtpConnection::Ftp) << "ftp"
                                       << "%2Fwww"
                                       << "www/";
    QTest::newRow("ftp://, vsftpd, anonymous")
        << ServerKind::Vsftpd << int(FtpConnection::Ftp) << "ftp"
        << "www"
        << "www/";
    QTest::newRow("ftpes://, vsftpd")
        << ServerKind::Vsftpd << int(FtpConnection::FtpExplicitTlsData) << "ftpes"
        << "www"
        << "www/";
    QTest::newRow("ftps://, proftpd")
        << ServerKind::Proftpd << int(FtpConnection::FtpImplicitTls) << "ftps"
        << "www"
        << "www/";
    QTest::newRow("sftp://") << ServerKind::Sftp << int(FtpConnection::Sftp) << "sftp"
                             << "www"
                             << "www/";
}

void TestCliUpload::uploadsToEachKindOfAddress() {
    QFETCH(ServerKind, kind);
    QFETCH(int, protocol);
    QFETCH(QString, scheme);
    QFETCH(QString, folder);
    QFETCH(QString, landsIn);
    const int port = startServer(kind, protocol);
    QVERIFY(port > 0);
    const QString fingerprint =
        kind == ServerKind::Sftp ? server_->hostKeyFingerprint() : certificate_.fingerprint;

    const Run run = runCli({QStringLiteral("upload"), form(), url(scheme, port, folder),
                            QStringLiteral("--trust"), fingerprint},
                           server_->password());
    QVERIFY2(run.exitCode == 0, qPrintable(run.out + run.err));
    for (const char* name : {"myform.swf", "myform.xml", "myform.php", "myform.html"}) {
        const QString local = out() + QLatin1String(name);
        QCOMPARE(fileBytes(root() + landsIn + QLatin1String(name)), fileBytes(local));
        QVERIFY2(run.out.contains(QStringLiteral("arrived: %1 (%2 bytes)")
                                      .arg(QLatin1String(name))
                                      .arg(QFileInfo(local).size())),
                 qPrintable(run.out));
    }
    QVERIFY(run.out.trimmed().endsWith(QStringLiteral("All 5 files arrived complete.")));
    if (!server_->password().isEmpty())
        QVERIFY(!run.out.contains(server_->password()));
    if (kind != ServerKind::Sftp && kind != ServerKind::Vsftpd)
        QVERIFY(run.out.contains(QStringLiteral("\n> PASS ****\n")));
}

void TestCliUpload::uploadsToAStoredSiteAsTheDesignerDoes_data() {
    QTest::addColumn<bool>("resultsOnServer");
    QTest::newRow("results file sent first") << false;
    QTest::newRow("the server's results are kept") << true;
}

// The site stored by the designer, its password with it; the form saves its results in a file,
// which goes first and is made writable, unless the server has it already.
void TestCliUpload::uploadsToAStoredSiteAsTheDesignerDoes() {
    QFETCH(bool, resultsOnServer);
    QVERIFY(saveFileBytes(out() + QStringLiteral("results.txt"), "\r\n"));
    const QByteArray handler = fileBytes(out() + QStringLiteral("myform.php"))
                                   .replace("= '[FILENAME]'", "= 'results.txt'");
    QVERIFY(saveFileBytes(out() + QStringLiteral("myform.php"), handler));
    if (resultsOnServer)
        QVERIFY(saveFileBytes(root() + QStringLiteral("www/results.txt"), "collected\r\n"));
    const QString journal = dir_->filePath(QStringLiteral("journal.txt"));
    const int port = startServer(ServerKind::Pyftpdlib, FtpConnection::Ftp,
                                 {QStringLiteral("--journal"), journal});
    QVERIFY(port > 0);
    ServerProfileData site = siteOf(QStringLiteral("Home Site"), port);
    site.hostDirName = QStringLiteral("www");
    QVERIFY(storeSite(site));

    const Run run = runCli(
        {QStringLiteral("upload"), form(), QStringLiteral("--site"), QStringLiteral("Home Site")});
    QVERIFY2(run.exitCode == 0, qPrintable(run.out + run.err));
    const QStringList sent = QString::fromUtf8(fileBytes(journal)).split(u'\n', Qt::SkipEmptyParts);
    QStringList expected{
        QStringLiteral("CHMOD 666 www/results.txt"), QStringLiteral("STORED www/myform.swf"),
        QStringLiteral("STORED www/myform.xml"),     QStringLiteral("STORED www/myform.php"),
        QStringLiteral("STORED www/myform.html"),    QStringLiteral("STORED www/vornform.js")};
    if (!resultsOnServer)
        expected.prepend(QStringLiteral("STORED www/results.txt"));
    QCOMPARE(sent, expected);
    QCOMPARE(fileBytes(root() + QStringLiteral("www/results.txt")),
             resultsOnServer ? QByteArray("collected\r\n") : QByteArray("\r\n"));
    QVERIFY(run.out.contains(resultsOnServer ? QStringLiteral("kept: results.txt (2 bytes)")
                                             : QStringLiteral("arrived: results.txt (2 bytes)")));
}

void TestCliUpload::failedUploadsExitWithOne_data() {
    QTest::addColumn<ServerKind>("kind");
    QTest::addColumn<int>("protocol");
    QTest::addColumn<QStringList>("serverArguments");
    QTest::addColumn<QString>("problem");  // what the user is told, on standard output or error
    QTest::addColumn<QString>("password"); // null: the server's

    const auto py = ServerKind::Pyftpdlib;
    const int ftp = FtpConnection::Ftp;
    QTest::newRow("server lost in the middle of a file")
        << py << ftp << QStringList{QStringLiteral("--drop-after"), QStringLiteral("65536")}
        << "failed: myform.swf (2097152 bytes): The server closed the connection while sending "
           "myform.swf."
        << QString();
    QTest::newRow("wrong password")
        << py << ftp << QStringList{}
        << "Login Error: The Username and/or Password supplied are incorrect."
        << "wrong";
    QTest::newRow("certificate not trusted")
        << py << int(FtpConnection::FtpExplicitTlsData) << QStringList{}
        << "accept it with --trust " << QString();
    QTest::newRow("host key never seen") << ServerKind::Sftp << int(FtpConnection::Sftp)
                                         << QStringList{} << "--accept-new-host-key" << QString();
}

void TestCliUpload::failedUploadsExitWithOne() {
    QFETCH(ServerKind, kind);
    QFETCH(int, protocol);
    QFETCH(QStringList, serverArguments);
    QFETCH(QString, problem);
    QFETCH(QString, password);
    QVERIFY(saveFileBytes(out() + QStringLiteral("myform.swf"), QByteArray(2 * 1024 * 1024, 's')));
    const int port = startServer(kind, protocol, serverArguments);
    QVERIFY(port > 0);
    static const QStringList schemes{
        QStringLiteral("ftp"), QStringLiteral("sftp"), {}, QStringLiteral("ftpes")};
    const Run run = runCli(
        {QStringLiteral("upload"), form(), url(schemes.at(protocol), port, QStringLiteral("www"))},
        password.isNull() ? server_->password() : password);
    QCOMPARE(run.exitCode, 1);
    QVERIFY2((run.out + run.err).contains(problem), qPrintable(run.out + run.err));
}

// As ssh's accept-new: a key never seen is taken and remembered, a changed one is refused.
void TestCliUpload::newHostKeyIsAcceptedOnlyWhenAskedAndRemembered() {
    const QString firstKey = dir_->filePath(QStringLiteral("first-key"));
    const int port = startServer(ServerKind::Sftp, FtpConnection::Sftp, {}, firstKey);
    QVERIFY(port > 0);
    const QString fingerprint = server_->hostKeyFingerprint();
    const QStringList byAddress{QStringLiteral("upload"), form(),
                                url(QStringLiteral("sftp"), port, QStringLiteral("~/www"))};
    Run run = runCli(byAddress + QStringList{QStringLiteral("--accept-new-host-key")},
                     server_->password());
    QVERIFY2(run.exitCode == 0, qPrintable(run.out + run.err));
    QVERIFY(run.out.contains(QStringLiteral("Accepting the new host key ") + fingerprint));
    run = runCli(byAddress, server_->password()); // remembered
    QVERIFY2(run.exitCode == 0, qPrintable(run.out + run.err));

    // A site accepts its key the same way; then another server with another key answers it.
    ServerProfileData site = siteOf(QStringLiteral("Secure Site"), port);
    site.protocol = FtpConnection::Sftp;
    QVERIFY(storeSite(site));
    const QStringList bySite{QStringLiteral("upload"), form(), QStringLiteral("--site"),
                             site.itemName, QStringLiteral("--accept-new-host-key")};
    run = runCli(bySite);
    QVERIFY2(run.exitCode == 0, qPrintable(run.out + run.err));

    site.port = startServer(ServerKind::Sftp, FtpConnection::Sftp, {},
                            dir_->filePath(QStringLiteral("second-key")));
    QVERIFY(site.port > 0);
    QVERIFY(storeSite(site));
    run = runCli(bySite);
    QCOMPARE(run.exitCode, 1);
    QVERIFY2(run.err.contains(QStringLiteral("WARNING: The host key of 127.0.0.1 has changed!")),
             qPrintable(run.err));
}

void TestCliUpload::badArgumentsExitWithTwo_data() {
    QTest::addColumn<QStringList>("arguments"); // after "upload"; FORM stands for the form
    QTest::addColumn<QString>("password");      // null: none in the environment
    QTest::addColumn<QString>("message");

    const QString address = QStringLiteral("ftp://bob@127.0.0.1:1/www");
    QTest::newRow("no destination") << QStringList{"FORM"} << "pw"
                                    << "either as an address";
    QTest::newRow("both destinations") << QStringList{"FORM", address, "--site", "Home"} << "pw"
                                       << "either as an address";
    QTest::newRow("not an FTP address") << QStringList{"FORM", "http://127.0.0.1/"} << "pw"
                                        << "is not an ftp://";
    QTest::newRow("password in the address")
        << QStringList{"FORM", "ftp://bob:secret@127.0.0.1/"} << "pw"
        << "does not belong";
    QTest::newRow("SFTP without a user") << QStringList{"FORM", "sftp://127.0.0.1/www"} << "pw"
                                         << "names no user";
    QTest::newRow("no such site") << QStringList{"FORM", "--site", "Nowhere"} << "pw"
                                  << "There is no site named \"Nowhere\".";
    QTest::newRow("no password and no terminal")
        << QStringList{"FORM", address} << QString() << "No password";
    QTest::newRow("unreadable form") << QStringList{"/no/such/form.xml", address} << "pw"
                                     << "does not exist";
    QTest::newRow("--trust without a value") << QStringList{"FORM", address, "--trust"} << "pw"
                                             << "usage: formelion-cli upload FORM.xml [URL]";
}

void TestCliUpload::badArgumentsExitWithTwo() {
    QFETCH(QStringList, arguments);
    QFETCH(QString, password);
    QFETCH(QString, message);
    arguments.replaceInStrings(QRegularExpression(QStringLiteral("^FORM$")), form());
    const Run run = runCli(QStringList{QStringLiteral("upload")} + arguments, password);
    QCOMPARE(run.exitCode, 2);
    QVERIFY2(run.err.contains(message), qPrintable(run.err));
    QVERIFY(run.out.isEmpty());
}

QTEST_GUILESS_MAIN(TestCliUpload)
#include "tst_cli_upload.moc"
