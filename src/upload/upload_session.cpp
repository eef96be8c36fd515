/*
 * Runs one upload as a chain of client requests, one at a time. start builds the report from the
 * list and nextFile picks the next step. Each done() from the client comes back through onDone to
 * the handler for the current state, which ends the file and moves on. A guarded results file is
 * first only size-checked, is sent only when the server lacks it, and is then made writable. After
 * a failure goOn_ decides whether the upload goes on, and finish marks every file still Waiting as
 * not sent before emitting the report.
 */
#include "upload/upload_session.h"

#include "core/file_helpers.h"
#include "platform/ftp_client.h"
#include "upload/failure_words.h"

#include <QFileInfo>

namespace {

// finish fills %1 with each remaining file's remote name.
const QString kLost = QStringLiteral("%1 was not sent: the connection to the server was lost.");
const QString kStopped = QStringLiteral("%1 was not sent: the upload was stopped.");

} // namespace

UploadSession::UploadSession(FtpClient& client, GoOnAfterFailure goOn, QObject* parent)
    : QObject(parent), client_(client), goOn_(std::move(goOn)) {
    qRegisterMetaType<UploadedFile>();
    qRegisterMetaType<UploadReport>();
    // In Idle and Deciding, index_ may already be past the last file, where current() would be out
    // of range. Those states are ruled out before the name is compared.
    connect(&client_, &FtpClient::fileSize, this, [this](const QString& name, qint64 size) {
        if (state_ != State::Idle && state_ != State::Deciding && name == current().remoteName)
            remoteSize_ = size;
    });
    connect(&client_, &FtpClient::done, this, &UploadSession::onDone);
}

void UploadSession::start(const QStringList& list) {
    report_ = {};
    // Only a "-" as the second entry marks a results file. The "-" never becomes a file, so the
    // results file is then at index 0.
    guardsResults_ = list.size() >= 2 && list[1] == u"-";
    for (const QString& path : list) {
        if (path == u"-")
            continue;
        UploadedFile file;
        file.localPath = path;
        file.remoteName = FileNamePart(path);
        file.size = QFileInfo(path).size();
        report_.files.append(file);
    }
    index_ = 0;
    state_ = State::Sending;
    nextFile();
}

void UploadSession::stop() {
    if (isRunning())
        finish(kStopped);
}

void UploadSession::nextFile() {
    if (index_ >= report_.files.size()) {
        finish({});
    } else if (!client_.isConnected()) {
        finish(kLost);
    } else if (atResultsFile()) {
        state_ = State::CheckingResults;
        // -1 means no size was reported. If no fileSize arrives before done(), the server does not
        // have the file.
        remoteSize_ = -1;
        client_.queryFileSize(current().remoteName);
    } else {
        send();
    }
}

void UploadSession::send() {
    state_ = State::Sending;
    emit fileStarted(current());
    client_.putFile(current().localPath, current().remoteName);
}

void UploadSession::makeWritable() {
    state_ = State::MakingWritable;
    client_.sendCommand(QStringLiteral("SITE CHMOD 666 ") + current().remoteName);
}

void UploadSession::onDone(const FtpOutcome& outcome) {
    switch (state_) {
    case State::CheckingResults:
        checked(outcome);
        break;
    case State::Sending:
        sent(outcome);
        break;
    case State::Verifying:
        verified(outcome);
        break;
    case State::MakingWritable:
        madeWritable(outcome);
        break;
    case State::Idle:
    case State::Deciding:
        break; // nothing of ours was under way
    }
}

void UploadSession::checked(const FtpOutcome& outcome) {
    // A failed check fails the results file unsent. A reported size means the server already has
    // the file, so it is kept. No size means the file is absent, so it is sent.
    if (!outcome.ok())
        fileFailed(fileFailure(outcome, current().remoteName, FileStep::Checking) +
                   QStringLiteral(" It was not sent, so that it cannot replace the results "
                                  "collected on the server."));
    else if (remoteSize_ >= 0)
        endFile(UploadedFile::Kept);
    else
        send();
}

void UploadSession::sent(const FtpOutcome& outcome) {
    if (!outcome.ok()) {
        fileFailed(fileFailure(outcome, current().remoteName, FileStep::Sending));
        return;
    }
    // A successful put alone is not enough. The size on the server is asked for and compared in
    // verified.
    state_ = State::Verifying;
    remoteSize_ = -1;
    client_.queryFileSize(current().remoteName);
}

void UploadSession::verified(const FtpOutcome& outcome) {
    const UploadedFile& file = current();
    if (!outcome.ok())
        fileFailed(fileFailure(outcome, file.remoteName, FileStep::Checking));
    else if (remoteSize_ < 0)
        fileFailed(
            QStringLiteral("%1 is not on the server after it was sent.").arg(file.remoteName));
    else if (remoteSize_ != file.size)
        fileFailed(QStringLiteral("Only %1 of %2 bytes of %3 arrived.")
                       .arg(remoteSize_)
                       .arg(file.size)
                       .arg(file.remoteName));
    else
        endFile(UploadedFile::Arrived);
}

void UploadSession::madeWritable(const FtpOutcome& outcome) {
    if (!outcome.ok()) {
        // A failed CHMOD does not fail the file, which is already Kept or Arrived. The problem is
        // noted and the upload goes on. The server's reply is used when there is one, otherwise
        // the client's text.
        report_.writableProblem =
            QStringLiteral("%1 could not be made writable on the server (%2), so the form "
                           "cannot save results in it. Give it the mode 666 with another FTP "
                           "program.")
                .arg(current().remoteName, outcome.reply.isEmpty() ? outcome.text : outcome.reply);
    }
    ++index_;
    nextFile();
}

void UploadSession::endFile(UploadedFile::Status status, const QString& reason) {
    current().status = status;
    current().reason = reason;
    emit fileEnded(current());
    // fileFailed advances a failed file after asking whether to go on.
    if (status == UploadedFile::Failed)
        return;
    // index_ is still 0 here, so a kept or sent results file gets its CHMOD before the next file.
    // madeWritable then advances.
    if (atResultsFile()) {
        makeWritable();
    } else {
        ++index_;
        nextFile();
    }
}

void UploadSession::fileFailed(const QString& reason) {
    endFile(UploadedFile::Failed, reason);
    // Advanced before asking, so that going on resumes at the next file; the failed one is index_
    // - 1.
    ++index_;
    if (!client_.isConnected()) {
        finish(kLost);
        return;
    }
    // The question may take a while; the session is between files meanwhile.
    state_ = State::Deciding;
    // goOn_ may run the event loop, and a stop() meanwhile sets state_ to Idle, which the check
    // below detects.
    const bool goOn = goOn_(report_.files[index_ - 1]);
    if (state_ != State::Deciding)
        return; // stopped while the user was deciding
    if (goOn)
        nextFile();
    else
        finish(kStopped);
}

void UploadSession::finish(const QString& reasonPattern) {
    // A Waiting file is either the one under way or one not reached yet. Files that already ended
    // keep their status and reason.
    for (UploadedFile& file : report_.files) {
        if (file.status == UploadedFile::Waiting) {
            file.status = UploadedFile::NotSent;
            file.reason = reasonPattern.arg(file.remoteName);
        }
    }
    // Set before the emit, so isRunning() is already false for receivers of finished.
    state_ = State::Idle;
    emit finished(report_);
}
