#include "platform/ftp_client.h"
#include "platform/ftp_listing.h"
#include "platform/ftp_transcript.h"
#include "test_servers.h"
#include "test_support.h"

#include <QDeadlineTimer>
#include <QDir>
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
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Every wait for the client or a server is bounded by this.
constexpr int waitMs = 15000;
// A connection's time-out that no run of a test outlasts, in seconds.
constexpr int endlessSeconds = 24 * 60 * 60;

// Bytes of every value, with CR LF pairs that a text-mode transfer would change.
QByteArray sampleContent() {
    QByteArray content;
    // 40 rounds of the 256 byte values plus the 10 characters of "line\r\nend\n" give 40 × 266 =
    // 10640 bytes.
    for (int round = 0; round < 40; ++round) {
        for (int value = 0; value < 256; ++value)
            content.append(static_cast<char>(value));
        content.append("line\r\nend\n");
    }
    return content;
}

// A port on 127.0.0.1 where connections are taken but nothing is ever said.
class SilentListener {
public:
    SilentListener() {
        // Only family and host are set, so port 0 asks the kernel for a free port, which
        // getsockname() reads back. If any step fails, port_ stays 0.
        socket_ = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        auto* generic = reinterpret_cast<sockaddr*>(&address);
        // The backlog of 4 lets the kernel complete a client's connection before waitForCaller()
        // accepts it.
        if (socket_ >= 0 && ::bind(socket_, generic, length) == 0 && ::listen(socket_, 4) == 0 &&
            ::getsockname(socket_, generic, &length) == 0)
            port_ = ntohs(address.sin_port);
    }
    ~SilentListener() {
        // -1 marks a descriptor that was never opened; each open one is closed here.
        if (caller_ >= 0)
            ::close(caller_);
        if (socket_ >= 0)
            ::close(socket_);
    }

    int port() const { return port_; }

    // Takes the first connection made to the port, which then stays open and silent; false when
    // none came.
    bool waitForCaller() {
        pollfd listening{socket_, POLLIN, 0};
        // poll() returns 1 only when the listening descriptor became readable within waitMs.
        if (::poll(&listening, 1, waitMs) != 1)
            return false;
        // The accepted descriptor is never read or written until destruction, so the client sees
        // an open connection that never sends a greeting.
        caller_ = ::accept(socket_, nullptr, nullptr);
        return caller_ >= 0;
    }

private:
    int socket_ = -1;
    int caller_ = -1;
    int port_ = 0;
};

// Records what a transcript makes of the traffic.
class RecordedEvents : public FtpSessionEvents {
public:
    // Commands are recorded as "> command" and replies as "code <command> text". A reply that
    // answers no command, such as the greeting, gets an empty command.
    void commandSent(const QString& command) override {
        lines.append(QStringLiteral("> ") + command);
    }
    void replied(const QString& command, int code, const QString& text) override {
        lines.append(QStringLiteral("%1 <%2> %3").arg(code).arg(command, text));
    }
    // Upload progress is not recorded. stopRequested() always answers false, so the transcript is
    // never asked to stop.
    void uploaded(qint64, qint64) override {}
    bool stopRequested() override { return false; }

    QStringList lines;
};

// Gives, for example, "images folder 4096", the form the listing test compares.
QString describe(const RemoteEntry& entry) {
    return QStringLiteral("%1 %2 %3")
        .arg(entry.name, entry.isFolder ? u"folder" : u"file")
        .arg(entry.size);
}

// A client with a record of everything it signals.
struct ObservedClient {
    // Declared first, so the spies below are built after the client and destroyed before it. Every
    // spy exists from construction on, so no signal is missed.
    FtpClient client;
    QSignalSpy connected{&client, &FtpClient::connected};
    QSignalSpy connectFailed{&client, &FtpClient::connectFailed};
    QSignalSpy disconnected{&client, &FtpClient::disconnected};
    QSignalSpy listed{&client, &FtpClient::listed};
    QSignalSpy done{&client, &FtpClient::done};
    QSignalSpy progress{&client, &FtpClient::progress};
    QSignalSpy commands{&client, &FtpClient::commandSent};
    QSignalSpy replies{&client, &FtpClient::reply};

    // The first argument of every commandSent signal, in the order they were sent.
    QStringList commandsSent() const {
        QStringList sent;
        for (const QList<QVariant>& arguments : commands)
            sent.append(arguments.at(0).toString());
        return sent;
    }

    // True when any recorded reply names exactly this command and carries this code.
    bool hasReply(const QString& command, int code) const {
        for (const QList<QVariant>& arguments : replies) {
            if (arguments.at(0).toString() == command && arguments.at(1).toInt() == code)
                return true;
        }
        return false;
    }
};

