#pragma once

#include "platform/ftp_client.h"
#include "upload/server_trust.h"
#include "upload/upload_session.h"

#include <QObject>
#include <QStringList>

// One run of `formelion-cli upload`: connects, opens the folder, sends the upload list with the
// designer's upload session and prints what happens, the password masked, then one line for
// each file with its size and how it went. Driven by the client's signals in the application's
// event loop, as the designer's window is.
class UploadJob : public QObject {
    Q_OBJECT

public:
    UploadJob(const FtpConnection& connection, const QString& folder, const QStringList& files,
              const ServerTrust& trust, bool acceptNewHostKey);

    // Runs the event loop until the job ends; 0 when every file arrived complete, 1 otherwise.
    int run();

private:
    void onConnected();
    void onConnectFailed(const FtpOutcome& failure);
    void onDone(const FtpOutcome& outcome);
    void onFileEnded(const UploadedFile& file);
    void onFinished(const UploadReport& report);
    void end(int status);

    FtpClient client_;
    UploadSession upload_;
    FtpConnection connection_;
    QString folder_;
    QStringList files_;
    ServerTrust trust_;
    bool acceptNewHostKey_;
    bool openingFolder_ = false;
    int status_ = 1;
};
