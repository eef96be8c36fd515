#include "platform/ftp_client.h"
#include "platform/ftp_listing.h"
#include "platform/ftp_transcript.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRandomGenerator>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Every wait for the client or a server is bounded by this.
constexpr int waitMs = 15000;

// Debian's interpreter, which has pyftpdlib; another python3 may come first on PATH.
const QString python = QStringLiteral("/usr/bin/python3");
// The SFTP server script creates this system login when it is missing (which needs root) and
// gives it a new password on every run.
const QString sftpUser = QStringLiteral("formelion-sftp");

// Bytes of every value, with CR LF pairs that a text-mode transfer would change.
QByteArray sampleContent() {
    QByteArray content;
    for (int round = 0; round < 40; ++round) {
        for (int value = 0; value < 256; ++value)
            content.append(static_cast<char>(value));
        content.append("line\r\nend\n");
    }
    return content;
}

bool writeFile(const QString& path, const QByteArray& content) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(content) == content.size();
}

QByteArray readFile(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Runs a tool to its end; true when it succeeded.
bool runTool(const QString& program, const QStringList& arguments, QByteArray* output = nullptr) {
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(waitMs) || process.exitStatus() != QProcess::NormalExit ||
        process.exitCode() != 0)
        return false;
    if (output)
        *output = process.readAllStandardOutput();
    return true;
}

// One of the server scripts beside this test. It prints "PORT <n>" when it listens; it is
// stopped when this goes, and stops itself after a minute in any case.
class TestServer {
public:
    ~TestServer() {
        if (process_.state() == QProcess::NotRunning)
            return;
        process_.terminate();
        if (!process_.waitForFinished(5000)) {
            process_.kill();
            process_.waitForFinished(5000);
        }
    }

    // The port, or 0 when the server did not start.
    int start(const QString& script, const QStringList& arguments) {
        process_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        process_.start(python, QStringList{script} + arguments);
        const QDeadlineTimer deadline(waitMs);
        while (!process_.canReadLine() && process_.waitForReadyRead(static_cast<int>(
                                              qMax<qint64>(1, deadline.remainingTime())))) {
        }
        const QByteArray line = process_.readLine().trimmed();
        return line.startsWith("PORT ") ? line.mid(5).toInt() : 0;
    }

private:
    QProcess process_;
};

// A port on 127.0.0.1 where connections are taken but nothing is ever said.
class SilentListener {
public:
    SilentListener() {
        socket_ = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        auto* generic = reinterpret_cast<sockaddr*>(&address);
        if (socket_ >= 0 && ::bind(socket_, generic, length) == 0 && ::listen(socket_, 4) == 0 &&
            ::getsockname(socket_, generic, &length) == 0)
            port_ = ntohs(address.sin_port);
    }
    ~SilentListener() {
        if (socket_ >= 0)
            ::close(socket_);
    }

    int port() const { return port_; }

private:
    int socket_ = -1;
    int port_ = 0;
};

// Records what a transcript makes of the traffic.
class RecordedEvents : public FtpSessionEvents {
public:
    void commandSent(const QString& command) override {
        lines.append(QStringLiteral("> ") + command);
    }
    void replied(const QString& command, int code, const QString& text) override {
        lines.append(QStringLiteral("%1 <%2> %3").arg(code).arg(command, text));
    }
    void uploaded(qint64, qint64) override {}
    bool stopRequested() override { return false; }

    QStringList lines;
};

QString describe(const RemoteEntry& entry) {
    return QStringLiteral("%1 %2 %3")
        .arg(entry.name, entry.isFolder ? u"folder" : u"file")
        .arg(entry.size);
}

// A client with a record of everything it signals.
struct ObservedClient {
    FtpClient client;
    QSignalSpy connected{&client, &FtpClient::connected};
    QSignalSpy connectFailed{&client, &FtpClient::connectFailed};
    QSignalSpy disconnected{&client, &FtpClient::disconnected};
    QSignalSpy listed{&client, &FtpClient::listed};
    QSignalSpy done{&client, &FtpClient::done};
    QSignalSpy progress{&client, &FtpClient::progress};
    QSignalSpy commands{&client, &FtpClient::commandSent};
    QSignalSpy replies{&client, &FtpClient::reply};

