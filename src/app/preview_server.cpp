/*
 * Serves files over HTTP on the loopback address, one request per connection, from folders
 * registered under URL prefixes. The constructor hands each accepted socket to serve whenever data
 * arrives and deletes it once it disconnects. serve reads only the request line, turns its path
 * into a file through fileFor, and respond writes the whole answer and closes the connection.
 * start picks a free port and keeps it once listening, so urlFor gives a usable address only after
 * start has succeeded.
 */
#include "app/preview_server.h"

#include <QFile>
#include <QFileInfo>
#include <QTcpSocket>
#include <QUrl>

namespace {

// The suffix is compared in lower case, so "Page.HTM" is served as text/html; unknown suffixes and
// names without one get application/octet-stream.
QByteArray mimeTypeOf(const QString& path) {
    const QString suffix = QFileInfo(path).suffix().toLower();
    if (suffix == u"html" || suffix == u"htm")
        return "text/html";
    if (suffix == u"js")
        return "text/javascript";
    if (suffix == u"wasm")
        return "application/wasm";
    if (suffix == u"swf")
        return "application/x-shockwave-flash";
    if (suffix == u"xml")
        return "text/xml";
    if (suffix == u"jpg" || suffix == u"jpeg")
        return "image/jpeg";
    return "application/octet-stream";
}

// Headers and body go out in one write; Content-Length is the body's byte count.
// disconnectFromHost lets pending data be written before closing, and the disconnected signal then
// deletes the socket.
void respond(QTcpSocket* socket, const QByteArray& status, const QByteArray& type,
             const QByteArray& body) {
    socket->write("HTTP/1.1 " + status + "\r\nContent-Type: " + type +
                  "\r\nContent-Length: " + QByteArray::number(body.size()) +
                  "\r\nCache-Control: no-store\r\nConnection: close\r\n\r\n" + body);
    socket->disconnectFromHost();
}

} // namespace

PreviewServer::PreviewServer(QObject* parent) : QTcpServer(parent) {
    connect(this, &QTcpServer::newConnection, this, [this] {
        // Takes every pending connection, not just the first.
        while (QTcpSocket* socket = nextPendingConnection()) {
            connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
            // serve may run several times for one socket, since the request line can arrive in
            // pieces.
            connect(socket, &QTcpSocket::readyRead, this, [this, socket] { serve(socket); });
        }
    });
}

void PreviewServer::addFolder(const QString& urlPrefix, const QString& folder) {
    folders_.insert(urlPrefix, folder);
}

bool PreviewServer::start() {
    // Port 0 lets the system choose a free port; once listening, later calls return true without
    // binding again, so the port stays the same.
    return isListening() || listen(QHostAddress::LocalHost, 0);
}

QString PreviewServer::urlFor(const QString& path) const {
    return QStringLiteral("http://127.0.0.1:%1/%2").arg(serverPort()).arg(path);
}

QString PreviewServer::fileFor(const QString& urlPath) const {
    // The longest prefix wins, so "/ruffle/" is looked up before "/".
    QString best;
    // For "/ruffle/ruffle.js" both "/" and "/ruffle/" match; the longer key wins and the rest is
    // "ruffle.js".
    for (auto it = folders_.begin(); it != folders_.end(); ++it)
        if (urlPath.startsWith(it.key()) && it.key().size() > best.size())
            best = it.key();
    if (best.isEmpty())
        return {};
    const QString rest = urlPath.mid(best.size());
    // An empty rest means the prefix itself was asked for, which gets no file; any ".." (even
    // inside a name) or backslash is refused.
    if (rest.isEmpty() || rest.contains(QLatin1String("..")) || rest.contains(u'\\'))
        return {};
    return folders_.value(best) + rest;
}

void PreviewServer::serve(QTcpSocket* socket) {
    // An incomplete line is left in the buffer for the next readyRead; the other header lines are
    // never read.
    if (!socket->canReadLine())
        return;
    // "GET /form.html HTTP/1.1" splits into three parts; the second is the path.
    const QList<QByteArray> request = socket->readLine().trimmed().split(' ');
    if (request.size() < 2 || request[0] != "GET") {
        respond(socket, "405 Method Not Allowed", "text/plain", "Only pages are served here.");
        return;
    }
    // The query is cut off before decoding, so "/a%20b.html?x=1" becomes "/a b.html"; decoding
    // before fileFor means an encoded ".." is still refused.
    const QString path = QUrl::fromPercentEncoding(request[1].split('?').first());
    QFile file(fileFor(path));
    // An empty name means fileFor found no folder or refused the path.
    if (file.fileName().isEmpty() || !file.open(QIODevice::ReadOnly)) {
        respond(socket, "404 Not Found", "text/plain", "Not found.");
        return;
    }
    respond(socket, "200 OK", mimeTypeOf(file.fileName()), file.readAll());
}
