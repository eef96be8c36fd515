/*
 * Runs the remote server window as a state machine driven by the FtpClient's signals.
 * connectProfile builds the connection and starts connecting, and onConnected then opens the
 * profile's folder or the login folder. onDone turns OpeningFolder or Listing into Ready or
 * Disconnected, and uploadFilesHere hands the open form's files to an UploadSession whose signals
 * fill the log and end in onUploadFinished. setState is where the upload button and the folder
 * view are enabled, and that happens only in Ready. onConnected, onConnectFailed, onDone and
 * onDisconnected check state_ first, so a signal that arrives for a stage already left does
 * nothing.
 */
#include "ftp/upload_window.h"

#include "document/current_form.h"
#include "document/publish_options.h"
#include "document/publishing.h"
#include "ftp/byte_size.h"
#include "ftp/upload_window_folders.h"
#include "ftp/upload_window_log.h"
#include "platform/prompts.h"
#include "platform/registry.h"
#include "upload/failure_words.h"
#include "upload/profile_connection.h"
#include "upload/server_profiles.h"
#include "upload/server_trust.h"
#include "upload/upload_session.h"

#include <QCloseEvent>
#include <QDateTime>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QProgressBar>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>
#include <limits>

namespace {

const QString kCaption = QStringLiteral("Remote Server");
const QString kRemotePath = QStringLiteral("Remote Path: ");

// Keeps a 64-bit byte count within 0 to the largest qint32. For example, -5 gives 0 and
// 3,000,000,000 gives 2,147,483,647.
qint32 clampedBytes(qint64 n) {
    return qint32(qBound(qint64(0), n, qint64(std::numeric_limits<qint32>::max())));
}

// Builds the date in the locale's short format and the time in its long format, joined by one
// space, for the log's connecting line.
QString now() {
    const QLocale locale;
    const QDateTime time = QDateTime::currentDateTime();
    return locale.toString(time.date(), QLocale::ShortFormat) + u' ' +
           locale.toString(time.time(), QLocale::LongFormat);
}

// Nine spaces set the time apart from the host name on the same log line.
QString connectingLine(const QString& host) {
    return QStringLiteral("Connecting to ") + host + QString(9, u' ') + now();
}

} // namespace

// buildBody has to run before connectClient and connectUpload, because they connect to log_ and
// status_ and use them in lambdas. The closing setState needs uploadButton_ and folders_ to exist
// already.
TwFTP::TwFTP(FtpClient& client, Prompts& prompts, Registry& registry, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::WindowStaysOnTopHint), client_(client), prompts_(prompts),
      registry_(registry) {
    setWindowTitle(kCaption);
    setMinimumSize(400, 300);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(buildBody());
    connectClient();
    connectUpload();
    setState(State::Disconnected);
}

QWidget* TwFTP::buildBody() {
    // Starts as the prefix without its trailing space, the same text showNoFolder puts back.
    // onListed adds the path after the full prefix.
    remotePath_ = new QLabel(kRemotePath.trimmed());
    remotePath_->setObjectName(QStringLiteral("remotePath"));

    folders_ = new RemoteFolderView;
    folders_->setObjectName(QStringLiteral("serverDirectory"));
    // A double click in the view reaches openFolder, which ignores it unless the window is Ready.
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
    // The bar is shown only while uploadFilesHere's upload runs, and onUploadFinished hides it
    // again.
    progressBar_->hide();

    uploadButton_ = new QPushButton(QStringLiteral("Upload Files Here"));
    connect(uploadButton_, &QPushButton::clicked, this, &TwFTP::uploadFilesHere);
    auto* closeButton = new QPushButton(QStringLiteral("Close"));
    // Close goes through closeEvent, which stops any upload and disconnects.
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
    connect(&client_, &FtpClient::connected, this, &TwFTP::onConnected);
    connect(&client_, &FtpClient::connectFailed, this, &TwFTP::onConnectFailed);
    connect(&client_, &FtpClient::disconnected, this, &TwFTP::onDisconnected);
    connect(&client_, &FtpClient::progress, this, &TwFTP::onProgress);
    connect(&client_, &FtpClient::listed, this, &TwFTP::onListed);
    connect(&client_, &FtpClient::done, this, &TwFTP::onDone);
    // Commands go straight to the log. Replies pass through onReply, which also watches for a
    // refused login.
    connect(&client_, &FtpClient::commandSent, log_, &UploadLog::logCommand);
    connect(&client_, &FtpClient::reply, this, &TwFTP::onReply);
}

