/*
 * Runs one of the Python test servers as a child process with a fresh login, learns its port from
 * the first line the server prints, and ends it on stop(), kill() or destruction. start() builds
 * the script's arguments from the Setup's kind, adding TLS options and the files that
 * makeTestCertificate creates with two openssl runs. The QProcess, the work folder and the
 * credentials persist from start(), so waitForLine, hostKeyFingerprint and the accessors read them
 * afterwards.
 */
#include "test_servers.h"

#include "test_support.h"

#include <QByteArray>
#include <QDeadlineTimer>
#include <QDir>
#include <QRandomGenerator>

namespace {

// One 30-second limit covers server start-up, each waitForLine, each openssl run and the waits in
// stop() and kill().
constexpr int kStartMs = 30000;

// Debian's interpreter, which has pyftpdlib and asyncssh; another python3 may come first on PATH.
const QString kPython = QStringLiteral("/usr/bin/python3");

QString script(const char* name) {
    return QStringLiteral(FORMELION_TEST_SERVERS_DIR "/") + QLatin1String(name);
}

// Indexed by FtpConnection::Protocol; SFTP has a server of its own.
QString tlsMode(int protocol) {
    static const QStringList modes{QStringLiteral("none"), QStringLiteral("none"),
                                   QStringLiteral("explicit"), QStringLiteral("explicit-data"),
                                   QStringLiteral("implicit")};
    // Protocol 3 gives "explicit-data"; an index outside the list falls back to "none".
    return modes.value(protocol, QStringLiteral("none"));
}

QStringList tlsArguments(const TestServer::Setup& setup) {
    QStringList arguments{QStringLiteral("--tls"), tlsMode(setup.protocol)};
    if (tlsMode(setup.protocol) != u"none")
        arguments << QStringLiteral("--cert") << setup.tls.certificate << QStringLiteral("--key")
                  << setup.tls.key;
    return arguments;
}

bool runOpenssl(const QStringList& arguments, QByteArray* output = nullptr) {
    QProcess openssl;
    openssl.start(QStringLiteral("openssl"), arguments);
    // False when openssl failed to start, ran past the limit or exited non-zero; stdout is read
    // only after a clean exit.
    if (!openssl.waitForFinished(kStartMs) || openssl.exitCode() != 0)
        return false;
    if (output)
        *output = openssl.readAllStandardOutput();
    return true;
}

} // namespace

TestCertificate makeTestCertificate(const QString& folder) {
    TestCertificate made{
        folder + QStringLiteral("/cert.pem"), folder + QStringLiteral("/key.pem"), {}};
    QByteArray printed;
    // The fingerprint run reads the file that the first run wrote, so && keeps them in order. If
    // either run fails, only the fingerprint stays empty; the two paths are set anyway. The
    // fingerprint is the text after the first '='.
    if (runOpenssl({QStringLiteral("req"), QStringLiteral("-x509"), QStringLiteral("-newkey"),
                    QStringLiteral("rsa:2048"), QStringLiteral("-nodes"), QStringLiteral("-days"),
                    QStringLiteral("2"), QStringLiteral("-subj"), QStringLiteral("/CN=localhost"),
                    QStringLiteral("-keyout"), made.key, QStringLiteral("-out"),
                    made.certificate}) &&
        runOpenssl({QStringLiteral("x509"), QStringLiteral("-in"), made.certificate,
                    QStringLiteral("-noout"), QStringLiteral("-fingerprint"),
                    QStringLiteral("-sha256")},
                   &printed))
        made.fingerprint = QString::fromLatin1(printed.mid(printed.indexOf('=') + 1).trimmed());
    return made;
}

TestServer::~TestServer() {
    stop();
}

int TestServer::start(const Setup& setup) {
    // Ends any server left from an earlier start() so the same QProcess can run again.
    stop();
    work_ = setup.work;
    QDir().mkpath(setup.work);
    // A new random password for each start: "pw-" followed by the 64-bit number in base 36.
    password_ = QStringLiteral("pw-%1").arg(QRandomGenerator::global()->generate64(), 0, 36);
    login_ = QStringLiteral("tester");
    QStringList arguments{QStringLiteral("--root"), setup.root};
    switch (setup.kind) {
    case Kind::Pyftpdlib:
        arguments.prepend(script("ftp_server.py"));
        arguments << QStringLiteral("--user") << login_ << QStringLiteral("--password") << password_
                  << tlsArguments(setup);
        break;
    case Kind::Vsftpd:
        // vsftpd gets no user or password arguments; login() then reports anonymous and password()
        // an empty string.
        login_ = QStringLiteral("anonymous");
        password_.clear();
        arguments.prepend(script("vsftpd_server.py"));
        arguments << QStringLiteral("--work") << setup.work << tlsArguments(setup);
        break;
    case Kind::Proftpd:
        arguments.prepend(script("proftpd_server.py"));
        arguments << QStringLiteral("--proftpd") << QStringLiteral(FORMELION_PROFTPD_DIR)
                  << QStringLiteral("--work") << setup.work << QStringLiteral("--user") << login_
                  << QStringLiteral("--password") << password_ << tlsArguments(setup);
        break;
    case Kind::Sftp:
        arguments.prepend(script("sftp_server.py"));
        arguments << QStringLiteral("--user") << login_ << QStringLiteral("--password") << password_
                  << QStringLiteral("--host-key") << setup.work + QStringLiteral("/host_key");
        break;
    }
    // Separate channels keep stderr out of the line read below, which must be the server's first
    // stdout line; stderr is read only for the error text.
    process_.setProcessChannelMode(QProcess::SeparateChannels);
    process_.start(kPython, arguments + setup.arguments);
    const QDeadlineTimer deadline(kStartMs);
    // Waits for a whole line or the deadline; clamping to 1 ms keeps each wait bounded once the
    // deadline is spent.
    while (!process_.canReadLine() &&
           process_.waitForReadyRead(int(qMax<qint64>(1, deadline.remainingTime())))) {
    }
    const QByteArray line = process_.readLine().trimmed();
    // "PORT 2121" gives 2121. Any other line, such as an empty one when nothing came in time,
    // becomes error() together with stderr so far, and 0 is returned.
    if (line.startsWith("PORT "))
        return line.mid(5).toInt();
    error_ = QString::fromLocal8Bit(line + process_.readAllStandardError());
    stop();
    return 0;
}

bool TestServer::waitForLine(const QByteArray& line) {
    const QDeadlineTimer deadline(kStartMs);
    for (;;) {
        // Lines that don't match are consumed, so a later call sees only what the server prints
        // after them.
        while (process_.canReadLine()) {
            if (process_.readLine().trimmed() == line)
                return true;
        }
        if (!process_.waitForReadyRead(int(qMax<qint64>(1, deadline.remainingTime()))))
            return false;
    }
}

QString TestServer::hostKeyFingerprint() const {
    // Empty when no fingerprint file was written into the work folder.
    return QString::fromLatin1(fileBytes(work_ + QStringLiteral("/host_key.fingerprint")));
}

void TestServer::kill() {
    process_.kill();
    // The wait lets later stop() and start() calls see the process as ended.
    process_.waitForFinished(kStartMs);
}

void TestServer::stop() {
    if (process_.state() == QProcess::NotRunning)
        return;
    process_.terminate();
    // A server that ignores terminate is killed once the limit passes.
    if (!process_.waitForFinished(kStartMs))
        kill();
}
