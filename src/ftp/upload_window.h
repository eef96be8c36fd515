#pragma once

#include <QTimer>
#include <QWidget>
#include <functional>

class FtpClient;
class Prompts;
class QEventLoop;
class QLabel;
class QProgressBar;
class QPushButton;
class Registry;
class RemoteFolderView;
class UploadLog;
struct FtpConnection;
struct ServerProfileData;

// The remote server: connects with a server profile, lets the user pick the remote folder, and
// sends the open form's files into it. Every client operation is waited for with the window
// still responsive; a wait ends on the operation's end, on a lost connection, or when the server
// has given no sign of life for the profile's time-out and a margin.
class TwFTP : public QWidget {
    Q_OBJECT

public:
    TwFTP(FtpClient& client, Prompts& prompts, Registry& registry, QWidget* parent = nullptr);

    // Connects and lists the profile's folder on the host; true when connected. A certificate
    // that does not verify is offered to the user, and on Yes remembered with the profile.
    // secure takes no part in the connection: the profile's protocol decides. Refused while a
    // transfer runs.
    bool connectProfile(const QString& host, const QString& userName, const QString& password,
                        const ServerProfileData& profile, int port, bool secure);
    // "Upload Files Here": sends the open form's files into the remote folder, then closes.
    void uploadFilesHere();

    // Where the fingerprint of a certificate the user trusts is kept, under the profile's key.
    static QString trustedCertificateKey(const QString& itemName);
    static const QString trustedCertificateValue;

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    enum class ConnectState { Pending, Connected, Failed };

    QWidget* buildBody();
    void connectClient();
    bool connectWith(FtpConnection connection, const QString& itemName);
    void openFolder(const QString& path);
    void uploadFile(const QString& localPath);
    void chmod(const QString& name, const QString& mode);
    bool remoteHasFile(const QString& name);

    // A client operation: prepareWait, start it, doFTPwait. True when it ended without error.
    bool runOperation(const std::function<void()>& start);
    void prepareWait();
    void doFTPwait();
    // Handles events until finished() holds, the connection drops or the server stays silent
    // too long; then returns finished().
    bool waitUntil(const std::function<bool()>& finished);
    void wake();
    void noteActivity();
    void setBusy(bool busy);

    void onReply(const QString& command, int code, const QString& text);
    void onDone(int error);
    void onProgress(qint64 position, qint64 total);
    void onDisconnected();

    FtpClient& client_;
    Prompts& prompts_;
    Registry& registry_;

    QString initialHostFolder_;
    bool operationDone_ = false;
    bool chmodPending_ = false;
    // Operations started whose done() has not come yet: a wait ended by a chmod reply leaves
    // one, and the next operation must not take it for its own.
    int pendingDone_ = 0;
    int lastError_ = 0;
    int busy_ = 0; // transfers under way; the buttons that start one are off meanwhile

    ConnectState connectState_ = ConnectState::Pending;
    QString connectError_;
    QString connectFingerprint_;

    QEventLoop* waitLoop_ = nullptr;
    QTimer silence_;
    bool silenceTimedOut_ = false;
    quint64 disconnections_ = 0;

    QLabel* remotePath_;
    RemoteFolderView* folders_;
    UploadLog* log_;
    QLabel* status_;
    QLabel* progress_;
    QProgressBar* progressBar_;
    QPushButton* uploadButton_;
};