    QStringList commandsSent() const {
        QStringList sent;
        for (const QList<QVariant>& arguments : commands)
            sent.append(arguments.at(0).toString());
        return sent;
    }

    bool hasReply(const QString& command, int code) const {
        for (const QList<QVariant>& arguments : replies) {
            if (arguments.at(0).toString() == command && arguments.at(1).toInt() == code)
                return true;
        }
        return false;
    }
};

bool waitFor(QSignalSpy& spy, int count = 1) {
    const QDeadlineTimer deadline(waitMs);
    while (spy.count() < count) {
        if (!spy.wait(static_cast<int>(qMax<qint64>(1, deadline.remainingTime()))))
            return spy.count() >= count;
    }
    return true;
}

int modeOf(const QString& path) {
    struct stat status {};
    return ::stat(QFile::encodeName(path).constData(), &status) == 0 ? status.st_mode & 07777 : -1;
}

bool isSftpPossible() {
    return geteuid() == 0 && QFileInfo::exists(QStringLiteral("/usr/sbin/sshd"));
}

} // namespace

class FtpClientTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();

    void transcriptPairsRepliesWithCommands();
    void listingsOfUnixAndDosServers();

    void sendsFilesOverEachProtocol_data();
    void sendsFilesOverEachProtocol();
    void wrongPasswordFailsTheConnection_data();
    void wrongPasswordFailsTheConnection();
    void unknownHostIsNotFound();
    void unverifiedCertificateIsTrustedOnlyByItsFingerprint();
    void silentServerEndsTheConnectionAttempt_data();
    void silentServerEndsTheConnectionAttempt();
    void lostServerEndsTheTransfer_data();
    void lostServerEndsTheTransfer();

private:
    // Starts a server for the protocol with the given root; returns its port, 0 on failure.
    int startServer(TestServer& server, int protocol, const QString& root,
                    const QStringList& extraArguments = {});
    FtpConnection connectionTo(int port, int protocol) const;

    QTemporaryDir work_;
    QString certificate_;
    QString key_;
    QString fingerprint_;
    QString password_;
};

void FtpClientTest::initTestCase() {
    QVERIFY(work_.isValid());
    password_ = QStringLiteral("pw-%1").arg(QRandomGenerator::global()->generate64(), 0, 36);
    certificate_ = work_.filePath(QStringLiteral("cert.pem"));
    key_ = work_.filePath(QStringLiteral("key.pem"));
    QVERIFY(runTool(QStringLiteral("openssl"),
                    {QStringLiteral("req"), QStringLiteral("-x509"), QStringLiteral("-newkey"),
                     QStringLiteral("ec"), QStringLiteral("-pkeyopt"),
                     QStringLiteral("ec_paramgen_curve:prime256v1"), QStringLiteral("-nodes"),
                     QStringLiteral("-days"), QStringLiteral("2"), QStringLiteral("-subj"),
                     QStringLiteral("/CN=localhost"), QStringLiteral("-keyout"), key_,
                     QStringLiteral("-out"), certificate_}));
    QByteArray printed;
    QVERIFY(runTool(QStringLiteral("openssl"),
                    {QStringLiteral("x509"), QStringLiteral("-in"), certificate_,
                     QStringLiteral("-noout"), QStringLiteral("-fingerprint"),
                     QStringLiteral("-sha256")},
                    &printed));
    fingerprint_ = QString::fromLatin1(printed.mid(printed.indexOf('=') + 1).trimmed());
    QCOMPARE(fingerprint_.size(), 95); // 32 hex pairs and 31 colons
}

// libcurl hands over traffic in pieces that need not end at line ends.
void FtpClientTest::transcriptPairsRepliesWithCommands() {
    RecordedEvents events;
    FtpTranscript transcript(events);
    transcript.received("220-Welcome\r\n220-to the ");
    transcript.received("server\r\n 220 is not the end\r\n220 Ready.\r\n");
    transcript.sent("USER tester\r\n");
    transcript.received("331 Send the password.\r\n");
    transcript.sent("SITE CHMOD 666 data.txt\r\n");
    transcript.received("200 SITE CHMOD successful.\r\n");
    QCOMPARE(events.lines,
             QStringList({QStringLiteral("220 <> 220-Welcome\n220-to the server\n 220 is not the "
                                         "end\n220 Ready."),
                          QStringLiteral("> USER tester"),
                          QStringLiteral("331 <USER tester> 331 Send the password."),
                          QStringLiteral("> SITE CHMOD 666 data.txt"),
                          QStringLiteral("200 <SITE CHMOD 666 data.txt> 200 SITE CHMOD "
                                         "successful.")}));
}

