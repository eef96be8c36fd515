/*
 * Checks that a PreviewServer serves files only from the folders mapped to its URL prefixes, and
 * answers "Not found." for anything else. Each data row names a path. The test builds a temporary
 * tree holding a preview folder, a player folder and a file beside them, maps "/" and "/ruffle/"
 * to the two folders and starts the server. It then fetches the row's path and compares the
 * status, content type and body.
 */
#include "app/preview_server.h"

#include <QDir>
#include <QFile>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Holds what one HTTP reply carried. The defaults (status 0, empty type and body) stand for a
// request that never finished.
struct Answer {
    int status = 0;
    QByteArray type;
    QByteArray body;
};

// Sends a GET and blocks on the finished signal for up to five seconds, so each test stays
// synchronous. The status is read from the HTTP status attribute, so a reply that carries no HTTP
// status reads as 0.
Answer fetch(const QString& url) {
    QNetworkAccessManager network;
    QNetworkReply* reply = network.get(QNetworkRequest(QUrl(url)));
    QSignalSpy finished(reply, &QNetworkReply::finished);
    // The spy is connected only after get(), so a reply that has already finished would never
    // signal; checking isFinished first avoids waiting out the full timeout for it. A timeout
    // returns a default Answer, which fails every row's comparisons.
    if (!reply->isFinished() && !finished.wait(5000))
        return {};
    const Answer answer{reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(),
                        reply->header(QNetworkRequest::ContentTypeHeader).toByteArray(),
                        reply->readAll()};
    reply->deleteLater();
    return answer;
}

// A failed open marks the test as failed and returns from this helper only, so the caller goes on.
void writeFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

} // namespace

class TestPreviewServer : public QObject {
    Q_OBJECT

private slots:
    void servesItsFoldersOnly_data();
    void servesItsFoldersOnly();
};

void TestPreviewServer::servesItsFoldersOnly_data() {
    QTest::addColumn<QString>("path");
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("type");
    QTest::addColumn<QByteArray>("body");
    QTest::newRow("page") << "myform.html" << 200 << QByteArray("text/html")
                          << QByteArray("<p>form</p>");
    QTest::newRow("player from its own folder")
        << "ruffle/core.wasm" << 200 << QByteArray("application/wasm") << QByteArray("wasm");
    QTest::newRow("missing file") << "nothing.html" << 404 << QByteArray("text/plain")
                                  << QByteArray("Not found.");
    // The "%2F" is an encoded slash. The path tries to reach secret.txt in the temporary root, one
    // level above the folder mapped to "/", and must get the same 404 as a missing file.
    QTest::newRow("climbing out of the folder")
        << "..%2Fsecret.txt" << 404 << QByteArray("text/plain") << QByteArray("Not found.");
}

// The preview folder and the player are served, nothing outside them.
void TestPreviewServer::servesItsFoldersOnly() {
    QTemporaryDir root;
    const QString temp = root.filePath(QStringLiteral("Temp/"));
    const QString player = root.filePath(QStringLiteral("ruffle/"));
    QVERIFY(QDir().mkpath(temp) && QDir().mkpath(player));
    writeFile(temp + QStringLiteral("myform.html"), "<p>form</p>");
    writeFile(player + QStringLiteral("core.wasm"), "wasm");
    // Written outside both served folders as the target of the climbing row; it must never be
    // served.
    writeFile(root.filePath(QStringLiteral("secret.txt")), "secret");

    PreviewServer server;
    server.addFolder(QStringLiteral("/"), temp);
    server.addFolder(QStringLiteral("/ruffle/"), player);
    QVERIFY(server.start());
    // The server must listen only on the local host address.
    QCOMPARE(server.serverAddress(), QHostAddress(QHostAddress::LocalHost));

    QFETCH(QString, path);
    const Answer answer = fetch(server.urlFor(path));
    QTEST(answer.status, "status");
    QTEST(answer.type, "type");
    QTEST(answer.body, "body");
}

QTEST_MAIN(TestPreviewServer)
#include "tst_preview_server.moc"
