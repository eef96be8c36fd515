#include "ftp/upload_window.h"

#include "document/current_form.h"
#include "document/publishing.h"
#include "elements/file_helpers.h"
#include "ftp/byte_size.h"
#include "ftp/publish_options.h"
#include "ftp/server_profiles.h"
#include "ftp/upload_window_folders.h"
#include "ftp/upload_window_log.h"
#include "platform/ftp_client.h"
#include "platform/prompts.h"
#include "platform/registry.h"

#include <QCloseEvent>
#include <QDateTime>
#include <QEventLoop>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QProgressBar>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>
#include <limits>
#include <utility>

namespace {

const QString kCaption = QStringLiteral("Remote Server");
// The client ends its own operations after the time-out; this only covers a client that does not.
constexpr int kWaitMarginSeconds = 15;

const QString kSiteNotFound =
    QStringLiteral("Site not found. Make sure you are connected to the internet and your hostname "
                   "is spelled correctly.");
const QString kLoginError =
    QStringLiteral("Login Error: The Username and/or Password supplied are incorrect.\n\r"
                   "Please check your server settings and try again.");

qint32 clampedBytes(qint64 n) {
    return qint32(qBound(qint64(0), n, qint64(std::numeric_limits<qint32>::max())));
}

QString now() {
    const QLocale locale;
    const QDateTime time = QDateTime::currentDateTime();
    return locale.toString(time.date(), QLocale::ShortFormat) + u' ' +
           locale.toString(time.time(), QLocale::LongFormat);
}

} // namespace

const QString TwFTP::trustedCertificateValue = QStringLiteral("TrustedCertificate");

QString TwFTP::trustedCertificateKey(const QString& itemName) {
    return serverProfileKey(itemName);
}

TwFTP::TwFTP(FtpClient& client, Prompts& prompts, Registry& registry, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::WindowStaysOnTopHint), client_(client), prompts_(prompts),
      registry_(registry) {
    setWindowTitle(kCaption);
    setMinimumSize(400, 300);

    silence_.setSingleShot(true);
    silence_.setInterval((60 + kWaitMarginSeconds) * 1000);
    connect(&silence_, &QTimer::timeout, this, [this] {
        silenceTimedOut_ = true;
        wake();
    });

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(buildBody());
    connectClient();
}

