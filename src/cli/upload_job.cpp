/*
 * Runs one upload as a chain of signal handlers inside QCoreApplication's event loop. run() starts
 * the connection. On connecting, the folder is opened, and the done that answers it starts the
 * upload session; the session's per-file and finished signals print results and set the exit
 * status. Failures and the finish both go through end(), which logs out when connected; the
 * disconnected handler then leaves the loop with that status. openingFolder_ and the session's
 * running state stop a disconnect during those steps from ending the loop.
 */
#include "cli/upload_job.h"

#include "upload/command_log.h"
#include "upload/failure_words.h"

#include <QCoreApplication>
#include <cstdio>

namespace {

void print(const QString& line) {
    std::printf("%s\n", qPrintable(line));
    std::fflush(stdout);
}

void printError(const QString& text) {
    std::fprintf(stderr, "%s\n", qPrintable(text));
}

QString fileLine(const UploadedFile& file) {
    // file.status indexes this table directly, so these words must stay in the order of
    // UploadedFile's status values.
    static const char* const words[] = {"waiting", "arrived", "kept", "failed", "not sent"};
    QString line = QStringLiteral("%1: %2 (%3 bytes)")
                       .arg(QLatin1String(words[file.status]), file.remoteName)
                       .arg(file.size);
    if (file.status == UploadedFile::Kept)
        line += QStringLiteral(": the server's copy, with the results collected there, stays");
    else if (!file.reason.isEmpty())
        line += QStringLiteral(": ") + file.reason;
    return line;
}

} // namespace

UploadJob::UploadJob(const FtpConnection& connection, const QString& folder,
                     const QStringList& files, const ServerTrust& trust, bool acceptNewHostKey)
    : upload_(client_, [](const UploadedFile&) { return true; }), connection_(connection),
      folder_(folder), files_(files), trust_(trust), acceptNewHostKey_(acceptNewHostKey) {
    connect(&client_, &FtpClient::connected, this, &UploadJob::onConnected);
    connect(&client_, &FtpClient::connectFailed, this, &UploadJob::onConnectFailed);
    connect(&client_, &FtpClient::done, this, &UploadJob::onDone);
    connect(&client_, &FtpClient::commandSent, this,
            [](const QString& command) { print(QStringLiteral("> ") + loggedCommand(command)); });
    // A reply of several lines is printed as one "< " line for each of its lines.
    connect(&client_, &FtpClient::reply, this, [](const QString&, int, const QString& text) {
        for (const QString& line : text.split(u'\n'))
            print(QStringLiteral("< ") + line);
    });
    // status_ starts at 1, so a connection that drops outside end() exits as a failure.
    connect(&client_, &FtpClient::disconnected, this, [this] {
        if (!upload_.isRunning() && !openingFolder_)
            QCoreApplication::exit(status_);
    });
    connect(&upload_, &UploadSession::fileStarted, this, [](const UploadedFile& file) {
        print(QStringLiteral("UPLOADING: ") + file.localPath);
    });
    connect(&upload_, &UploadSession::fileEnded, this, &UploadJob::onFileEnded);
    connect(&upload_, &UploadSession::finished, this, &UploadJob::onFinished);
}

int UploadJob::run() {
    print(QStringLiteral("Connecting to %1:%2").arg(connection_.host).arg(connection_.port));
    client_.connectToHost(connection_);
    return QCoreApplication::exec();
}

void UploadJob::onConnected() {
    print(QStringLiteral("Connected."));
    // Marks the next done as the answer to this openFolder, which onDone waits for.
    openingFolder_ = true;
    // With no folder given, the folder the login started in is opened.
    client_.openFolder(folder_.isEmpty() ? client_.remotePath() : folder_);
}

void UploadJob::onConnectFailed(const FtpOutcome& failure) {
    print(failure.text);
    // Only one unknown key is accepted: the flag is cleared before reconnecting, so a second such
    // failure takes the refusal path below.
    if (failure.kind == FtpOutcome::UnknownHostKey && acceptNewHostKey_) {
        // As ssh's accept-new: a key never seen is remembered; a changed one is still refused.
        print(QStringLiteral("Accepting the new host key %1 of %2.")
                  .arg(failure.fingerprint, connection_.host));
        // The key is remembered in the trust record and put on the connection before the
        // reconnect.
        trust_.trustHostKey(failure.fingerprint);
        connection_.trustedHostKey = failure.fingerprint;
        acceptNewHostKey_ = false;
        client_.connectToHost(connection_);
        return;
    }
    QString problem = connectionFailure(failure, connection_.host);
    if (failure.kind == FtpOutcome::UntrustedCertificate)
        problem += QStringLiteral("\nIf it is the server's, accept it with --trust %1")
                       .arg(failure.fingerprint);
    else if (failure.kind == FtpOutcome::UnknownHostKey)
        problem += QStringLiteral("\nIf it is the server's, accept it with --trust %1 or "
                                  "--accept-new-host-key")
                       .arg(failure.fingerprint);
    printError(problem);
    end(1);
}

void UploadJob::onDone(const FtpOutcome& outcome) {
    // Only the done that answers openFolder is handled here; every later one is ignored.
    if (!openingFolder_)
        return;
    openingFolder_ = false;
    if (!outcome.ok()) {
        printError(
            initialFolderFailure(outcome, folder_.isEmpty() ? client_.remotePath() : folder_));
        end(1);
        return;
    }
    print(QStringLiteral("Sending into %1").arg(client_.remotePath()));
    // Files are sent only after the folder is confirmed open.
    upload_.start(files_);
}

void UploadJob::onFileEnded(const UploadedFile& file) {
    print(fileLine(file));
}

void UploadJob::onFinished(const UploadReport& report) {
    for (const UploadedFile& file : report.files) {
        // Files that were never sent are listed here, after the others.
        if (file.status == UploadedFile::NotSent)
            print(fileLine(file));
    }
    if (!report.writableProblem.isEmpty())
        printError(report.writableProblem);
    // Only the first line of the summary is printed.
    const QString verdict = report.summary().section(u'\n', 0, 0);
    if (report.complete())
        print(verdict);
    else
        printError(verdict);
    end(report.complete() ? 0 : 1);
}

// Logs out politely, then leaves the event loop with the status.
void UploadJob::end(int status) {
    // Stored first: with a connection, the loop exits later from the disconnected handler, using
    // this value.
    status_ = status;
    if (client_.isConnected())
        client_.disconnectFromHost();
    else
        QCoreApplication::exit(status_);
}
