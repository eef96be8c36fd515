/*
 * Builds the program's folder set from one application folder and keeps one process-wide copy that
 * setAppFolders replaces and appFolders reads. Data lookups prefer the application folder's own
 * copy and fall back to the installation's.
 */
#include "platform/app_folders.h"

#include "core/file_helpers.h"

#include <QDir>
#include <QFileInfo>

namespace {
// Holds empty strings until setAppFolders is first called.
AppFolders current;
}

AppFolders AppFolders::under(const QString& appFolder, const QString& installedDataFolder) {
    const QString app = WithTrailingSlash(appFolder);
    // Every working folder is a fixed name appended to the application folder.
    return {app,
            app + QStringLiteral("Temp/"),
            app + QStringLiteral("php/"),
            app + QStringLiteral("Templates/"),
            app + QStringLiteral("Backgrounds/"),
            app + QStringLiteral("Buttons/"),
            installedDataFolder.isEmpty() ? QString() : WithTrailingSlash(installedDataFolder)};
}

QString AppFolders::dataPath(const QString& relativePath) const {
    const QString own = appFolder + relativePath;
    // An existing own copy, or no installation at all, wins; otherwise the installation's path is
    // returned without checking that it exists.
    if (installedDataFolder.isEmpty() || QFileInfo::exists(own))
        return own;
    return installedDataFolder + relativePath;
}

QStringList AppFolders::dataFolders(const QString& relativePath) const {
    QStringList folders{appFolder + relativePath};
    if (!installedDataFolder.isEmpty())
        folders << installedDataFolder + relativePath;
    return folders;
}

QString AppFolders::startFolder(const QString& relativePath) const {
    const QStringList folders = dataFolders(relativePath);
    for (const QString& folder : folders)
        if (!QDir(folder).isEmpty(QDir::Files))
            return folder;
    // When no folder holds a file, this is the user's own folder, which dataFolders always lists
    // first.
    return folders.first();
}

const AppFolders& appFolders() {
    return current;
}

void setAppFolders(const AppFolders& folders) {
    current = folders;
}