// QSignalSpy::wait() returns at the first new signal, so the loop keeps waiting until count
// signals have come, all under one 15-second deadline. Each wait is at least 1 ms, so a spent
// deadline still gets one last check. False means the spy stayed below count.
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
    // Keeps the permission, setuid, setgid and sticky bits; -1 when stat() fails, for example when
    // the file is missing.
    return ::stat(QFile::encodeName(path).constData(), &status) == 0 ? status.st_mode & 07777 : -1;
}

// An ed25519 host key that no test server has, as a known-hosts entry would hold it.
const QString otherHostKey = QStringLiteral(
    "ssh-ed25519 AAAAC3NzaC1lZDI1NTE5AAAAIIQ66/M4Y7Nu8DKoz7FAkEvzNl78Q6LBTFwrrP0Hq7r2");
// Given as the user's trusted key when a test needs a trusted key that is not the server's.
const QString otherHostKeyFingerprint =
    QStringLiteral("SHA256:pZSz26zZpm02jo6zNDrYrVCegkF07bexDMbJg4y+qhM");

} // namespace

using ServerKind = TestServer::Kind;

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
    void sftpHostKeys_data();
    void sftpHostKeys();
    void silentServerEndsTheConnectionAttempt_data();
    void silentServerEndsTheConnectionAttempt();
    void lostServerEndsTheTransfer_data();
    void lostServerEndsTheTransfer();
    void destroyingTheClientStopsAtOnce_data();
    void destroyingTheClientStopsAtOnce();

private:
    // Starts a server of the kind for the protocol with the given root; its port, 0 on failure.
    int startServer(TestServer& server, ServerKind kind, int protocol, const QString& root,
                    const QStringList& arguments = {}, const QString& work = {});
    FtpConnection connectionTo(const TestServer& server, int port, int protocol) const;

    // Scratch folder for the whole run: it holds the redirected home, the certificate, the local
    // files to send and each server's default work folder.
    QTemporaryDir work_;
    TestCertificate certificate_;
    // Counts the servers started, so each default work folder is new: server-1, server-2 and so
    // on.
    int servers_ = 0;
};

void FtpClientTest::initTestCase() {
    QVERIFY(work_.isValid());
    // known_hosts is read from the home folder: ours, not the user's.
    QVERIFY(QDir().mkpath(work_.filePath(QStringLiteral("home/.ssh"))));
    qputenv("HOME", QFile::encodeName(work_.filePath(QStringLiteral("home"))));
    certificate_ = makeTestCertificate(work_.path());
    QCOMPARE(certificate_.fingerprint.size(), 95); // 32 hex pairs and 31 colons
}

// libcurl hands over traffic in pieces that need not end at line ends.
void FtpClientTest::transcriptPairsRepliesWithCommands() {
    RecordedEvents events;
    FtpTranscript transcript(events);
    // The greeting arrives split mid-line. Its "220-" lines continue it, and the line that starts
    // with a space does not end it; only "220 Ready." does. The whole reply is reported once, its
    // lines joined by LF with the CRs removed.
    transcript.received("220-Welcome\r\n220-to the ");
    transcript.received("server\r\n 220 is not the end\r\n220 Ready.\r\n");
    // Each sent command is reported without its CR LF, and the next reply is paired with it.
    transcript.sent("USER tester\r\n");
    transcript.received("331 Send the password.\r\n");
    transcript.sent("SITE CHMOD 666 data.txt\r\n");
    transcript.received("550 Not allowed.\r\n");
    // The same command sent again is paired with its own reply.
    transcript.sent("SITE CHMOD 666 data.txt\r\n");
    transcript.received("200 SITE CHMOD successful.\r\n");
    QCOMPARE(events.lines,
             QStringList({QStringLiteral("220 <> 220-Welcome\n220-to the server\n 220 is not the "
                                         "end\n220 Ready."),
                          QStringLiteral("> USER tester"),
                          QStringLiteral("331 <USER tester> 331 Send the password."),
                          QStringLiteral("> SITE CHMOD 666 data.txt"),
                          QStringLiteral("550 <SITE CHMOD 666 data.txt> 550 Not allowed."),
                          QStringLiteral("> SITE CHMOD 666 data.txt"),
                          QStringLiteral("200 <SITE CHMOD 666 data.txt> 200 SITE CHMOD "
                                         "successful.")}));
    // The refusal is kept for the explanation of a failure, until the next operation.
    QCOMPARE(transcript.errorReply(), QStringLiteral("550 Not allowed."));
    // The 200 that came after the 550 did not clear the held refusal; only this call does.
    transcript.forgetErrorReply();
    QVERIFY(transcript.errorReply().isEmpty());
}

void FtpClientTest::listingsOfUnixAndDosServers() {
    // The parser must drop the total line, ".", ".." and the line it cannot read, and keep names
    // that contain spaces. A symbolic link counts as a file named by the part before " -> ", with
    // the link's own size. The line with an ACL marker and a single owner column still parses, as
    // do DOS lines with two- or four-digit years, LF-only ends and <DIR> folders of size 0.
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
    // Entries keep the order of the listing.
    QCOMPARE(
        entries,
        QStringList({QStringLiteral("report 2021.txt file 1234"),
                     QStringLiteral("images folder 4096"), QStringLiteral("www file 11"),
                     QStringLiteral("cgi-bin folder 0"), QStringLiteral("form.html file 123456")}));
}

