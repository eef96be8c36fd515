#include "platform/ftp_session.h"

#include "platform/ftp_certificate.h"
#include "platform/ftp_host_key.h"
#include "platform/ftp_listing.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QUrl>
#include <cerrno>
#include <memory>
#include <mutex>
#include <sys/socket.h>
#include <unistd.h>

namespace {

void initialiseCurl() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// A pin that no key matches: the handshake that only fetches the server's certificate fails
// right after it, before anything, a login least of all, is sent.
const char* const unmatchablePin = "sha256//AAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA=";

// Progress reports are spaced out so that a fast transfer does not flood the window.
constexpr qint64 reportIntervalMs = 100;

// libcurl's own wait between two steps of a transfer can last a whole second when it has no
// socket to watch, as right after a passive-mode reply; a short wait of ours keeps it moving.
// It is also how soon a request to stop is noticed.
constexpr int pollMs = 10;

using CommandList = std::unique_ptr<curl_slist, decltype(&curl_slist_free_all)>;

size_t readFile(char* buffer, size_t size, size_t count, void* file) {
    const qint64 read = static_cast<QFile*>(file)->read(buffer, static_cast<qint64>(size * count));
    return read < 0 ? CURL_READFUNC_ABORT : static_cast<size_t>(read);
}

// SFTP has no SITE commands: SITE CHMOD becomes libcurl's chmod, which wants the whole path
// where SITE CHMOD names the file in the current folder.
QString sftpCommand(const QString& command, const QString& folder) {
    static const QRegularExpression siteChmod(QStringLiteral(R"(^SITE\s+CHMOD\s+(\S+)\s+(.+)$)"),
                                              QRegularExpression::CaseInsensitiveOption);
    const auto match = siteChmod.match(command);
    if (!match.hasMatch())
        return command;
    QString path = match.captured(2);
    if (!path.startsWith(u'/'))
        path.prepend(folder);
    path.replace(u'\\', QStringLiteral("\\\\")).replace(u'"', QStringLiteral("\\\""));
    return QStringLiteral("chmod %1 \"%2\"").arg(match.captured(1), path);
}

// libcurl 7.87 and 7.88 never start TLS on a data connection that the server opens, so such a
// transfer hangs; protected data goes passive with them.
bool canProtectActiveData() {
    const unsigned int version = curl_version_info(CURLVERSION_NOW)->version_num;
    return version < 0x075700 || version >= 0x080000;
}

// libcurl may keep a connection whose server has gone until it next uses it.
bool closedByPeer(curl_socket_t socket) {
    char byte = 0;
    const ssize_t peeked = ::recv(socket, &byte, 1, MSG_PEEK | MSG_DONTWAIT);
    return peeked == 0 || (peeked < 0 && errno != EAGAIN && errno != EWOULDBLOCK);
}

FtpOutcome notConnected() {
    return {FtpOutcome::NotConnected, QStringLiteral("Not connected."), {}, {}};
}

} // namespace

FtpSession::FtpSession(FtpSessionEvents& events) : events_(events), transcript_(events) {}

FtpSession::~FtpSession() {
    close();
}

