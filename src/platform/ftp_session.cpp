#include "platform/ftp_session.h"

#include "platform/ftp_certificate.h"
#include "platform/ftp_listing.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QUrl>
#include <memory>
#include <mutex>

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

FtpOutcome notConnected() {
    return {CURLE_COULDNT_CONNECT, QStringLiteral("Not connected."), {}};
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
    if (outcome.error == CURLE_PEER_FAILED_VERIFICATION && usesTls())
        outcome = trustCertificate(outcome);
    if (outcome.error) {
        curl_easy_cleanup(handle_);
        handle_ = nullptr;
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
    curl_easy_cleanup(handle_); // logs out when the connection is still up
    handle_ = nullptr;
}

FtpOutcome FtpSession::list(const QString& path, QList<RemoteEntry>& entries) {
    if (!handle_)
        return notConnected();
    QString target = QDir::cleanPath(path.startsWith(u'/') ? path : folder_ + path);
    if (!target.endsWith(u'/'))
        target.append(u'/');
    prepareOperation();
    const FtpOutcome outcome = perform(urlOf(target));
    if (!outcome.error) {
        entries = parseFtpListing(download_);
        folder_ = target;
    }
    dropIfLost();
    return outcome;
}

FtpOutcome FtpSession::put(const QString& localPath, const QString& remoteName) {
    if (!handle_)
        return notConnected();
    QFile file(localPath);
    if (!file.open(QIODevice::ReadOnly))
        return {CURLE_READ_ERROR, QStringLiteral("Cannot read %1.").arg(localPath), {}};
    prepareOperation();
    curl_easy_setopt(handle_, CURLOPT_UPLOAD, 1L);
    curl_easy_setopt(handle_, CURLOPT_READFUNCTION, &readFile);
    curl_easy_setopt(handle_, CURLOPT_READDATA, &file);
    curl_easy_setopt(handle_, CURLOPT_INFILESIZE_LARGE, static_cast<curl_off_t>(file.size()));
    uploadSize_ = file.size();
    reportedPosition_ = -1;
    sinceReport_.start();
    const FtpOutcome outcome = perform(urlOf(folder_, remoteName));
    if (!outcome.error && reportedPosition_ != uploadSize_)
        events_.uploaded(uploadSize_, uploadSize_);
    uploadSize_ = -1;
    curl_easy_setopt(handle_, CURLOPT_READDATA, nullptr);
    dropIfLost();
    return outcome;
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
    dropIfLost();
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
    if (self.events_.stopRequested())
        return 1;
    const bool due = sent == self.uploadSize_ || self.sinceReport_.elapsed() >= reportIntervalMs;
    if (self.uploadSize_ >= 0 && sent != self.reportedPosition_ && due) {
        self.reportedPosition_ = sent;
        self.sinceReport_.restart();
        self.events_.uploaded(sent, self.uploadSize_);
    }
    return 0;
}

bool FtpSession::isSftp() const {
    return connection_.protocol == FtpConnection::Sftp;
}

bool FtpSession::usesTls() const {
    return connection_.protocol == FtpConnection::FtpExplicitTls ||
           connection_.protocol == FtpConnection::FtpExplicitTlsData ||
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
    curl_easy_setopt(handle, CURLOPT_FTP_FILEMETHOD, static_cast<long>(CURLFTPMETHOD_SINGLECWD));
    curl_easy_setopt(handle, CURLOPT_FTPSSLAUTH, static_cast<long>(CURLFTPAUTH_TLS));
    long useSsl = CURLUSESSL_NONE;
    if (connection_.protocol == FtpConnection::FtpExplicitTls)
        useSsl = CURLUSESSL_CONTROL;
    else if (connection_.protocol == FtpConnection::FtpExplicitTlsData)
        useSsl = CURLUSESSL_ALL;
    curl_easy_setopt(handle, CURLOPT_USE_SSL, useSsl);
    const bool protectsData = connection_.protocol == FtpConnection::FtpExplicitTlsData ||
                              connection_.protocol == FtpConnection::FtpImplicitTls;
    const bool active = !connection_.passive && (!protectsData || canProtectActiveData());
    curl_easy_setopt(handle, CURLOPT_FTPPORT, active ? "-" : nullptr);
    curl_easy_setopt(handle, CURLOPT_SSH_AUTH_TYPES,
                     static_cast<long>(CURLSSH_AUTH_PASSWORD | CURLSSH_AUTH_KEYBOARD));
    if (!pin_.isEmpty()) {
        curl_easy_setopt(handle, CURLOPT_SSL_VERIFYPEER, 0L);
        curl_easy_setopt(handle, CURLOPT_SSL_VERIFYHOST, 0L);
        curl_easy_setopt(handle, CURLOPT_PINNEDPUBLICKEY, pin_.constData());
    }
}

void FtpSession::prepareOperation() {
    download_.clear();
    errorText_[0] = '\0';
    curl_easy_setopt(handle_, CURLOPT_NOBODY, 0L);
    curl_easy_setopt(handle_, CURLOPT_UPLOAD, 0L);
    curl_easy_setopt(handle_, CURLOPT_INFILESIZE_LARGE, static_cast<curl_off_t>(-1));
}

FtpOutcome FtpSession::perform(const QByteArray& url) {
    if (events_.stopRequested())
        return outcomeOf(CURLE_ABORTED_BY_CALLBACK);
    curl_easy_setopt(handle_, CURLOPT_URL, url.constData());
    return outcomeOf(curl_easy_perform(handle_));
}

FtpOutcome FtpSession::outcomeOf(CURLcode code) const {
    if (code == CURLE_OK)
        return {};
    if (code == CURLE_COULDNT_RESOLVE_HOST)
        return {code, FtpClient::hostNotFoundText(), {}};
    const QString text =
        errorText_[0] ? QString::fromUtf8(errorText_) : QString::fromUtf8(curl_easy_strerror(code));
    return {code, text, {}};
}

FtpOutcome FtpSession::trustCertificate(FtpOutcome failure) {
    const QByteArray der = fetchCertificate();
    if (der.isEmpty())
        return failure;
    failure.certificateFingerprint = certificateFingerprint(der);
    if (!sameFingerprint(failure.certificateFingerprint, connection_.trustedCertificate))
        return failure;
    // The user trusts this certificate though no authority vouches for it: accept its key alone.
    pin_ = publicKeyPin(der);
    if (pin_.isEmpty())
        return failure;
    setConnectionOptions(handle_);
    errorText_[0] = '\0';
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

void FtpSession::dropIfLost() {
    curl_socket_t socket = CURL_SOCKET_BAD;
    if (curl_easy_getinfo(handle_, CURLINFO_ACTIVESOCKET, &socket) == CURLE_OK &&
        socket != CURL_SOCKET_BAD)
        return;
    curl_easy_cleanup(handle_);
    handle_ = nullptr;
}