int FtpClientTest::startServer(TestServer& server, ServerKind kind, int protocol,
                               const QString& root, const QStringList& arguments,
                               const QString& work) {
    TestServer::Setup setup;
    setup.kind = kind;
    setup.protocol = protocol;
    setup.root = root;
    // An empty work gets a fresh server-N folder under work_; a caller that passes one chooses the
    // folder itself.
    setup.work =
        work.isEmpty() ? work_.filePath(QStringLiteral("server-%1").arg(++servers_)) : work;
    setup.tls = certificate_;
    setup.arguments = arguments;
    const int port = server.start(setup);
    // start() returns 0 on failure; the logged reason shows why the caller's QVERIFY on the port
    // failed.
    if (port == 0)
        qWarning("%s", qPrintable(server.error()));
    return port;
}

FtpConnection FtpClientTest::connectionTo(const TestServer& server, int port, int protocol) const {
    FtpConnection connection;
    connection.host = QStringLiteral("127.0.0.1");
    connection.port = port;
    connection.protocol = protocol;
    connection.login = server.login();
    connection.password = server.password();
    // Only the server's own host key is trusted, so SFTP can connect. No certificate fingerprint
    // is set, so a TLS connection is refused until a test sets one.
    connection.trustedHostKey = server.hostKeyFingerprint();
    // Short enough that a stuck connection ends well inside waitFor()'s 15 seconds.
    connection.timeoutSeconds = 10;
    return connection;
}

void FtpClientTest::sendsFilesOverEachProtocol_data() {
    QTest::addColumn<ServerKind>("kind");
    QTest::addColumn<int>("protocol");
    QTest::addColumn<bool>("passive");
    QTest::addColumn<bool>("chmodAllowed");
    QTest::addColumn<QStringList>("expectedCommands"); // beginnings of commands that must be sent

    const auto py = ServerKind::Pyftpdlib;
    // Each row names the server, the protocol, passive or active data connections and whether SITE
    // CHMOD is allowed. It also lists command prefixes that prove the mode was used, such as EPSV
    // for passive and EPRT for active.
    QTest::newRow("FTP, passive") << py << int(FtpConnection::Ftp) << true << true
                                  << QStringList{QStringLiteral("EPSV"), QStringLiteral("STOR")};
    QTest::newRow("FTP, active") << py << int(FtpConnection::Ftp) << false << true
                                 << QStringList{QStringLiteral("EPRT"), QStringLiteral("STOR")};
    QTest::newRow("explicit TLS") << py << int(FtpConnection::FtpExplicitTls) << true << true
                                  << QStringList{QStringLiteral("AUTH TLS"),
                                                 QStringLiteral("PROT C")};
    QTest::newRow("explicit TLS, active")
        << py << int(FtpConnection::FtpExplicitTls) << false << true
        << QStringList{QStringLiteral("PROT C"), QStringLiteral("EPRT")};
    QTest::newRow("explicit TLS, protected data")
        << py << int(FtpConnection::FtpExplicitTlsData) << true << true
        << QStringList{QStringLiteral("AUTH TLS"), QStringLiteral("PROT P")};
    // Some libcurl versions cannot protect an active data connection; the transfer must not
    // hang there either.
    QTest::newRow("implicit TLS, active") << py << int(FtpConnection::FtpImplicitTls) << false
                                          << true << QStringList{QStringLiteral("PROT P")};

    // vsftpd and proftpd insist that every data connection resumes the control connection's TLS
    // session; the second file is where that used to fail. vsftpd's anonymous login may not
    // change modes.
    const auto vs = ServerKind::Vsftpd;
    QTest::newRow("vsftpd, FTP") << vs << int(FtpConnection::Ftp) << true << false
                                 << QStringList{QStringLiteral("STOR")};
    QTest::newRow("vsftpd, explicit TLS") << vs << int(FtpConnection::FtpExplicitTls) << true
                                          << false << QStringList{QStringLiteral("PROT C")};
    QTest::newRow("vsftpd, protected data") << vs << int(FtpConnection::FtpExplicitTlsData) << true
                                            << false << QStringList{QStringLiteral("PROT P")};
    QTest::newRow("vsftpd, implicit TLS") << vs << int(FtpConnection::FtpImplicitTls) << true
                                          << false << QStringList{QStringLiteral("PROT P")};
    const auto pro = ServerKind::Proftpd;
    QTest::newRow("proftpd, FTP") << pro << int(FtpConnection::Ftp) << true << true
                                  << QStringList{QStringLiteral("STOR")};
    QTest::newRow("proftpd, protected data")
        << pro << int(FtpConnection::FtpExplicitTlsData) << true << true
        << QStringList{QStringLiteral("PROT P")};
    QTest::newRow("proftpd, implicit TLS") << pro << int(FtpConnection::FtpImplicitTls) << true
                                           << true << QStringList{QStringLiteral("PROT P")};

    // SFTP sends no FTP commands, so no prefixes are checked; its chmod is checked separately.
    QTest::newRow("SFTP") << ServerKind::Sftp << int(FtpConnection::Sftp) << true << true
                          << QStringList{};
}

