#pragma once

#include "platform/ftp_outcome.h"
#include "upload/upload_report.h"

#include <QObject>
#include <QStringList>
#include <functional>

class FtpClient;

// Sends a form's upload list into the client's current remote folder and checks that every file
// arrived complete (its size on the server). A results file at the head of the list goes first,
// and only when the server does not have it yet: the server's copy holds the results collected
// there. Either way it is then made writable for the form handler with SITE CHMOD 666.
//
// A state machine on the client's signals: it never waits, and each step ends with the client's
// done(), which the client guarantees on completion, failure, lost connection or time-out.
class UploadSession : public QObject {
    Q_OBJECT

public:
    // Asked when a file failed while the connection still holds: true goes on with the next
    // file, false stops the upload.
    using GoOnAfterFailure = std::function<bool(const UploadedFile& failed)>;

    UploadSession(FtpClient& client, GoOnAfterFailure goOn, QObject* parent = nullptr);

    // list as uploadList gives it: a leading results file is followed by "-".
    void start(const QStringList& list);
    // Ends the upload now; the file under way and those after it are reported as not sent.
    // Whoever stops it also disconnects the client.
    void stop();
    bool isRunning() const { return state_ != State::Idle; }
    const UploadReport& report() const { return report_; }

signals:
    void fileStarted(const UploadedFile& file);
    void fileEnded(const UploadedFile& file);
    void finished(const UploadReport& report);

private:
    enum class State { Idle, CheckingResults, Sending, Verifying, MakingWritable, Deciding };

    void nextFile();
    void send();
    void makeWritable();
    void onDone(const FtpOutcome& outcome);
    void checked(const FtpOutcome& outcome);
    void sent(const FtpOutcome& outcome);
    void verified(const FtpOutcome& outcome);
    void madeWritable(const FtpOutcome& outcome);
    void endFile(UploadedFile::Status status, const QString& reason = {});
    void fileFailed(const QString& reason);
    // Reports the files not reached yet as not sent, reasonPattern naming each one by %1.
    void finish(const QString& reasonPattern);
    bool atResultsFile() const { return guardsResults_ && index_ == 0; }
    UploadedFile& current() { return report_.files[index_]; }

    FtpClient& client_;
    GoOnAfterFailure goOn_;
    State state_ = State::Idle;
    UploadReport report_;
    qsizetype index_ = 0;
    bool guardsResults_ = false;
    qint64 remoteSize_ = -1; // what the server last told of the current file
};
