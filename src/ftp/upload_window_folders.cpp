/*
 * Lists one remote folder and turns double clicks into folderChosen paths built from path_, the
 * folder last shown. showFolder adds its own ".." item, which carries no data, except at the root,
 * and skips the server's "." and ".." entries. Every entry item stores in Qt::UserRole whether it
 * is a folder, and open uses that to tell the added ".." from an entry.
 */
#include "ftp/upload_window_folders.h"

#include <QApplication>
#include <QStyle>

namespace {

const QString kUp = QStringLiteral("..");

// "/a/b/" gives "/a/"; the root stays the root.
QString parentOf(const QString& path) {
    QString parent = path;
    if (parent.endsWith(u'/'))
        parent.chop(1);
    const int slash = parent.lastIndexOf(u'/');
    // For example, "/a/b/" becomes "/a/b", its last slash is at 2, and the result is "/a/". "/"
    // becomes "", which has no slash and gives "/".
    return slash < 0 ? QStringLiteral("/") : parent.left(slash + 1);
}

} // namespace

RemoteFolderView::RemoteFolderView(QWidget* parent) : QListWidget(parent) {
    connect(this, &QListWidget::itemDoubleClicked, this, &RemoteFolderView::open);
}

void RemoteFolderView::showFolder(const QString& path, const QList<RemoteEntry>& entries) {
    path_ = path;
    clear();
    const QIcon folderIcon = QApplication::style()->standardIcon(QStyle::SP_DirIcon);
    const QIcon fileIcon = QApplication::style()->standardIcon(QStyle::SP_FileIcon);
    // The root has no parent to go up to.
    if (path != QStringLiteral("/"))
        new QListWidgetItem(folderIcon, kUp, this);
    for (const RemoteEntry& entry : entries) {
        if (entry.name == QStringLiteral(".") || entry.name == kUp)
            continue;
        auto* item = new QListWidgetItem(entry.isFolder ? folderIcon : fileIcon, entry.name, this);
        item->setData(Qt::UserRole, entry.isFolder);
    }
}

void RemoteFolderView::clearFolder() {
    path_.clear();
    clear();
}

void RemoteFolderView::open(QListWidgetItem* item) {
    // Only the added ".." item lacks Qt::UserRole data. A folder's path is path_ plus its name and
    // a slash, so "/a/" with "b" gives "/a/b/". Files do nothing.
    if (item->text() == kUp && !item->data(Qt::UserRole).isValid())
        emit folderChosen(parentOf(path_));
    else if (item->data(Qt::UserRole).toBool())
        emit folderChosen(path_ + item->text() + u'/');
}
