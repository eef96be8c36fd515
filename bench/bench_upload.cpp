/*
 * Compares the designer's FTP upload with curl, both sending the same 200 files of 2,000 bytes
 * each to a vsftpd server on the local machine started for the suite. Server launches the helper
 * script, reads the port it reports, and stops the process when destroyed. Each round makes two
 * new remote folders, so neither tool writes over the other's files. The comparison uses
 * wall-clock medians, since both include waiting on the network.
 */
#include "bench_upload.h"

#include "bench_timing.h"
#include "core/form_error.h"
#include "platform/ftp_client.h"
#include "upload/server_profiles.h"
#include "upload/upload_session.h"

#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QProcess>
#include <cstdio>

namespace {

constexpr int kRounds = 5;
constexpr int kFiles = 200;
constexpr int kFileBytes = 2000;
// The designer's upload may take at most as long as curl's.
constexpr double kOursOverCurl = 1.0;

// vsftpd on 127.0.0.1 serving root to the anonymous login, for as long as the suite runs.
class Server {
public:
    Server(const QString& root, const QString& work) {
        process_.start(QStringLiteral("/usr/bin/python3"),
                       {QStringLiteral(FORMELION_TEST_SERVERS_DIR "/vsftpd_server.py"),
                        QStringLiteral("--root"), root, QStringLiteral("--work"), work,
                        QStringLiteral("--lifetime"), QStringLiteral("3600")});
        // Waits up to 30 seconds for each chunk of output until a whole line has arrived, and
        // gives up when nothing comes in time.
        while (!process_.canReadLine() && process_.waitForReadyRead(30000)) {
        }
        const QByteArray line = process_.readLine().trimmed();
        // The first line reads "PORT n". mid(5) takes the text after "PORT ", so "PORT 2121" gives
        // 2121.
        if (!line.startsWith("PORT "))
            throw FormError(QStringLiteral("vsftpd did not start"));
        port_ = line.mid(5).toInt();
    }
    // Asks the process to stop, then waits up to 10 seconds for it to end.
    ~Server() {
        process_.terminate();
        process_.waitForFinished(10000);
    }
    int port() const { return port_; }

private:
    QProcess process_;
    int port_ = 0;
};

void ours(int port, const QString& remoteFolder, const QStringList& files) {
    FtpClient client;
    UploadSession upload(client, [](const UploadedFile&) { return false; });
    QEventLoop loop;
    UploadReport report;
    // Once connected, the client opens the remote folder, and its done signal follows.
    QObject::connect(&client, &FtpClient::connected, &loop,
                     [&] { client.openFolder(remoteFolder); });
    // A failed connection leaves the loop with the report untouched.
    QObject::connect(&client, &FtpClient::connectFailed, &loop, &QEventLoop::quit);
    QObject::connect(&client, &FtpClient::done, &loop, [&](const FtpOutcome& outcome) {
        // done also fires for the upload's own commands. The guard acts only on the first one,
        // before any upload runs or reports: success starts the upload, and failure leaves the
        // report untouched.
        if (!upload.isRunning() && report.files.isEmpty())
            outcome.ok() ? upload.start(files) : loop.quit();
    });
    QObject::connect(&upload, &UploadSession::finished, &loop, [&](const UploadReport& done) {
        report = done;
        loop.quit();
    });
    FtpConnection connection;
    connection.host = QStringLiteral("127.0.0.1");
    connection.port = port;
    connection.login = QStringLiteral("anonymous");
    connection.password = anonymousAddress();
    client.connectToHost(connection);
    // Blocks until the upload finishes or a failure quits the loop.
    loop.exec();
    if (!report.complete())
        throw FormError(QStringLiteral("the upload failed:\n") + report.summary());
}

void curl(int port, const QString& remoteFolder, const QStringList& files) {
    QProcess process;
    process.start(QStringLiteral("curl"),
                  {QStringLiteral("--silent"), QStringLiteral("--show-error"),
                   QStringLiteral("--user"), QStringLiteral("anonymous:"), QStringLiteral("-T"),
                   u'{' + files.join(u',') + u'}',
                   QStringLiteral("ftp://127.0.0.1:%1/%2/").arg(port).arg(remoteFolder)});
    // Allows curl two minutes, and fails on a timeout or a nonzero exit.
    if (!process.waitForFinished(120000) || process.exitCode() != 0)
        throw FormError(QStringLiteral("curl failed: ") +
                        QString::fromLocal8Bit(process.readAllStandardError()));
}

} // namespace

std::vector<Ratio> runUploadSuite(const QString& folder) {
    const QString root = folder + QStringLiteral("upload-root/");
    const QString local = folder + QStringLiteral("upload-files/");
    QDir().mkpath(local);
    QStringList files;
    for (int i = 0; i < kFiles; ++i) {
        files << local + QStringLiteral("file%1.bin").arg(i);
        QFile file(files.last());
        if (!file.open(QIODevice::WriteOnly) ||
            file.write(QByteArray(kFileBytes, char('a' + i % 26))) != kFileBytes)
            throw FormError(file.errorString());
    }
    Server server(root, folder + QStringLiteral("upload-work"));

    Sample byUs, byCurl;
    for (int round = 0; round < kRounds; ++round) {
        const QString mine = QStringLiteral("ours%1").arg(round);
        const QString theirs = QStringLiteral("curl%1").arg(round);
        QDir().mkpath(root + mine);
        QDir().mkpath(root + theirs);
        // Both timed steps include their own connect and login.
        byUs.time([&] { ours(server.port(), mine, files); });
        byCurl.time([&] { curl(server.port(), theirs, files); });
    }
    std::printf("\nUpload of %d files of %d bytes to vsftpd (median of %d rounds, wall clock)\n",
                kFiles, kFileBytes, kRounds);
    std::printf("  the designer's upload, checking each file  %8.1f ms\n", byUs.wallMs());
    std::printf("  curl over one connection                   %8.1f ms\n", byCurl.wallMs());
    return {{"upload / curl", byUs.wallMs() / byCurl.wallMs(), kOursOverCurl}};
}