// Connects, opens a folder relative to the login folder, sends two files into it, checks their
// sizes there, makes one writable for everyone and disconnects, checking what the server got.
void FtpClientTest::sendsFilesOverEachProtocol() {
    QFETCH(ServerKind, kind);
    QFETCH(int, protocol);
    QFETCH(bool, passive);
    QFETCH(bool, chmodAllowed);
    QFETCH(QStringList, expectedCommands);
    const bool sftp = protocol == FtpConnection::Sftp;

    QTemporaryDir root;
    QVERIFY(root.isValid());
    // The server root gets forms/old.txt of 5 bytes and the empty folder forms/pictures, so the
    // listing holds exactly two entries.
    QVERIFY(QDir(root.path()).mkpath(QStringLiteral("forms/pictures")));
    QVERIFY(saveFileBytes(root.filePath(QStringLiteral("forms/old.txt")), "12345"));
    const QString local = work_.filePath(QStringLiteral("data.txt"));
    const QString secondLocal = work_.filePath(QStringLiteral("second.bin"));
    const QByteArray content = sampleContent();
    // 21280 bytes, twice the first file, so the final progress can be told apart from the first
    // transfer's.
    const QByteArray secondContent = content + content;
    QVERIFY(saveFileBytes(local, content));
    QVERIFY(saveFileBytes(secondLocal, secondContent));

    TestServer server;
    const int port = startServer(server, kind, protocol, root.path());
    QVERIFY(port > 0);

    ObservedClient observed;
    FtpClient& client = observed.client;
    FtpConnection connection = connectionTo(server, port, protocol);
    connection.passive = passive;
    connection.trustedCertificate = certificate_.fingerprint;
    client.connectToHost(connection);
    QVERIFY(waitFor(observed.connected));
    QCOMPARE(observed.connectFailed.count(), 0);
    QVERIFY(client.isConnected());
    // vsftpd's anonymous login starts in its folder without a change of root, and so does
    // proftpd's when it does not run as root.
    const bool ownRoot =
        kind == ServerKind::Vsftpd || (kind == ServerKind::Proftpd && geteuid() != 0);
    // Remote paths end in a slash: "/" when the server changes root, otherwise the root's
    // canonical path plus "/".
    const QString loginFolder =
        ownRoot ? QDir(root.path()).canonicalPath() + u'/' : QStringLiteral("/");
    QCOMPARE(client.remotePath(), loginFolder);

    // A relative name, joined to the login folder; opening lists the folder and makes it current,
    // giving one listed and one done signal.
    client.openFolder(QStringLiteral("forms"));
    QVERIFY(waitFor(observed.done));
    QVERIFY(observed.done.last().at(0).value<FtpOutcome>().ok());
    QCOMPARE(observed.listed.count(), 1);
    QCOMPARE(client.remotePath(), loginFolder + QStringLiteral("forms/"));
    auto entries = observed.listed.last().at(0).value<QList<RemoteEntry>>();
    // Servers list in no set order, so the entries are sorted by name before checking.
    std::sort(entries.begin(), entries.end(),
              [](const RemoteEntry& a, const RemoteEntry& b) { return a.name < b.name; });
    QCOMPARE(entries.size(), 2);
    QCOMPARE(entries.at(0).name, QStringLiteral("old.txt"));
    QCOMPARE(entries.at(0).isFolder, false);
    QCOMPARE(entries.at(0).size, 5);
    QCOMPARE(entries.at(1).name, QStringLiteral("pictures"));
    QCOMPARE(entries.at(1).isFolder, true);

    // Both transfers are queued before any wait. done arrives once per operation, in order, so
    // entry 0 belongs to openFolder and entries 1 and 2 to the two puts.
    client.putFile(local, QStringLiteral("data.txt"));
    client.putFile(secondLocal, QStringLiteral("second.bin"));
    QVERIFY(waitFor(observed.done, 3));
    for (int operation = 1; operation < 3; ++operation) {
        const auto outcome = observed.done.at(operation).at(0).value<FtpOutcome>();
        QVERIFY2(outcome.ok(), qPrintable(outcome.text + u' ' + outcome.reply));
    }
    const QString onServer = root.filePath(QStringLiteral("forms/data.txt"));
    QCOMPARE(fileBytes(onServer), content);
    QCOMPARE(fileBytes(root.filePath(QStringLiteral("forms/second.bin"))), secondContent);
    QVERIFY(!observed.progress.isEmpty());
    // The last progress signal carries position and total, both 21280 once the second file is
    // fully sent.
    QCOMPARE(observed.progress.last().at(0).toLongLong(), secondContent.size());
    QCOMPARE(observed.progress.last().at(1).toLongLong(), secondContent.size());

    QSignalSpy sizes(&client, &FtpClient::fileSize);
    client.queryFileSize(QStringLiteral("second.bin"));
    // A missing file is reported with size -1 instead of failing the wait. Both queries add a done
    // signal, making five.
    client.queryFileSize(QStringLiteral("absent.txt"));
    QVERIFY(waitFor(observed.done, 5));
    QCOMPARE(sizes.count(), 2);
    QCOMPARE(sizes.at(0), (QVariantList{QStringLiteral("second.bin"), secondContent.size()}));
    QCOMPARE(sizes.at(1), (QVariantList{QStringLiteral("absent.txt"), qint64(-1)}));

    const QString chmod = QStringLiteral("SITE CHMOD 666 data.txt");
    client.sendCommand(chmod);
    QVERIFY(waitFor(observed.done, 6));
    const auto chmodOutcome = observed.done.last().at(0).value<FtpOutcome>();
    if (chmodAllowed) {
        QVERIFY2(chmodOutcome.ok(), qPrintable(chmodOutcome.text));
        // 0666 compares permission bits only, which modeOf() isolates.
        QCOMPARE(modeOf(onServer), 0666);
    } else {
        // Where SITE CHMOD is refused, the outcome is Refused with the server's 550 reply, and the
        // connection stays up.
        QCOMPARE(chmodOutcome.kind, FtpOutcome::Refused);
        QVERIFY2(chmodOutcome.reply.startsWith(QStringLiteral("550")),
                 qPrintable(chmodOutcome.reply));
        QVERIFY(client.isConnected());
    }

    const QStringList sent = observed.commandsSent();
    if (sftp) {
        // Over SFTP the command is reported as chmod with the full quoted path; with loginFolder
        // "/" it reads chmod 666 "/forms/data.txt".
        QVERIFY2(sent.contains(QStringLiteral("chmod 666 \"%1forms/data.txt\"").arg(loginFolder)),
                 qPrintable(sent.join(u'|')));
    } else {
        QVERIFY(sent.contains(chmod));
        if (!server.password().isEmpty()) {
            // The password goes out as typed; hiding it in the log is the window's business.
            QVERIFY(sent.contains(QStringLiteral("PASS ") + server.password()));
        }
        // Each expected entry is a prefix, so "STOR" matches "STOR data.txt".
        for (const QString& expected : expectedCommands) {
            QVERIFY2(
                std::any_of(sent.begin(), sent.end(),
                            [&](const QString& command) { return command.startsWith(expected); }),
                qPrintable(expected + QStringLiteral(" missing from ") + sent.join(u'|')));
        }
    }

    // Disconnecting adds a disconnected signal but no done, so the count stays at six.
    client.disconnectFromHost();
    QVERIFY(waitFor(observed.disconnected));
    QVERIFY(!client.isConnected());
    QCOMPARE(observed.done.count(), 6);
}