void FtpClientTest::listingsOfUnixAndDosServers() {
    const QByteArray listing =
        "total 24\r\n"
        "drwxr-xr-x   2 web  web      4096 Mar  3 10:00 .\r\n"
        "drwxr-xr-x   9 web  web      4096 Mar  3 10:00 ..\r\n"
        "-rw-r--r--   1 1000 1000     1234 Jan  5  2021 report 2021.txt\r\n"
        "drwxr-x---+  3 owner         4096 Mar  3 10:00 images\r\n"
        "lrwxrwxrwx   1 web  web        11 Mar  3 10:00 www -> public_html\r\n"
        "03-03-24  10:00AM       <DIR>          cgi-bin\r\n"
        "03-03-2024  01:15PM            123456 form.html\n"
        "not a listing line\r\n";
    QStringList entries;
    for (const RemoteEntry& entry : parseFtpListing(listing))
        entries.append(describe(entry));
    QCOMPARE(
        entries,
        QStringList({QStringLiteral("report 2021.txt file 1234"),
                     QStringLiteral("images folder 4096"), QStringLiteral("www file 11"),
                     QStringLiteral("cgi-bin folder 0"), QStringLiteral("form.html file 123456")}));
}

int FtpClientTest::startServer(TestServer& server, int protocol, const QString& root,
                               const QStringList& extraArguments) {
    // Not QFINDTESTDATA: a compiler cache may hand the test a relative source path, which it
    // then looks up from the wrong folder.
    const QString folder = QStringLiteral(QT_TESTCASE_SOURCEDIR "/platform/ftp_servers");
    if (protocol == FtpConnection::Sftp) {
        return server.start(folder + QStringLiteral("/sftp_server.py"),
                            QStringList{QStringLiteral("--root"), root, QStringLiteral("--work"),
                                        work_.path(), QStringLiteral("--user"), sftpUser,
                                        QStringLiteral("--password"), password_} +
                                extraArguments);
    }
    // Indexed by protocol; SFTP has a server of its own.
    static const QStringList tlsModes{QStringLiteral("none"),
                                      {},
                                      QStringLiteral("explicit"),
                                      QStringLiteral("explicit-data"),
                                      QStringLiteral("implicit")};
    return server.start(folder + QStringLiteral("/ftp_server.py"),
                        QStringList{QStringLiteral("--root"), root, QStringLiteral("--user"),
                                    QStringLiteral("tester"), QStringLiteral("--password"),
                                    password_, QStringLiteral("--tls"), tlsModes.at(protocol),
                                    QStringLiteral("--cert"), certificate_, QStringLiteral("--key"),
                                    key_} +
                            extraArguments);
}

FtpConnection FtpClientTest::connectionTo(int port, int protocol) const {
    FtpConnection connection;
    connection.host = QStringLiteral("127.0.0.1");
    connection.port = port;
    connection.protocol = protocol;
    connection.login = protocol == FtpConnection::Sftp ? sftpUser : QStringLiteral("tester");
    connection.password = password_;
    connection.timeoutSeconds = 10;
    return connection;
}