void TwFTP::connectUpload() {
    // When a file fails, this callback decides whether the session goes on. It asks the user,
    // showing the failure's reason, and returns the answer.
    upload_ = new UploadSession(
        client_,
        [this](const UploadedFile& failed) {
            return prompts_.askYesNo(failed.reason +
                                     QStringLiteral("\n\nSend the remaining files anyway?"));
        },
        this);
    connect(upload_, &UploadSession::fileStarted, this, [this](const UploadedFile& file) {
        status_->setText(QStringLiteral("Uploading ") + file.localPath + QStringLiteral("..."));
        log_->logUploading(file.localPath);
    });
    connect(upload_, &UploadSession::fileEnded, this, [this](const UploadedFile& file) {
        // Each ended file adds one log line: its size if it arrived, a note if it was kept, and
        // otherwise the reason it failed.
        if (file.status == UploadedFile::Arrived)
            log_->logLine(QStringLiteral("%1 arrived complete (%2 bytes).")
                              .arg(file.remoteName)
                              .arg(file.size));
        else if (file.status == UploadedFile::Kept)
            log_->logLine(file.remoteName +
                          QStringLiteral(" is already on the server and is not replaced."));
        else
            log_->logLine(file.reason);
    });
    connect(upload_, &UploadSession::finished, this, &TwFTP::onUploadFinished);
}

// Enabling the button and the view only in Ready means no upload or folder change can start while
// connecting, listing or uploading.
void TwFTP::setState(State state) {
    state_ = state;
    uploadButton_->setEnabled(state == State::Ready);
    folders_->setEnabled(state == State::Ready);
}

void TwFTP::connectProfile(const QString& host, const QString& userName, const QString& password,
                           const ServerProfileData& profile, int port, bool /*secure*/) {
    // A new connection now would pull the running upload over to another server.
    if (state_ == State::Uploading) {
        log_->logLine(QStringLiteral("An upload is under way; connect again when it is over."));
        return;
    }
    // onConnected uses the name for the window title and the host folder to choose the first
    // folder. The trust stored under the profile's name goes into the connection along with the
    // login data.
    itemName_ = profile.itemName;
    initialHostFolder_ = profile.hostDirName;
    connection_ = profileConnection(profile, host, userName, password, port,
                                    ServerTrust::forProfile(registry_, itemName_));
    // The previous server's folder and title are cleared before connecting, so nothing of it stays
    // on screen.
    showNoFolder();
    setWindowTitle(kCaption);
    status_->setText(QStringLiteral("Connecting to ") + host);
    log_->clearLog();
    log_->logLine(connectingLine(host));
    startConnecting();
}

void TwFTP::startConnecting() {
    // Reset for each attempt, so only a 530 reply during this attempt can stop onConnectFailed
    // from notifying.
    loginErrorShown_ = false;
    setState(State::Connecting);
    client_.connectToHost(connection_); // ends any connection before
}

// The window never shows a folder that the connection is not in.
void TwFTP::showNoFolder() {
    folders_->clearFolder();
    remotePath_->setText(kRemotePath.trimmed());
}

// Moving to Listing turns the view and the button off until onDone. openingFolder_ keeps the path
// for the failure message.
void TwFTP::openFolder(const QString& path) {
    if (state_ != State::Ready)
        return;
    setState(State::Listing);
    openingFolder_ = path;
    client_.openFolder(path);
}

