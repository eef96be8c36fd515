#pragma once

#include <QHash>
#include <QString>
#include <QTcpServer>

// Serves the preview folder and the browsers' Flash player to the preview window on the loopback
// address only: the player fetches its WebAssembly beside its script, which pages read from
// file:// addresses may not do.
class PreviewServer : public QTcpServer {
    Q_OBJECT

public:
    explicit PreviewServer(QObject* parent = nullptr);

    // Serves the files under each folder at the given path prefix ("/" or "/ruffle/").
    void addFolder(const QString& urlPrefix, const QString& folder);
    // Starts listening on 127.0.0.1 at a free port; false when it cannot.
    bool start();
    QString urlFor(const QString& path) const;

private:
    void serve(QTcpSocket* socket);
    QString fileFor(const QString& urlPath) const;

    QHash<QString, QString> folders_; // URL prefix → folder ending with "/"
};