void FtpClientTest::wrongPasswordFailsTheConnection_data() {
    QTest::addColumn<ServerKind>("kind");
    QTest::addColumn<int>("protocol");
    QTest::newRow("pyftpdlib") << ServerKind::Pyftpdlib << int(FtpConnection::Ftp);
    QTest::newRow("proftpd") << ServerKind::Proftpd << int(FtpConnection::Ftp);
    QTest::newRow("SFTP") << ServerKind::Sftp << int(FtpConnection::Sftp);
}

void FtpClientTest::wrongPasswordFailsTheConnection() {
    QFETCH(ServerKind, kind);
    QFETCH(int, protocol);
    QTemporaryDir root;
    TestServer server;
    const int port = startServer(server, kind, protocol, root.path());
    QVERIFY(port > 0);

    ObservedClient observed;
    FtpConnection connection = connectionTo(server, port, protocol);
    // Prefixing the real password guarantees a wrong one.
    connection.password = QStringLiteral("not-") + server.password();
    observed.client.connectToHost(connection);
    QVERIFY(waitFor(observed.connectFailed));
    QCOMPARE(observed.connected.count(), 0);
    QVERIFY(!observed.client.isConnected());
    const auto failure = observed.connectFailed.last().at(0).value<FtpOutcome>();
    QCOMPARE(failure.kind, FtpOutcome::LoginRefused);
    QVERIFY(!failure.text.isEmpty());
    if (protocol == FtpConnection::Ftp) {
        // The server's 530 is paired with the PASS command as it was sent, password included, and
        // becomes the failure's reply.
        QVERIFY(observed.hasReply(QStringLiteral("PASS ") + connection.password, 530));
        QVERIFY(failure.reply.startsWith(QStringLiteral("530")));
    }

    // Nothing is open: an operation ends at once with an error.
    observed.client.putFile(certificate_.certificate, QStringLiteral("x"));
    QVERIFY(waitFor(observed.done));
    QCOMPARE(observed.done.last().at(0).value<FtpOutcome>().kind, FtpOutcome::NotConnected);
    // No disconnected signal comes, since no connection was ever up.
    QCOMPARE(observed.disconnected.count(), 0);
}

