#include "platform/ftp_client.h"

#include "platform/ftp_session.h"

#include <QDir>
#include <QMetaObject>
#include <QThread>
#include <atomic>
#include <csignal>
#include <functional>
#include <pthread.h>

// Runs the session on a thread of its own, one operation after the other, and hands what it
// reports to the client's thread. Asking for a new connection or a disconnection stops the work
// under way and everything queued before it.
class FtpClient::Worker : public FtpSessionEvents {
public:
    explicit Worker(FtpClient& client) : client_(client), session_(*this) {
        context_.moveToThread(&thread_);
        thread_.start();
        // A write to a connection the server has closed must not end the program.
        onWorkerThread([] {
            sigset_t pipe;
            sigemptyset(&pipe);
            sigaddset(&pipe, SIGPIPE);
            pthread_sigmask(SIG_BLOCK, &pipe, nullptr);
        });
    }

    ~Worker() override {
        ++generation_;
        // Whatever the session waits for ends now, a log-out to a silent server included.
        session_.shutDownSockets();
        onWorkerThread([this] {
            session_.abandon();
            thread_.quit();
        });
        thread_.wait();
    }

    void connectToHost(const FtpConnection& connection) {
        // The old connection's log-out must not hold up the new one when its server is silent.
        session_.shutDownSockets();
        run(++generation_, [this, connection] {
            closeSession();
            const FtpOutcome outcome = session_.open(connection);
            if (!outcome.ok()) {
                onClientThread([this, outcome] { emit client_.connectFailed(outcome); });
                return;
            }
            onClientThread([this, folder = session_.folder()] {
                connected_ = true;
                remotePath_ = folder;
                emit client_.connected();
            });
        });
    }

    void disconnectFromHost() {
        run(++generation_, [this] { closeSession(); });
    }

    void openFolder(const QString& path) {
        operation([this, path] {
            QList<RemoteEntry> entries;
            const FtpOutcome outcome = session_.list(path, entries);
            if (outcome.ok()) {
                onClientThread([this, entries, folder = session_.folder()] {
                    remotePath_ = folder;
                    emit client_.listed(entries);
                });
            }
            return outcome;
        });
    }

    void putFile(const QString& localPath, const QString& remoteName) {
        operation([this, localPath, remoteName] { return session_.put(localPath, remoteName); });
    }

    void sendCommand(const QString& command) {
        operation([this, command] { return session_.command(command); });
    }

    void queryFileSize(const QString& name) {
        operation([this, name] {
            qint64 size = -1;
            const FtpOutcome outcome = session_.fileSize(name, size);
            if (outcome.ok())
                onClientThread([this, name, size] { emit client_.fileSize(name, size); });
            return outcome;
        });
    }

    // Read on the client's thread only, where the signals that change them are delivered.
    bool connected_ = false;
    QString remotePath_ = QStringLiteral("/");

private:
    void commandSent(const QString& command) override {
        onClientThread([this, command] { emit client_.commandSent(command); });
    }

    void replied(const QString& command, int code, const QString& text) override {
        onClientThread([this, command, code, text] { emit client_.reply(command, code, text); });
    }

    void uploaded(qint64 position, qint64 total) override {
        onClientThread([this, position, total] { emit client_.progress(position, total); });
    }

    bool stopRequested() override { return runningGeneration_ != generation_; }

    void run(int generation, std::function<void()> job) {
        onWorkerThread([this, generation, job = std::move(job)] {
            runningGeneration_ = generation;
            job();
        });
    }

    // An operation on the open session: done() follows it, preceded by disconnected() when the
    // server was lost on the way, so that whoever acts on done() knows the connection is gone.
    void operation(std::function<FtpOutcome()> job) {
        run(generation_, [this, job = std::move(job)] {
            const bool wasOpen = session_.isOpen();
            const FtpOutcome outcome = job();
            const bool lost = wasOpen && !session_.isOpen();
            onClientThread([this, outcome, lost] {
                if (lost)
                    clientDisconnected();
                emit client_.done(outcome);
            });
        });
    }

    void closeSession() {
        if (!session_.isOpen())
            return;
        session_.close();
        onClientThread([this] { clientDisconnected(); });
    }

    void clientDisconnected() {
        connected_ = false;
        emit client_.disconnected();
    }

    template <typename Function> void onWorkerThread(Function function) {
        QMetaObject::invokeMethod(&context_, std::move(function), Qt::QueuedConnection);
    }

    template <typename Function> void onClientThread(Function function) {
        QMetaObject::invokeMethod(&client_, std::move(function), Qt::QueuedConnection);
    }

    FtpClient& client_;
    QThread thread_;
    QObject context_; // lives on thread_, so that work handed to it runs there
    FtpSession session_;
    std::atomic<int> generation_ = 0;
    int runningGeneration_ = 0; // worker thread only
};

QString FtpConnection::userKnownHostsFile() {
    return QDir::homePath() + QStringLiteral("/.ssh/known_hosts");
}

FtpClient::FtpClient(QObject* parent) : QObject(parent), worker_(std::make_unique<Worker>(*this)) {
    qRegisterMetaType<RemoteEntry>();
    qRegisterMetaType<QList<RemoteEntry>>();
    qRegisterMetaType<FtpOutcome>();
}

FtpClient::~FtpClient() = default;

bool FtpClient::isConnected() const {
    return worker_->connected_;
}

QString FtpClient::remotePath() const {
    return worker_->remotePath_;
}

void FtpClient::connectToHost(const FtpConnection& connection) {
    worker_->connectToHost(connection);
}

void FtpClient::disconnectFromHost() {
    worker_->disconnectFromHost();
}

void FtpClient::openFolder(const QString& path) {
    worker_->openFolder(path);
}

void FtpClient::putFile(const QString& localPath, const QString& remoteName) {
    worker_->putFile(localPath, remoteName);
}

void FtpClient::sendCommand(const QString& command) {
    worker_->sendCommand(command);
}

void FtpClient::queryFileSize(const QString& name) {
    worker_->queryFileSize(name);
}

QString FtpClient::hostNotFoundText() {
    return QStringLiteral("Host not found.");
}