QWidget* TwFTP::buildBody() {
    remotePath_ = new QLabel(QStringLiteral("Remote Path:"));
    remotePath_->setObjectName(QStringLiteral("remotePath"));

    folders_ = new RemoteFolderView;
    folders_->setObjectName(QStringLiteral("serverDirectory"));
    connect(folders_, &RemoteFolderView::folderChosen, this, &TwFTP::openFolder);
    log_ = new UploadLog;
    log_->setObjectName(QStringLiteral("log"));
    auto* pages = new QTabWidget;
    pages->addTab(folders_, QStringLiteral("Server Directory"));
    pages->addTab(log_, QStringLiteral("Log"));

    status_ = new QLabel;
    status_->setObjectName(QStringLiteral("status"));
    progress_ = new QLabel;
    progress_->setObjectName(QStringLiteral("progress"));
    progressBar_ = new QProgressBar;
    progressBar_->setObjectName(QStringLiteral("progressBar"));
    progressBar_->setTextVisible(false);
    progressBar_->hide();

    uploadButton_ = new QPushButton(QStringLiteral("Upload Files Here"));
    connect(uploadButton_, &QPushButton::clicked, this, &TwFTP::uploadFilesHere);
    auto* closeButton = new QPushButton(QStringLiteral("Close"));
    connect(closeButton, &QPushButton::clicked, this, &QWidget::close);

    auto* statusLine = new QHBoxLayout;
    statusLine->addWidget(new QLabel(QStringLiteral("Status:")));
    statusLine->addWidget(status_, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(uploadButton_);
    buttons->addWidget(closeButton);

    auto* body = new QWidget;
    auto* layout = new QVBoxLayout(body);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(remotePath_);
    layout->addWidget(pages, 1);
    layout->addLayout(statusLine);
    layout->addWidget(progress_);
    layout->addWidget(progressBar_);
    layout->addLayout(buttons);
    return body;
}

void TwFTP::connectClient() {
    connect(&client_, &FtpClient::connected, this, [this] {
        connectState_ = ConnectState::Connected;
        wake();
    });
    connect(&client_, &FtpClient::connectFailed, this, [this](const FtpOutcome& failure) {
        connectState_ = ConnectState::Failed;
        connectError_ = failure.text;
        connectFingerprint_ = failure.fingerprint;
        wake();
    });
    connect(&client_, &FtpClient::disconnected, this, &TwFTP::onDisconnected);
    connect(&client_, &FtpClient::progress, this, &TwFTP::onProgress);
    connect(&client_, &FtpClient::listed, this, [this](const QList<RemoteEntry>& entries) {
        noteActivity();
        folders_->showFolder(client_.remotePath(), entries);
        remotePath_->setText(QStringLiteral("Remote Path: ") + client_.remotePath());
    });
    connect(&client_, &FtpClient::done, this,
            [this](const FtpOutcome& outcome) { onDone(outcome.ok() ? 0 : 1); });
    connect(&client_, &FtpClient::commandSent, this, [this](const QString& command) {
        noteActivity();
        log_->logCommand(command);
    });
    connect(&client_, &FtpClient::reply, this, &TwFTP::onReply);
}

bool TwFTP::connectProfile(const QString& host, const QString& userName, const QString& password,
                           const ServerProfileData& profile, int port, bool /*secure*/) {
    // A new connection now would pull the running transfer over to another server.
    if (busy_) {
        log_->logLine(QStringLiteral("A transfer is under way; connect again when it is over."));
        return false;
    }
    initialHostFolder_ = profile.hostDirName;
    if (client_.isConnected()) {
        const quint64 before = disconnections_;
        client_.disconnectFromHost();
        // A late disconnected() must not be taken for the end of the new connection.
        waitUntil([&] { return disconnections_ != before; });
    }

    status_->setText(QStringLiteral("Connecting to ") + host);
    log_->clearLog();
    log_->logLine(QStringLiteral("Connecting to ") + host + QString(9, u' ') + now());

    FtpConnection connection;
    connection.host = host.trimmed();
    if (profile.anonymous) {
        connection.login = QStringLiteral("anonymous");
        connection.password = anonymousAddress();
    } else if (!userName.isEmpty() && !password.isEmpty()) {
        connection.login = userName.trimmed();
        connection.password = password.trimmed();
    }
    connection.protocol = profile.protocol;
    connection.port = port;
    connection.passive = profile.passiveMode;
    connection.timeoutSeconds = profile.timeout > 0 ? profile.timeout : 60;
    if (!profile.itemName.isEmpty())
        connection.trustedCertificate =
            registry_.value(trustedCertificateKey(profile.itemName), trustedCertificateValue);
    silence_.setInterval((connection.timeoutSeconds + kWaitMarginSeconds) * 1000);

    if (!connectWith(connection, profile.itemName))
        return false;
    setWindowTitle(kCaption + QStringLiteral(" - ") + profile.itemName);
    status_->setText(QStringLiteral("Connected"));
    log_->logLine(QStringLiteral("Connected."));
    // Without a folder of its own the profile starts where the login put it.
    openFolder(initialHostFolder_.isEmpty() ? client_.remotePath() : initialHostFolder_);
    return true;
}

bool TwFTP::connectWith(FtpConnection connection, const QString& itemName) {
    connectState_ = ConnectState::Pending;
    connectError_.clear();
    connectFingerprint_.clear();
    client_.connectToHost(connection);
    waitUntil([this] { return connectState_ != ConnectState::Pending; });
    if (connectState_ == ConnectState::Connected)
        return true;

    client_.disconnectFromHost();
    status_->setText(QStringLiteral("Error Connecting"));
    if (!connectError_.isEmpty())
        log_->logLine(connectError_);
    if (connectError_ == FtpClient::hostNotFoundText())
        prompts_.notify(kSiteNotFound);

    // A certificate already trusted that still fails is not offered again.
    const QString fingerprint = connectFingerprint_;
    if (fingerprint.isEmpty() || fingerprint == connection.trustedCertificate)
        return false;
    const QString question =
        QStringLiteral("The certificate of %1 could not be verified:\n%2\n\n"
                       "SHA-256 fingerprint:\n%3\n\n"
                       "Do you trust this certificate and want to connect anyway?")
            .arg(connection.host, connectError_, fingerprint);
    if (!prompts_.askYesNo(question))
        return false;
    if (!itemName.isEmpty())
        registry_.setValue(trustedCertificateKey(itemName), trustedCertificateValue, fingerprint);
    connection.trustedCertificate = fingerprint;
    log_->logLine(QStringLiteral("Connecting to ") + connection.host + QString(9, u' ') + now());
    return connectWith(connection, itemName);
}

void TwFTP::openFolder(const QString& path) {
    if (busy_ || !client_.isConnected())
        return;
    setBusy(true);
    runOperation([&] { client_.openFolder(path); });
    setBusy(false);
}

void TwFTP::uploadFilesHere() {
    if (!currentForm || !client_.isConnected() || busy_)
        return;
    const QStringList files = uploadList(*currentForm, storedPublishOptions(registry_));
    setBusy(true);
    progressBar_->show();
    qsizetype next = 0;
    if (files.size() >= 2 && files[1] == QStringLiteral("-")) {
        const QString name = FileNamePart(files[0]);
        // The server's copy holds the results collected so far; ours is empty.
        if (!remoteHasFile(name))
            uploadFile(files[0]);
        chmod(name, QStringLiteral("666"));
        next = 2;
    }
    for (; next < files.size(); ++next)
        uploadFile(files[next]);
    progressBar_->hide();
    status_->setText(QStringLiteral("Done."));
    progress_->clear();
    setBusy(false);
    close();
}

bool TwFTP::remoteHasFile(const QString& name) {
    if (!client_.isConnected())
        return false;
    if (!runOperation([this] { client_.openFolder(client_.remotePath()); })) {
        log_->logLine(QStringLiteral("The remote folder could not be listed, so %1 is not sent "
                                     "and the copy on the server, if any, stays.")
                          .arg(name));
        return true;
    }
    if (!folders_->hasFile(name))
        return false;
    log_->logLine(name + QStringLiteral(" is already on the server and is not replaced."));
    return true;
}

void TwFTP::uploadFile(const QString& localPath) {
    if (!client_.isConnected())
        return;
    status_->setText(QStringLiteral("Uploading ") + localPath + QStringLiteral("..."));
    log_->logUploading(localPath);
    runOperation([&] { client_.putFile(localPath, FileNamePart(localPath)); });
}

void TwFTP::chmod(const QString& name, const QString& mode) {
    if (!client_.isConnected())
        return;
    chmodPending_ = true;
    runOperation([&] { client_.sendCommand(QStringLiteral("SITE CHMOD ") + mode + u' ' + name); });
    chmodPending_ = false;
}

bool TwFTP::runOperation(const std::function<void()>& start) {
    prepareWait();
    ++pendingDone_;
    start();
    doFTPwait();
    return operationDone_ && lastError_ == 0;
}

void TwFTP::prepareWait() {
    if (pendingDone_ > 0)
        waitUntil([this] { return pendingDone_ == 0; });
    operationDone_ = false;
    lastError_ = 0;
}

void TwFTP::doFTPwait() {
    waitUntil([this] { return operationDone_; });
}

bool TwFTP::waitUntil(const std::function<bool()>& finished) {
    const quint64 disconnections = disconnections_;
    silenceTimedOut_ = false;
    silence_.start();
    QEventLoop loop;
    QEventLoop* outer = std::exchange(waitLoop_, &loop);
    while (!finished() && disconnections == disconnections_ && !silenceTimedOut_)
        loop.exec();
    waitLoop_ = outer;
    if (outer)
        outer->quit(); // what the outer wait waits for may have come meanwhile
    else
        silence_.stop();
    if (finished())
        return true;
    if (silenceTimedOut_) {
        log_->logLine(QStringLiteral("No answer from the server for %1 seconds; disconnecting.")
                          .arg(silence_.interval() / 1000));
        client_.disconnectFromHost();
    } else {
        log_->logLine(QStringLiteral("The connection was closed."));
    }
    return false;
}

void TwFTP::wake() {
    if (waitLoop_)
        waitLoop_->quit();
}

void TwFTP::noteActivity() {
    if (silence_.isActive())
        silence_.start();
}

void TwFTP::setBusy(bool busy) {
    busy_ += busy ? 1 : -1;
    uploadButton_->setEnabled(busy_ == 0);
    folders_->setEnabled(busy_ == 0);
}

void TwFTP::onReply(const QString& /*command*/, int code, const QString& text) {
    noteActivity();
    log_->logReply(text);
    if (code == 530)
        prompts_.notify(kLoginError);
    if (text.contains(QStringLiteral("SITE CHMOD")) || (chmodPending_ && code == 200)) {
        operationDone_ = true;
        wake();
    }
}

void TwFTP::onDone(int error) {
    noteActivity();
    if (pendingDone_ > 0)
        --pendingDone_;
    lastError_ = error;
    if (pendingDone_ == 0)
        operationDone_ = true;
    log_->logLine(QString());
    wake();
}

void TwFTP::onProgress(qint64 position, qint64 total) {
    noteActivity();
    progress_->setText(formatByteSize(clampedBytes(position)) + QStringLiteral(" of ") +
                       formatByteSize(clampedBytes(total)) + QStringLiteral(" complete"));
    progressBar_->setMaximum(int(qMax<qint64>(0, total / 1000)));
    progressBar_->setValue(int(qMax<qint64>(0, position / 1000)));
}

void TwFTP::onDisconnected() {
    status_->setText(QStringLiteral("Disconnected"));
    ++disconnections_;
    pendingDone_ = 0;
    wake();
}

void TwFTP::showEvent(QShowEvent* event) {
    progress_->clear();
    progressBar_->setValue(0);
    QWidget::showEvent(event);
}

void TwFTP::closeEvent(QCloseEvent* event) {
    client_.disconnectFromHost();
    QWidget::closeEvent(event);
}