FtpOutcome FtpSession::open(const FtpConnection& connection) {
    close();
    initialiseCurl();
    connection_ = connection;
    if (connection_.timeoutSeconds <= 0)
        connection_.timeoutSeconds = FtpConnection().timeoutSeconds; // libcurl reads 0 as never
    pin_.clear();
    transcript_.reset();
    multi_ = curl_multi_init();
    handle_ = curl_easy_init();
    setConnectionOptions(handle_);
    curl_easy_setopt(handle_, CURLOPT_VERBOSE, 1L); // the trace is what reports the commands
    curl_easy_setopt(handle_, CURLOPT_DEBUGFUNCTION, &FtpSession::traced);
    curl_easy_setopt(handle_, CURLOPT_DEBUGDATA, this);
    curl_easy_setopt(handle_, CURLOPT_ERRORBUFFER, errorText_);
    curl_easy_setopt(handle_, CURLOPT_WRITEFUNCTION, &FtpSession::received);
    curl_easy_setopt(handle_, CURLOPT_WRITEDATA, this);
    if (!connection_.login.isEmpty()) {
        curl_easy_setopt(handle_, CURLOPT_USERNAME, connection_.login.toUtf8().constData());
        curl_easy_setopt(handle_, CURLOPT_PASSWORD, connection_.password.toUtf8().constData());
    }

    // Logging in is the whole request: the login folder is neither changed nor listed.
    prepareOperation();
    curl_easy_setopt(handle_, CURLOPT_NOBODY, 1L);
    FtpOutcome outcome = perform(baseUrl() + '/');
    if (outcome.kind == FtpOutcome::UntrustedCertificate)
        outcome = trustCertificate(outcome);
    if (!outcome.ok()) {
        abandon();
        return outcome;
    }
    char* entryPath = nullptr;
    curl_easy_getinfo(handle_, CURLINFO_FTP_ENTRY_PATH, &entryPath);
    folder_ = entryPath ? QString::fromUtf8(entryPath) : QStringLiteral("/");
    if (!folder_.endsWith(u'/'))
        folder_.append(u'/');
    return outcome;
}

void FtpSession::close() {
    if (!handle_)
        return;
    curl_easy_cleanup(handle_);
    curl_multi_cleanup(multi_); // logs out on the connections still up
    handle_ = nullptr;
    multi_ = nullptr;
}

void FtpSession::abandon() {
    // A shut socket fails every write at once, so the log-out in close() waits for nothing.
    shutDownSockets();
    close();
}

FtpOutcome FtpSession::list(const QString& path, QList<RemoteEntry>& entries) {
    if (!handle_)
        return notConnected();
    QString target = QDir::cleanPath(path.startsWith(u'/') ? path : folder_ + path);
    if (!target.endsWith(u'/'))
        target.append(u'/');
    prepareOperation();
    const FtpOutcome outcome = perform(urlOf(target));
    if (outcome.ok()) {
        entries = parseFtpListing(download_);
        folder_ = target;
    }
    return settled(outcome);
}

FtpOutcome FtpSession::put(const QString& localPath, const QString& remoteName) {
    if (!handle_)
        return notConnected();
    QFile file(localPath);
    if (!file.open(QIODevice::ReadOnly))
        return {FtpOutcome::LocalFileUnreadable, file.errorString(), {}, {}};
    prepareOperation();
    curl_easy_setopt(handle_, CURLOPT_UPLOAD, 1L);
    curl_easy_setopt(handle_, CURLOPT_READFUNCTION, &readFile);
    curl_easy_setopt(handle_, CURLOPT_READDATA, &file);
    curl_easy_setopt(handle_, CURLOPT_INFILESIZE_LARGE, static_cast<curl_off_t>(file.size()));
    uploadSize_ = file.size();
    reportedPosition_ = -1;
    sinceReport_.start();
    FtpOutcome outcome = perform(urlOf(folder_, remoteName));
    if (outcome.kind == FtpOutcome::LocalFileUnreadable)
        outcome.text = file.errorString();
    if (outcome.ok() && reportedPosition_ != uploadSize_)
        events_.uploaded(uploadSize_, uploadSize_);
    uploadSize_ = -1;
    curl_easy_setopt(handle_, CURLOPT_READDATA, nullptr);
    return settled(outcome);
}

FtpOutcome FtpSession::command(const QString& command) {
    if (!handle_)
        return notConnected();
    prepareOperation();
    curl_easy_setopt(handle_, CURLOPT_NOBODY, 1L);
    CommandList commands(nullptr, &curl_slist_free_all);
    if (isSftp()) {
        // No control channel to trace: the command is reported as it goes out.
        const QString translated = sftpCommand(command, folder_);
        events_.commandSent(translated);
        commands.reset(curl_slist_append(nullptr, translated.toUtf8().constData()));
        curl_easy_setopt(handle_, CURLOPT_QUOTE, commands.get());
    } else {
        // After the request, so that it runs in the current folder even on a new connection.
        commands.reset(curl_slist_append(nullptr, command.toUtf8().constData()));
        curl_easy_setopt(handle_, CURLOPT_POSTQUOTE, commands.get());
    }
    const FtpOutcome outcome = perform(urlOf(folder_));
    curl_easy_setopt(handle_, CURLOPT_QUOTE, nullptr);
    curl_easy_setopt(handle_, CURLOPT_POSTQUOTE, nullptr);
    return settled(outcome);
}