void FtpClientTest::unknownHostIsNotFound() {
    ObservedClient observed;
    FtpConnection connection;
    connection.port = 21;
    // The empty label makes the resolver give up without asking any name server.
    connection.host = QStringLiteral("no..such.host.invalid");
    observed.client.connectToHost(connection);
    QVERIFY(waitFor(observed.connectFailed));
    const auto failure = observed.connectFailed.last().at(0).value<FtpOutcome>();
    // The failure carries the fixed hostNotFoundText() and no fingerprint, since no server was
    // reached.
    QCOMPARE(failure.kind, FtpOutcome::HostNotFound);
    QCOMPARE(failure.text, FtpClient::hostNotFoundText());
    QCOMPARE(FtpClient::hostNotFoundText(), QStringLiteral("Host not found."));
    QVERIFY(failure.fingerprint.isEmpty());
}

// The test certificate is self-signed, so no authority vouches for it.
void FtpClientTest::unverifiedCertificateIsTrustedOnlyByItsFingerprint() {
    QTemporaryDir root;
    TestServer server;
    const int port =
        startServer(server, ServerKind::Pyftpdlib, FtpConnection::FtpExplicitTlsData, root.path());
    QVERIFY(port > 0);
    ObservedClient observed;
    FtpConnection connection = connectionTo(server, port, FtpConnection::FtpExplicitTlsData);

    // No fingerprint is trusted yet, so the attempt fails and reports the server's fingerprint for
    // the user to accept.
    observed.client.connectToHost(connection);
    QVERIFY(waitFor(observed.connectFailed));
    auto failure = observed.connectFailed.last().at(0).value<FtpOutcome>();
    QCOMPARE(failure.kind, FtpOutcome::UntrustedCertificate);
    QCOMPARE(failure.fingerprint, certificate_.fingerprint);
    // The password never went to the server that could not prove who it is.
    QVERIFY(!observed.commandsSent().contains(QStringLiteral("PASS ") + server.password()));

    // A wrong fingerprint of 32 zero bytes still fails, and the failure still names the real
    // fingerprint.
    connection.trustedCertificate = QStringLiteral("00").repeated(32);
    // The same client is used again after a failed attempt.
    observed.client.connectToHost(connection);
    QVERIFY(waitFor(observed.connectFailed, 2));
    failure = observed.connectFailed.last().at(0).value<FtpOutcome>();
    QCOMPARE(failure.fingerprint, certificate_.fingerprint);
    QCOMPARE(observed.connected.count(), 0);

    // Case and separators do not matter.
    connection.trustedCertificate = certificate_.fingerprint.toLower().remove(u':');
    observed.client.connectToHost(connection);
    QVERIFY(waitFor(observed.connected));
    QVERIFY(observed.client.isConnected());
    // Only now, with the certificate trusted, is the password sent.
    QVERIFY(observed.commandsSent().contains(QStringLiteral("PASS ") + server.password()));
}

void FtpClientTest::sftpHostKeys_data() {
    QTest::addColumn<QString>("knownHosts"); // what ~/.ssh/known_hosts lists for the server
    QTest::addColumn<QString>("trusted");    // the key the user trusts for it
    QTest::addColumn<int>("expected");       // FtpOutcome::Kind

    // "this" stands for the server's own key, "other" for otherHostKey and empty for nothing. The
    // server's key, listed or trusted, is enough to connect; a different trusted key fails as
    // changed.
    QTest::newRow("never seen") << ""
                                << "" << int(FtpOutcome::UnknownHostKey);
    QTest::newRow("trusted by the user") << ""
                                         << "this" << int(FtpOutcome::Success);
    QTest::newRow("listed in known_hosts") << "this"
                                           << "" << int(FtpOutcome::Success);
    QTest::newRow("another key trusted") << ""
                                         << "other" << int(FtpOutcome::ChangedHostKey);
    // OpenSSH's word on a changed key stands, whatever the user trusted.
    QTest::newRow("another key in known_hosts") << "other"
                                                << "this" << int(FtpOutcome::ChangedHostKey);
}

