#pragma once

#include "platform/ftp_client.h"
#include "upload/upload_report.h"

#include <QWidget>

class Prompts;
class QLabel;
class QProgressBar;
class QPushButton;
class Registry;
class RemoteFolderView;
class UploadLog;
class UploadSession;
struct ServerProfileData;

// The remote server: connects with a server profile, lets the user pick the remote folder, and
// sends the open form's files into it. Everything follows the client's signals; nothing waits.
// The window shows a folder only while the connection is in it.
class TwFTP : public QWidget {
    Q_OBJECT

public:
    TwFTP(FtpClient& client, Prompts& prompts, Registry& registry, QWidget* parent = nullptr);

    // Starts connecting with the profile; once connected, its initial folder (or the login
    // folder) is opened, and connectionEnded() tells how it went. A certificate or host key that
    // does not verify is offered to the user and, on Yes, trusted for the profile. secure takes
    // no part in the connection: the profile's protocol decides. Refused while an upload runs.
    void connectProfile(const QString& host, const QString& userName, const QString& password,
                        const ServerProfileData& profile, int port, bool secure);
    // "Upload Files Here": sends the open form's files into the folder shown. When all arrived
    // complete the window closes; otherwise it stays open and tells the user what did not.
    void uploadFilesHere();

    // Connected and in the folder shown, with nothing under way.
    bool isReady() const { return state_ == State::Ready; }

signals:
    void connectionEnded(bool ready);
    void uploadEnded(const UploadReport& report);

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    enum class State { Disconnected, Connecting, OpeningFolder, Ready, Listing, Uploading };

    QWidget* buildBody();
    void connectClient();
    void connectUpload();
    void setState(State state);
    void startConnecting();
    void showNoFolder();
    void openFolder(const QString& path);

    void onConnected();
    void onConnectFailed(const FtpOutcome& failure);
    bool offerTrust(const FtpOutcome& failure);
    void onListed(const QList<RemoteEntry>& entries);
    void onDone(const FtpOutcome& outcome);
    void onReply(const QString& command, int code, const QString& text);
    void onProgress(qint64 position, qint64 total);
    void onDisconnected();
    void onUploadFinished(const UploadReport& report);

    FtpClient& client_;
    Prompts& prompts_;
    Registry& registry_;
    UploadSession* upload_;

    State state_ = State::Disconnected;
    FtpConnection connection_;
    QString itemName_;
    QString initialHostFolder_;
    QString openingFolder_;
    bool loginErrorShown_ = false;

    QLabel* remotePath_;
    RemoteFolderView* folders_;
    UploadLog* log_;
    QLabel* status_;
    QLabel* progress_;
    QProgressBar* progressBar_;
    QPushButton* uploadButton_;
};