void FtpClientTest::sendsFilesOverEachProtocol_data() {
    QTest::addColumn<int>("protocol");
    QTest::addColumn<bool>("passive");
    QTest::addColumn<QStringList>("expectedCommands"); // beginnings of commands that must be sent

    QTest::newRow("FTP, passive") << int(FtpConnection::Ftp) << true
                                  << QStringList{QStringLiteral("EPSV"), QStringLiteral("STOR")};
    QTest::newRow("FTP, active") << int(FtpConnection::Ftp) << false
                                 << QStringList{QStringLiteral("EPRT"), QStringLiteral("STOR")};
    QTest::newRow("SFTP") << int(FtpConnection::Sftp) << true << QStringList{};
    QTest::newRow("explicit TLS") << int(FtpConnection::FtpExplicitTls) << true
                                  << QStringList{QStringLiteral("AUTH TLS"),
                                                 QStringLiteral("PROT C")};
    QTest::newRow("explicit TLS, active")
        << int(FtpConnection::FtpExplicitTls) << false
        << QStringList{QStringLiteral("PROT C"), QStringLiteral("EPRT")};
    QTest::newRow("explicit TLS, protected data")
        << int(FtpConnection::FtpExplicitTlsData) << true
        << QStringList{QStringLiteral("AUTH TLS"), QStringLiteral("PROT P")};
    // Some libcurl versions cannot protect an active data connection; the transfer must not
    // hang there either.
    QTest::newRow("implicit TLS, active")
        << int(FtpConnection::FtpImplicitTls) << false << QStringList{QStringLiteral("PROT P")};
}

// Connects, opens a folder relative to the login folder, sends a file into it, makes the file
// writable for everyone and disconnects, checking what the server got.
void FtpClientTest::sendsFilesOverEachProtocol() {
    QFETCH(int, protocol);
    QFETCH(bool, passive);
    QFETCH(QStringList, expectedCommands);
    const bool sftp = protocol == FtpConnection::Sftp;
    if (sftp && !isSftpPossible())
        QSKIP("SFTP needs root (for a login of its own) and sshd");

    QTemporaryDir root;
    QVERIFY(root.isValid());
    QVERIFY(QDir(root.path()).mkpath(QStringLiteral("forms/pictures")));
    QVERIFY(writeFile(root.filePath(QStringLiteral("forms/old.txt")), "12345"));
    const QString local = work_.filePath(QStringLiteral("data.txt"));
    const QByteArray content = sampleContent();
    QVERIFY(writeFile(local, content));

    TestServer server;
    const int port = startServer(server, protocol, root.path());
    QVERIFY(port > 0);

    ObservedClient observed;
    FtpClient& client = observed.client;
    FtpConnection connection = connectionTo(port, protocol);
    connection.passive = passive;
    if (protocol != FtpConnection::Ftp && !sftp)
        connection.trustedCertificate = fingerprint_;
    client.connectToHost(connection);
    QVERIFY(waitFor(observed.connected));
    QCOMPARE(observed.connectFailed.count(), 0);
    QVERIFY(client.isConnected());
    const QString loginFolder =
        sftp ? QDir(root.path()).canonicalPath() + u'/' : QStringLiteral("/");
    QCOMPARE(client.remotePath(), loginFolder);

    client.openFolder(QStringLiteral("forms"));
    QVERIFY(waitFor(observed.done));
    QCOMPARE(observed.done.last().at(0).toInt(), 0);
    QCOMPARE(observed.listed.count(), 1);
    QCOMPARE(client.remotePath(), loginFolder + QStringLiteral("forms/"));
    auto entries = observed.listed.last().at(0).value<QList<RemoteEntry>>();
    std::sort(entries.begin(), entries.end(),
              [](const RemoteEntry& a, const RemoteEntry& b) { return a.name < b.name; });
    QCOMPARE(entries.size(), 2);
    QCOMPARE(entries.at(0).name, QStringLiteral("old.txt"));
    QCOMPARE(entries.at(0).isFolder, false);
    QCOMPARE(entries.at(0).size, 5);
    QCOMPARE(entries.at(1).name, QStringLiteral("pictures"));
    QCOMPARE(entries.at(1).isFolder, true);

    client.putFile(local, QStringLiteral("data.txt"));
    QVERIFY(waitFor(observed.done, 2));
    QCOMPARE(observed.done.last().at(0).toInt(), 0);
    const QString onServer = root.filePath(QStringLiteral("forms/data.txt"));
    QCOMPARE(readFile(onServer), content);
    QVERIFY(!observed.progress.isEmpty());
    QCOMPARE(observed.progress.last().at(0).toLongLong(), content.size());
    QCOMPARE(observed.progress.last().at(1).toLongLong(), content.size());

    const QString chmod = QStringLiteral("SITE CHMOD 666 data.txt");
    client.sendCommand(chmod);
    QVERIFY(waitFor(observed.done, 3));
    QCOMPARE(observed.done.last().at(0).toInt(), 0);
    QCOMPARE(modeOf(onServer), 0666);

    const QStringList sent = observed.commandsSent();
    if (sftp) {
        QVERIFY2(sent.contains(QStringLiteral("chmod 666 \"%1forms/data.txt\"").arg(loginFolder)),
                 qPrintable(sent.join(u'|')));
    } else {
        // The password goes out as typed; hiding it in the log is the window's business.
        QVERIFY(sent.contains(QStringLiteral("PASS ") + password_));
        QVERIFY(sent.contains(chmod));
        QVERIFY(observed.hasReply(chmod, 200));
        for (const QString& expected : expectedCommands) {
            QVERIFY2(
                std::any_of(sent.begin(), sent.end(),
                            [&](const QString& command) { return command.startsWith(expected); }),
                qPrintable(expected + QStringLiteral(" missing from ") + sent.join(u'|')));
        }
    }

    client.disconnectFromHost();
    QVERIFY(waitFor(observed.disconnected));
    QVERIFY(!client.isConnected());
    QCOMPARE(observed.done.count(), 3);
}