void FtpClientTest::sftpHostKeys() {
    QFETCH(QString, knownHosts);
    QFETCH(QString, trusted);
    QFETCH(int, expected);
    QTemporaryDir root;
    TestServer server;
    // Each row passes this same work folder, and the server's public key is read from host_key.pub
    // inside it.
    const QString work = work_.filePath(QStringLiteral("sftp-keys"));
    const int port =
        startServer(server, ServerKind::Sftp, FtpConnection::Sftp, root.path(), {}, work);
    QVERIFY(port > 0);
    const QString fingerprint = server.hostKeyFingerprint();
    QVERIFY(fingerprint.startsWith(QStringLiteral("SHA256:")));
    // Keeps the key type and base64 fields and drops any comment, as a known_hosts line holds
    // them.
    const QString publicKey =
        QString::fromLatin1(fileBytes(work + QStringLiteral("/host_key.pub"))).section(u' ', 0, 1);

    const QString listed = knownHosts == u"this"    ? publicKey
                           : knownHosts == u"other" ? otherHostKey
                                                    : QString();
    // The file lies under the HOME set in initTestCase(). Writing an empty file when nothing is
    // listed clears any entry left by an earlier row.
    const QString knownHostsFile = FtpConnection::userKnownHostsFile();
    QVERIFY(saveFileBytes(
        knownHostsFile,
        listed.isEmpty() ? QByteArray()
                         : QStringLiteral("[127.0.0.1]:%1 %2\n").arg(port).arg(listed).toLatin1()));

    ObservedClient observed;
    FtpConnection connection = connectionTo(server, port, FtpConnection::Sftp);
    // connectionTo() leaves knownHostsFile at its default, which must be this same file.
    QCOMPARE(connection.knownHostsFile, knownHostsFile);
    connection.trustedHostKey = trusted == u"this"    ? fingerprint
                                : trusted == u"other" ? otherHostKeyFingerprint
                                                      : QString();
    observed.client.connectToHost(connection);
    // Success is awaited on connected, anything else on connectFailed; every failure still reports
    // the server's fingerprint.
    QVERIFY(waitFor(expected == FtpOutcome::Success ? observed.connected : observed.connectFailed));
    if (expected != FtpOutcome::Success) {
        const auto failure = observed.connectFailed.last().at(0).value<FtpOutcome>();
        QCOMPARE(int(failure.kind), expected);
        QCOMPARE(failure.fingerprint, fingerprint);
        QVERIFY(!observed.client.isConnected());
    }
}

void FtpClientTest::silentServerEndsTheConnectionAttempt_data() {
    QTest::addColumn<int>("timeoutSeconds");
    QTest::addColumn<bool>("disconnectEarly");
    QTest::addColumn<int>("expected"); // FtpOutcome::Kind
    // A 1-second time-out ends the wait for the greeting as TimedOut.
    QTest::newRow("time-out passes") << 1 << false << int(FtpOutcome::TimedOut);
    // A time-out longer than any run of the test: only the disconnection can end the attempt.
    QTest::newRow("disconnection asked for")
        << endlessSeconds << true << int(FtpOutcome::Cancelled);
}

void FtpClientTest::silentServerEndsTheConnectionAttempt() {
    QFETCH(int, timeoutSeconds);
    QFETCH(bool, disconnectEarly);
    QFETCH(int, expected);
    SilentListener listener;
    QVERIFY(listener.port() > 0);
    ObservedClient observed;
    FtpConnection connection;
    connection.host = QStringLiteral("127.0.0.1");
    connection.port = listener.port();
    connection.timeoutSeconds = timeoutSeconds;

    observed.client.connectToHost(connection);
    QVERIFY(listener.waitForCaller()); // the client waits for the greeting now
    // Disconnecting while the greeting is awaited ends the attempt as Cancelled.
    if (disconnectEarly)
        observed.client.disconnectFromHost();
    QVERIFY(waitFor(observed.connectFailed));
    QCOMPARE(int(observed.connectFailed.last().at(0).value<FtpOutcome>().kind), expected);
    QCOMPARE(observed.connected.count(), 0);
    QVERIFY(!observed.client.isConnected());

    // The client works and signals in order: once a later operation is done, no disconnected()
    // of the attempt can follow.
    observed.client.openFolder(QStringLiteral("/"));
    QVERIFY(waitFor(observed.done));
    QCOMPARE(observed.done.last().at(0).value<FtpOutcome>().kind, FtpOutcome::NotConnected);
    QCOMPARE(observed.disconnected.count(), 0); // no connection was ever up
}

void FtpClientTest::lostServerEndsTheTransfer_data() {
    QTest::addColumn<QStringList>("misbehaviour"); // of the server script; reading slowly: killed
    QTest::addColumn<int>("expected");             // FtpOutcome::Kind
    // Dropping the connection and killing the server end as ConnectionLost, and a server that
    // stops reading ends as TimedOut. In the last row the test itself kills the server once the
    // client's progress passes 8 MiB.
    QTest::newRow("connection dropped")
        << QStringList{QStringLiteral("--drop-after"), QStringLiteral("65536")}
        << int(FtpOutcome::ConnectionLost);
    QTest::newRow("server stops reading")
        << QStringList{QStringLiteral("--stall-after"), QStringLiteral("65536")}
        << int(FtpOutcome::TimedOut);
    QTest::newRow("server killed")
        << QStringList{QStringLiteral("--read-limit"), QStringLiteral("4194304")}
        << int(FtpOutcome::ConnectionLost);
}