FtpOutcome FtpSession::fileSize(const QString& name, qint64& size) {
    size = -1;
    if (!handle_)
        return notConnected();
    // SIZE for FTP, a stat for SFTP.
    prepareOperation();
    curl_easy_setopt(handle_, CURLOPT_NOBODY, 1L);
    const FtpOutcome outcome = perform(urlOf(folder_, name));
    if (lost_ || outcome.kind == FtpOutcome::TimedOut)
        return settled(outcome);
    curl_off_t length = -1;
    curl_easy_getinfo(handle_, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &length);
    if (outcome.ok() && length >= 0) {
        size = length;
        return outcome;
    }
    // Servers without SIZE, and those that refuse it for a file that is there (some do in
    // ASCII mode), leave the listing to decide.
    return sizeFromListing(name, size);
}

FtpOutcome FtpSession::sizeFromListing(const QString& name, qint64& size) {
    QList<RemoteEntry> entries;
    const FtpOutcome outcome = list(folder_, entries);
    for (const RemoteEntry& entry : std::as_const(entries)) {
        if (!entry.isFolder && entry.name == name)
            size = entry.size;
    }
    return outcome;
}

int FtpSession::traced(CURL*, curl_infotype type, char* data, size_t size, void* session) {
    auto& self = *static_cast<FtpSession*>(session);
    if (type == CURLINFO_HEADER_OUT)
        self.transcript_.sent(QByteArray(data, static_cast<qsizetype>(size)));
    else if (type == CURLINFO_HEADER_IN)
        self.transcript_.received(QByteArray(data, static_cast<qsizetype>(size)));
    return 0;
}

size_t FtpSession::received(char* data, size_t size, size_t count, void* session) {
    static_cast<FtpSession*>(session)->download_.append(data, static_cast<qsizetype>(size * count));
    return size * count;
}

int FtpSession::progressed(void* session, curl_off_t, curl_off_t, curl_off_t, curl_off_t sent) {
    auto& self = *static_cast<FtpSession*>(session);
    const bool due = sent == self.uploadSize_ || self.sinceReport_.elapsed() >= reportIntervalMs;
    if (self.uploadSize_ >= 0 && sent != self.reportedPosition_ && due) {
        self.reportedPosition_ = sent;
        self.sinceReport_.restart();
        self.events_.uploaded(sent, self.uploadSize_);
    }
    return 0;
}

// A key listed in known_hosts is accepted; a key listed there for the host with another value is
// refused whatever else is trusted, as OpenSSH does; a key listed nowhere passes only when it is
// the one the user trusts for this server.
int FtpSession::checkHostKey(CURL*, const curl_khkey*, const curl_khkey* found, curl_khmatch match,
                             void* session) {
    auto& self = *static_cast<FtpSession*>(session);
    if (match == CURLKHMATCH_OK)
        return CURLKHSTAT_FINE;
    const QByteArray blob = found->len ? QByteArray(found->key, static_cast<qsizetype>(found->len))
                                       : QByteArray::fromBase64(QByteArray(found->key));
    const QString fingerprint = hostKeyFingerprint(blob);
    const QString& trusted = self.connection_.trustedHostKey;
    if (match == CURLKHMATCH_MISSING && sameHostKey(trusted, fingerprint))
        return CURLKHSTAT_FINE;
    if (match == CURLKHMATCH_MISSING && trusted.isEmpty()) {
        self.hostKeyRefusal_ = {FtpOutcome::UnknownHostKey,
                                QStringLiteral("The server's host key is not known."),
                                {},
                                fingerprint};
    } else {
        self.hostKeyRefusal_ = {FtpOutcome::ChangedHostKey,
                                QStringLiteral("The server's host key has changed."),
                                {},
                                fingerprint};
    }
    return CURLKHSTAT_REJECT;
}