void FtpClientTest::wrongPasswordFailsTheConnection_data() {
    QTest::addColumn<int>("protocol");
    QTest::newRow("FTP") << int(FtpConnection::Ftp);
    QTest::newRow("SFTP") << int(FtpConnection::Sftp);
}

void FtpClientTest::wrongPasswordFailsTheConnection() {
    QFETCH(int, protocol);
    if (protocol == FtpConnection::Sftp && !isSftpPossible())
        QSKIP("SFTP needs root (for a login of its own) and sshd");
    QTemporaryDir root;
    TestServer server;
    const int port = startServer(server, protocol, root.path());
    QVERIFY(port > 0);

    ObservedClient observed;
    FtpConnection connection = connectionTo(port, protocol);
    connection.password = QStringLiteral("not-") + password_;
    observed.client.connectToHost(connection);
    QVERIFY(waitFor(observed.connectFailed));
    QCOMPARE(observed.connected.count(), 0);
    QVERIFY(!observed.client.isConnected());
    QVERIFY(!observed.connectFailed.last().at(0).toString().isEmpty());
    if (protocol == FtpConnection::Ftp)
        QVERIFY(observed.hasReply(QStringLiteral("PASS ") + connection.password, 530));

    // Nothing is open: an operation ends at once with an error.
    observed.client.putFile(work_.filePath(QStringLiteral("cert.pem")), QStringLiteral("x"));
    QVERIFY(waitFor(observed.done));
    QVERIFY(observed.done.last().at(0).toInt() != 0);
    QCOMPARE(observed.disconnected.count(), 0);
}

void FtpClientTest::unknownHostIsNotFound() {
    ObservedClient observed;
    FtpConnection connection = connectionTo(21, FtpConnection::Ftp);
    // The empty label makes the resolver give up without asking any name server.
    connection.host = QStringLiteral("no..such.host.invalid");
    observed.client.connectToHost(connection);
    QVERIFY(waitFor(observed.connectFailed));
    QCOMPARE(observed.connectFailed.last().at(0).toString(), FtpClient::hostNotFoundText());
    QCOMPARE(FtpClient::hostNotFoundText(), QStringLiteral("Host not found."));
    QVERIFY(observed.connectFailed.last().at(1).toString().isEmpty());
}