void TwFTP::onConnected() {
    if (state_ != State::Connecting)
        return;
    setWindowTitle(kCaption + QStringLiteral(" - ") + itemName_);
    status_->setText(QStringLiteral("Connected"));
    log_->logLine(QStringLiteral("Connected."));
    // OpeningFolder tells onDone that the next outcome belongs to the first folder of the
    // connection.
    setState(State::OpeningFolder);
    // Without a folder of its own the profile starts where the login put it.
    openingFolder_ = initialHostFolder_.isEmpty() ? client_.remotePath() : initialHostFolder_;
    client_.openFolder(openingFolder_);
}

void TwFTP::onConnectFailed(const FtpOutcome& failure) {
    if (state_ != State::Connecting)
        return;
    // The window is set to Disconnected before offerTrust, so a refusal leaves it idle. A retry
    // moves it back to Connecting.
    setState(State::Disconnected);
    status_->setText(QStringLiteral("Error Connecting"));
    log_->logLine(failure.text);
    // True means the new fingerprint is now in connection_, so the same connection starts again
    // without a notice and without connectionEnded.
    if (offerTrust(failure)) {
        log_->logLine(connectingLine(connection_.host));
        startConnecting();
        return;
    }
    // A refused FTP login has shown its message with the server's 530 reply already.
    if (!(failure.kind == FtpOutcome::LoginRefused && loginErrorShown_))
        prompts_.notify(connectionFailure(failure, connection_.host));
    // connectionEnded(false) is emitted only once the attempt is given up, never before a trusted
    // retry.
    emit connectionEnded(false);
}

// Asks whether to trust a certificate or a host key seen for the first time; on Yes it is
// trusted for the profile and the next connection takes it. One already trusted that still
// fails is not offered again.
bool TwFTP::offerTrust(const FtpOutcome& failure) {
    // A certificate with no fingerprint, or with the fingerprint connection_ already trusts, is
    // not offered. It returns false, so the failure is reported as usual.
    ServerTrust trust = ServerTrust::forProfile(registry_, itemName_);
    if (failure.kind == FtpOutcome::UntrustedCertificate && !failure.fingerprint.isEmpty() &&
        failure.fingerprint != connection_.trustedCertificate) {
        if (!prompts_.askYesNo(
                QStringLiteral("The certificate of %1 could not be verified:\n%2\n\n"
                               "SHA-256 fingerprint:\n%3\n\n"
                               "Do you trust this certificate and want to connect anyway?")
                    .arg(connection_.host, failure.text, failure.fingerprint)))
            return false;
        trust.trustCertificate(failure.fingerprint);
        connection_.trustedCertificate = failure.fingerprint;
        return true;
    }
    if (failure.kind == FtpOutcome::UnknownHostKey) {
        if (!prompts_.askYesNo(
                QStringLiteral("The server %1 is not known yet. Its host key has the SHA-256 "
                               "fingerprint:\n%2\n\nCompare it with the fingerprint your web host "
                               "gives you. Do you trust this key and want to connect?")
                    .arg(connection_.host, failure.fingerprint)))
            return false;
        trust.trustHostKey(failure.fingerprint);
        connection_.trustedHostKey = failure.fingerprint;
        return true;
    }
    // Every other kind of failure is left to onConnectFailed to report.
    return false;
}

// Both the view and the label take client_.remotePath(), the folder the client is actually in,
// rather than openingFolder_.
void TwFTP::onListed(const QList<RemoteEntry>& entries) {
    folders_->showFolder(client_.remotePath(), entries);
    remotePath_->setText(kRemotePath + client_.remotePath());
}