curl_socket_t FtpSession::openSocket(void* session, curlsocktype, curl_sockaddr* address) {
    auto& self = *static_cast<FtpSession*>(session);
    const std::lock_guard lock(self.socketsMutex_);
    const curl_socket_t socket = ::socket(address->family, address->socktype, address->protocol);
    if (socket != CURL_SOCKET_BAD)
        self.sockets_.insert(socket);
    return socket;
}

int FtpSession::closeSocket(void* session, curl_socket_t socket) {
    auto& self = *static_cast<FtpSession*>(session);
    const std::lock_guard lock(self.socketsMutex_);
    self.sockets_.remove(socket);
    return ::close(socket);
}

bool FtpSession::isSftp() const {
    return connection_.protocol == FtpConnection::Sftp;
}

bool FtpSession::usesTls() const {
    return connection_.protocol == FtpConnection::FtpExplicitTls || protectsData();
}

bool FtpSession::protectsData() const {
    return connection_.protocol == FtpConnection::FtpExplicitTlsData ||
           connection_.protocol == FtpConnection::FtpImplicitTls;
}

QByteArray FtpSession::baseUrl() const {
    QByteArray scheme = "ftp";
    if (isSftp())
        scheme = "sftp";
    else if (connection_.protocol == FtpConnection::FtpImplicitTls)
        scheme = "ftps";
    QByteArray host = connection_.host.trimmed().toUtf8();
    if (host.contains(':'))
        host = '[' + host + ']';
    return scheme + "://" + host + ':' + QByteArray::number(connection_.port);
}

QByteArray FtpSession::urlOf(const QString& folder, const QString& fileName) const {
    const QByteArray path =
        QUrl::toPercentEncoding(folder, "/") + QUrl::toPercentEncoding(fileName);
    if (isSftp())
        return baseUrl() + path;
    // An FTP URL path starts from the login folder unless its first step is "%2F", the root.
    return baseUrl() + "/%2F" + path.mid(1);
}