// The test certificate is self-signed, so no authority vouches for it.
void FtpClientTest::unverifiedCertificateIsTrustedOnlyByItsFingerprint() {
    QTemporaryDir root;
    TestServer server;
    const int port = startServer(server, FtpConnection::FtpExplicitTlsData, root.path());
    QVERIFY(port > 0);
    ObservedClient observed;
    FtpConnection connection = connectionTo(port, FtpConnection::FtpExplicitTlsData);

    observed.client.connectToHost(connection);
    QVERIFY(waitFor(observed.connectFailed));
    QCOMPARE(observed.connectFailed.last().at(1).toString(), fingerprint_);
    // The password never went to the server that could not prove who it is.
    QVERIFY(!observed.commandsSent().contains(QStringLiteral("PASS ") + password_));

    connection.trustedCertificate = QStringLiteral("00").repeated(32);
    observed.client.connectToHost(connection);
    QVERIFY(waitFor(observed.connectFailed, 2));
    QCOMPARE(observed.connectFailed.last().at(1).toString(), fingerprint_);
    QCOMPARE(observed.connected.count(), 0);

    // Case and separators do not matter.
    connection.trustedCertificate = fingerprint_.toLower().remove(u':');
    observed.client.connectToHost(connection);
    QVERIFY(waitFor(observed.connected));
    QVERIFY(observed.client.isConnected());
    QVERIFY(observed.commandsSent().contains(QStringLiteral("PASS ") + password_));
}

void FtpClientTest::silentServerEndsTheConnectionAttempt_data() {
    QTest::addColumn<int>("timeoutSeconds");
    QTest::addColumn<bool>("disconnectEarly");
    QTest::newRow("time-out passes") << 1 << false;
    QTest::newRow("disconnection asked for") << 60 << true;
}

void FtpClientTest::silentServerEndsTheConnectionAttempt() {
    QFETCH(int, timeoutSeconds);
    QFETCH(bool, disconnectEarly);
    SilentListener listener;
    QVERIFY(listener.port() > 0);
    ObservedClient observed;
    FtpConnection connection = connectionTo(listener.port(), FtpConnection::Ftp);
    connection.timeoutSeconds = timeoutSeconds;

    QElapsedTimer elapsed;
    elapsed.start();
    observed.client.connectToHost(connection);
    if (disconnectEarly) {
        QTest::qWait(300);
        observed.client.disconnectFromHost();
    }
    QVERIFY(waitFor(observed.connectFailed));
    QVERIFY2(elapsed.elapsed() < 4000, qPrintable(QString::number(elapsed.elapsed())));
    QCOMPARE(observed.connected.count(), 0);
    QVERIFY(!observed.client.isConnected());
    QTest::qWait(100);
    QCOMPARE(observed.disconnected.count(), 0); // no connection was ever up
}

void FtpClientTest::lostServerEndsTheTransfer_data() {
    QTest::addColumn<QString>("misbehaviour");
    QTest::newRow("connection dropped") << QStringLiteral("--drop-after");
    QTest::newRow("server stops reading") << QStringLiteral("--stall-after");
}

void FtpClientTest::lostServerEndsTheTransfer() {
    QFETCH(QString, misbehaviour);
    QTemporaryDir root;
    TestServer server;
    const int port = startServer(server, FtpConnection::Ftp, root.path(),
                                 {misbehaviour, QStringLiteral("65536")});
    QVERIFY(port > 0);
    const QString local = work_.filePath(QStringLiteral("large.bin"));
    // More than the socket buffers on both sides hold, so that a server that stops reading
    // stops the transfer.
    QVERIFY(writeFile(local, QByteArray(48 * 1024 * 1024, 'x')));

    ObservedClient observed;
    FtpConnection connection = connectionTo(port, FtpConnection::Ftp);
    connection.timeoutSeconds = 2;
    observed.client.connectToHost(connection);
    QVERIFY(waitFor(observed.connected));

    QElapsedTimer elapsed;
    elapsed.start();
    observed.client.putFile(local, QStringLiteral("large.bin"));
    QVERIFY(waitFor(observed.done));
    QVERIFY(observed.done.last().at(0).toInt() != 0);
    QVERIFY(!observed.done.last().at(1).toString().isEmpty());
    // libcurl sees a stall once its five-second average speed has dropped; then the time-out runs.
    QVERIFY2(elapsed.elapsed() < 12000, qPrintable(QString::number(elapsed.elapsed())));
    QVERIFY(waitFor(observed.disconnected));
    QVERIFY(!observed.client.isConnected());

    observed.client.putFile(local, QStringLiteral("again.bin"));
    QVERIFY(waitFor(observed.done, 2));
    QVERIFY(observed.done.last().at(0).toInt() != 0);
    QCOMPARE(observed.disconnected.count(), 1);
}

QTEST_GUILESS_MAIN(FtpClientTest)
#include "tst_ftp_client.moc"