void TwFTP::onDone(const FtpOutcome& outcome) {
    // An empty line separates each operation's part of the log from the next.
    log_->logLine(QString());
    if (state_ == State::OpeningFolder) {
        // The window becomes Ready, and reports success, only once the first folder has opened.
        if (outcome.ok()) {
            setState(State::Ready);
            emit connectionEnded(true);
            return;
        }
        // Sending into the login folder instead would put the form where it does not belong.
        const QString problem = initialFolderFailure(outcome, openingFolder_);
        // The connection is dropped, so reaching the server again needs a new connectProfile.
        client_.disconnectFromHost();
        setState(State::Disconnected);
        showNoFolder();
        status_->setText(QStringLiteral("Error Opening Folder"));
        log_->logLine(problem);
        prompts_.notify(problem);
        emit connectionEnded(false);
    } else if (state_ == State::Listing) {
        // A folder that could not be opened leaves the connection where it was, which the view
        // still shows.
        if (!outcome.ok())
            log_->logLine(folderFailure(outcome, openingFolder_));
        // The connection may have ended during the listing, so the state follows isConnected
        // instead of assuming Ready.
        setState(client_.isConnected() ? State::Ready : State::Disconnected);
    }
}

void TwFTP::onReply(const QString& /*command*/, int code, const QString& text) {
    log_->logReply(text);
    // 530 is FTP's reply to a refused login. For example, a 530 sets loginErrorShown_, and the
    // LoginRefused failure that follows is then not notified a second time.
    if (code == 530) {
        loginErrorShown_ = true;
        prompts_.notify(loginErrorMessage());
    }
}

void TwFTP::onProgress(qint64 position, qint64 total) {
    progress_->setText(formatByteSize(clampedBytes(position)) + QStringLiteral(" of ") +
                       formatByteSize(clampedBytes(total)) + QStringLiteral(" complete"));
    // The bar counts thousands of bytes. For example, a total of 5,000,000 and a position of
    // 1,250,000 give a maximum of 5000 and a value of 1250, and negative counts give 0.
    progressBar_->setMaximum(int(qMax<qint64>(0, total / 1000)));
    progressBar_->setValue(int(qMax<qint64>(0, position / 1000)));
}

void TwFTP::onDisconnected() {
    // The end of the connection a new attempt replaces is no news.
    if (state_ == State::Connecting)
        return;
    // Reached when the connection ends while Ready, OpeningFolder, Listing or Uploading.
    status_->setText(QStringLiteral("Disconnected"));
    showNoFolder();
    // An upload learns of it from its operation's end.
    if (state_ != State::Uploading)
        setState(State::Disconnected);
}

void TwFTP::uploadFilesHere() {
    // Nothing happens without an open form or outside Ready.
    if (!currentForm || state_ != State::Ready)
        return;
    setState(State::Uploading);
    progressBar_->show();
    // The file list comes from the open form and the publish options kept in the registry. The
    // session answers through fileStarted, fileEnded and finished.
    upload_->start(uploadList(*currentForm, storedPublishOptions(registry_)));
}

void TwFTP::onUploadFinished(const UploadReport& report) {
    progressBar_->hide();
    progress_->clear();
    // The upload may have ended because the connection went away, so the state follows the client.
    setState(client_.isConnected() ? State::Ready : State::Disconnected);
    // uploadEnded is emitted before close, and close goes on through closeEvent to disconnect. A
    // complete upload with a writable problem still shows its summary first.
    if (report.complete()) {
        status_->setText(QStringLiteral("Done."));
        if (!report.writableProblem.isEmpty())
            prompts_.notify(report.summary());
        emit uploadEnded(report);
        close();
        return;
    }
    status_->setText(QStringLiteral("Upload incomplete"));
    prompts_.notify(report.summary());
    emit uploadEnded(report);
}

void TwFTP::showEvent(QShowEvent* event) {
    // Each showing starts with an empty progress text and bar.
    progress_->clear();
    progressBar_->setValue(0);
    QWidget::showEvent(event);
}

void TwFTP::closeEvent(QCloseEvent* event) {
    // The upload is stopped before the client disconnects. The state and the folder are reset, so
    // a reopened window shows nothing of the old connection.
    upload_->stop();
    client_.disconnectFromHost();
    setState(State::Disconnected);
    showNoFolder();
    QWidget::closeEvent(event);
}