void FtpSession::setConnectionOptions(CURL* handle) {
    const long timeout = connection_.timeoutSeconds;
    curl_easy_setopt(handle, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(handle, CURLOPT_CONNECTTIMEOUT, timeout);
    curl_easy_setopt(handle, CURLOPT_SERVER_RESPONSE_TIMEOUT, timeout);
    curl_easy_setopt(handle, CURLOPT_ACCEPTTIMEOUT_MS, timeout * 1000);
    // A transfer that stalls ends after the same time without a byte moving.
    curl_easy_setopt(handle, CURLOPT_LOW_SPEED_LIMIT, 1L);
    curl_easy_setopt(handle, CURLOPT_LOW_SPEED_TIME, timeout);
    curl_easy_setopt(handle, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(handle, CURLOPT_XFERINFOFUNCTION, &FtpSession::progressed);
    curl_easy_setopt(handle, CURLOPT_XFERINFODATA, this);
    curl_easy_setopt(handle, CURLOPT_OPENSOCKETFUNCTION, &FtpSession::openSocket);
    curl_easy_setopt(handle, CURLOPT_OPENSOCKETDATA, this);
    curl_easy_setopt(handle, CURLOPT_CLOSESOCKETFUNCTION, &FtpSession::closeSocket);
    curl_easy_setopt(handle, CURLOPT_CLOSESOCKETDATA, this);
    curl_easy_setopt(handle, CURLOPT_FTP_FILEMETHOD, static_cast<long>(CURLFTPMETHOD_SINGLECWD));
    curl_easy_setopt(handle, CURLOPT_FTPSSLAUTH, static_cast<long>(CURLFTPAUTH_TLS));
    long useSsl = CURLUSESSL_NONE;
    if (connection_.protocol == FtpConnection::FtpExplicitTls)
        useSsl = CURLUSESSL_CONTROL;
    else if (connection_.protocol == FtpConnection::FtpExplicitTlsData)
        useSsl = CURLUSESSL_ALL;
    curl_easy_setopt(handle, CURLOPT_USE_SSL, useSsl);
    // Servers that insist on data connections resuming the control connection's TLS session
    // (vsftpd and proftpd by default) refuse the TLS 1.3 sessions this libcurl hands the data
    // connections; TLS 1.2 sessions carry over.
    const long tlsVersions = protectsData()
                                 ? long(CURL_SSLVERSION_DEFAULT) | long(CURL_SSLVERSION_MAX_TLSv1_2)
                                 : long(CURL_SSLVERSION_DEFAULT);
    curl_easy_setopt(handle, CURLOPT_SSLVERSION, tlsVersions);
    const bool active = !connection_.passive && (!protectsData() || canProtectActiveData());
    curl_easy_setopt(handle, CURLOPT_FTPPORT, active ? "-" : nullptr);
    curl_easy_setopt(handle, CURLOPT_SSH_AUTH_TYPES,
                     static_cast<long>(CURLSSH_AUTH_PASSWORD | CURLSSH_AUTH_KEYBOARD));
    // Without a known-hosts file libcurl would take any host key.
    curl_easy_setopt(handle, CURLOPT_SSH_KNOWNHOSTS,
                     QFile::encodeName(connection_.knownHostsFile).constData());
    curl_easy_setopt(handle, CURLOPT_SSH_KEYFUNCTION, &FtpSession::checkHostKey);
    curl_easy_setopt(handle, CURLOPT_SSH_KEYDATA, this);
    if (!pin_.isEmpty()) {
        curl_easy_setopt(handle, CURLOPT_SSL_VERIFYPEER, 0L);
        curl_easy_setopt(handle, CURLOPT_SSL_VERIFYHOST, 0L);
        curl_easy_setopt(handle, CURLOPT_PINNEDPUBLICKEY, pin_.constData());
    }
}

void FtpSession::prepareOperation() {
    download_.clear();
    errorText_[0] = '\0';
    transcript_.forgetErrorReply();
    hostKeyRefusal_ = {};
    curl_easy_setopt(handle_, CURLOPT_NOBODY, 0L);
    curl_easy_setopt(handle_, CURLOPT_UPLOAD, 0L);
    curl_easy_setopt(handle_, CURLOPT_INFILESIZE_LARGE, static_cast<curl_off_t>(-1));
}

// Runs one request to its end, or until the events ask to stop. A request that lost the
// connection, or was stopped, leaves lost_ set: the operation then closes the session.
FtpOutcome FtpSession::perform(const QByteArray& url) {
    const FtpOutcome stopped{FtpOutcome::Cancelled, QStringLiteral("Stopped."), {}, {}};
    if (events_.stopRequested()) {
        lost_ = true;
        return stopped;
    }
    curl_easy_setopt(handle_, CURLOPT_URL, url.constData());
    curl_multi_add_handle(multi_, handle_);
    CURLcode code = CURLE_ABORTED_BY_CALLBACK;
    for (int running = 1; running;) {
        curl_multi_perform(multi_, &running);
        if (running && events_.stopRequested())
            break;
        int queued = 0;
        while (const CURLMsg* message = curl_multi_info_read(multi_, &queued)) {
            if (message->msg == CURLMSG_DONE)
                code = message->data.result;
        }
        if (running)
            curl_multi_poll(multi_, nullptr, 0, pollMs, nullptr);
    }
    curl_socket_t control = CURL_SOCKET_BAD;
    if (code == CURLE_ABORTED_BY_CALLBACK)
        shutDownSockets(); // nothing more is said to a server we walk away from
    else
        curl_easy_getinfo(handle_, CURLINFO_ACTIVESOCKET, &control);
    curl_multi_remove_handle(multi_, handle_);
    lost_ = control == CURL_SOCKET_BAD || (code != CURLE_OK && closedByPeer(control));
    return code == CURLE_ABORTED_BY_CALLBACK ? stopped : outcomeOf(code, lost_);
}

FtpOutcome FtpSession::settled(const FtpOutcome& outcome) {
    if (lost_)
        abandon();
    return outcome;
}

void FtpSession::shutDownSockets() {
    const std::lock_guard lock(socketsMutex_);
    for (const curl_socket_t socket : std::as_const(sockets_))
        ::shutdown(socket, SHUT_RDWR);
}

FtpOutcome FtpSession::outcomeOf(CURLcode code, bool lost) const {
    if (code == CURLE_OK)
        return {};
    FtpOutcome outcome;
    outcome.text =
        errorText_[0] ? QString::fromUtf8(errorText_) : QString::fromUtf8(curl_easy_strerror(code));
    outcome.reply = transcript_.errorReply();
    switch (code) {
    case CURLE_COULDNT_RESOLVE_HOST:
        outcome.kind = FtpOutcome::HostNotFound;
        outcome.text = FtpClient::hostNotFoundText();
        break;
    case CURLE_OPERATION_TIMEDOUT:
        outcome.kind = FtpOutcome::TimedOut;
        break;
    case CURLE_LOGIN_DENIED:
        outcome.kind = FtpOutcome::LoginRefused;
        break;
    case CURLE_READ_ERROR:
        outcome.kind = FtpOutcome::LocalFileUnreadable;
        break;
    case CURLE_PEER_FAILED_VERIFICATION:
        if (hostKeyRefusal_.kind != FtpOutcome::Success) {
            outcome.kind = hostKeyRefusal_.kind;
            outcome.text = hostKeyRefusal_.text;
            outcome.fingerprint = hostKeyRefusal_.fingerprint;
        } else {
            outcome.kind = FtpOutcome::UntrustedCertificate;
        }
        break;
    default:
        if (!outcome.reply.isEmpty())
            outcome.kind = FtpOutcome::Refused;
        else if (lost)
            outcome.kind = FtpOutcome::ConnectionLost;
        else if (code == CURLE_COULDNT_CONNECT)
            outcome.kind = FtpOutcome::Unreachable;
        else
            outcome.kind = FtpOutcome::Failed;
    }
    return outcome;
}

FtpOutcome FtpSession::trustCertificate(FtpOutcome failure) {
    const QByteArray der = fetchCertificate();
    if (der.isEmpty())
        return failure;
    failure.fingerprint = certificateFingerprint(der);
    if (!sameFingerprint(failure.fingerprint, connection_.trustedCertificate))
        return failure;
    // The user trusts this certificate though no authority vouches for it: accept its key alone.
    pin_ = publicKeyPin(der);
    if (pin_.isEmpty())
        return failure;
    setConnectionOptions(handle_);
    prepareOperation();
    curl_easy_setopt(handle_, CURLOPT_NOBODY, 1L);
    return perform(baseUrl() + '/');
}

QByteArray FtpSession::fetchCertificate() {
    CURL* probe = curl_easy_init();
    setConnectionOptions(probe);
    curl_easy_setopt(probe, CURLOPT_SSL_VERIFYPEER, 0L);
    curl_easy_setopt(probe, CURLOPT_SSL_VERIFYHOST, 0L);
    curl_easy_setopt(probe, CURLOPT_PINNEDPUBLICKEY, unmatchablePin);
    curl_easy_setopt(probe, CURLOPT_CERTINFO, 1L);
    curl_easy_setopt(probe, CURLOPT_NOBODY, 1L);
    curl_easy_setopt(probe, CURLOPT_URL, (baseUrl() + '/').constData());
    curl_easy_perform(probe);
    curl_certinfo* chain = nullptr;
    curl_easy_getinfo(probe, CURLINFO_CERTINFO, &chain);
    QByteArray der;
    if (chain && chain->num_of_certs > 0) {
        for (const curl_slist* field = chain->certinfo[0]; field && der.isEmpty();
             field = field->next) {
            if (qstrncmp(field->data, "Cert:", 5) == 0)
                der = certificateDerFromPem(field->data + 5);
        }
    }
    curl_easy_cleanup(probe);
    return der;
}