void FtpClientTest::lostServerEndsTheTransfer() {
    QFETCH(QStringList, misbehaviour);
    QFETCH(int, expected);
    QTemporaryDir root;
    TestServer server;
    const int port =
        startServer(server, ServerKind::Pyftpdlib, FtpConnection::Ftp, root.path(), misbehaviour);
    QVERIFY(port > 0);
    const QString local = work_.filePath(QStringLiteral("large.bin"));
    // More than the socket buffers on both sides hold, so that a server that stops reading
    // stops the transfer.
    QVERIFY(saveFileBytes(local, QByteArray(48 * 1024 * 1024, 'x')));

    ObservedClient observed;
    FtpConnection connection = connectionTo(server, port, FtpConnection::Ftp);
    // Two seconds lets the row whose server stops reading time out quickly.
    connection.timeoutSeconds = 2;
    observed.client.connectToHost(connection);
    QVERIFY(waitFor(observed.connected));
    if (misbehaviour.first() == u"--read-limit") {
        // The slot takes only the first progress argument, the position. Past 8388608 bytes it
        // kills the server in the middle of the transfer.
        connect(&observed.client, &FtpClient::progress, this, [&server](qint64 position) {
            if (position > 8 * 1024 * 1024)
                server.kill();
        });
    }

    observed.client.putFile(local, QStringLiteral("large.bin"));
    QVERIFY(waitFor(observed.done));
    const auto outcome = observed.done.last().at(0).value<FtpOutcome>();
    QVERIFY2(
        int(outcome.kind) == expected,
        qPrintable(QStringLiteral("%1: %2 %3").arg(outcome.kind).arg(outcome.text, outcome.reply)));
    QVERIFY(!outcome.text.isEmpty());
    // After the failed transfer, the client also reports the connection gone, exactly once.
    QVERIFY(waitFor(observed.disconnected));
    QVERIFY(!observed.client.isConnected());

    // A later operation fails at once as NotConnected and brings no second disconnection.
    observed.client.putFile(local, QStringLiteral("again.bin"));
    QVERIFY(waitFor(observed.done, 2));
    QCOMPARE(observed.done.last().at(0).value<FtpOutcome>().kind, FtpOutcome::NotConnected);
    QCOMPARE(observed.disconnected.count(), 1);
}

void FtpClientTest::destroyingTheClientStopsAtOnce_data() {
    QTest::addColumn<bool>("sending"); // or still connecting
    QTest::newRow("connecting to a silent server") << false;
    QTest::newRow("sending to a server that stopped reading") << true;
}

// Quitting the program destroys the client in whatever it is doing, while it waits for a server
// that says nothing. The time-out is endless, so the destruction returns only when it stops the
// wait itself; if it did not, the test would hang until its harness ends it.
void FtpClientTest::destroyingTheClientStopsAtOnce() {
    QFETCH(bool, sending);
    QTemporaryDir root;
    TestServer server;
    // Made in both rows, but connected to only in the row that is still connecting.
    SilentListener listener;
    // Held by pointer, so reset() below destroys the client and its spies at a chosen moment while
    // the client is waiting.
    auto observed = std::make_unique<ObservedClient>();
    FtpConnection connection;
    if (sending) {
        const int port = startServer(server, ServerKind::Pyftpdlib, FtpConnection::Ftp, root.path(),
                                     {QStringLiteral("--stall-after"), QStringLiteral("65536")});
        QVERIFY(port > 0);
        connection = connectionTo(server, port, FtpConnection::Ftp);
    } else {
        connection.host = QStringLiteral("127.0.0.1");
        connection.port = listener.port();
    }
    // An endless time-out means no time-out can end the wait; only destruction can.
    connection.timeoutSeconds = endlessSeconds;
    observed->client.connectToHost(connection);
    if (sending) {
        const QString local = work_.filePath(QStringLiteral("large.bin"));
        QVERIFY(saveFileBytes(local, QByteArray(48 * 1024 * 1024, 'x')));
        QVERIFY(waitFor(observed->connected));
        observed->client.putFile(local, QStringLiteral("large.bin"));
        // The server prints STALLED once it stops reading, so the transfer is known to be blocked
        // before the client is destroyed.
        QVERIFY(server.waitForLine("STALLED"));
    } else {
        // Once the listener has accepted, the client is waiting for a greeting that never comes.
        QVERIFY(listener.waitForCaller());
    }

    // The spies go first, then the client; the test passes if this call returns.
    observed.reset();
}

// Runs the tests with a non-GUI application object, since no windows are involved.
QTEST_GUILESS_MAIN(FtpClientTest)
#include "tst_ftp_client.moc"
