#pragma once

#include "platform/ftp_client.h"

#include <QListWidget>

// The upload window's view of the current remote folder. A double click on a folder, or on ".."
// above the root, asks for that folder; the window opens it through the client.
class RemoteFolderView : public QListWidget {
    Q_OBJECT

public:
    explicit RemoteFolderView(QWidget* parent = nullptr);

    // path is the folder listed, ending with "/".
    void showFolder(const QString& path, const QList<RemoteEntry>& entries);
    // Shows no folder at all.
    void clearFolder();

signals:
    void folderChosen(const QString& path);

private:
    void open(QListWidgetItem* item);

    QString path_;
};
