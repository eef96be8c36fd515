/*
 * Works out the application's folders, empties Temp or creates it, copies the preview page into
 * it, and creates the other working folders. Creating a folder that fails throws StartupError,
 * which carries the folder's native path.
 */
#include "platform/working_folders.h"

#include "core/file_helpers.h"

#include <QDir>
#include <QFile>

namespace {

void ensureFolder(const QString& path) {
    // mkpath also succeeds when the folder already exists, so the throw happens only when creation
    // really fails.
    if (!QDir().mkpath(path))
        throw StartupError("Could not create the folder " +
                           QDir::toNativeSeparators(path).toStdString() +
                           ". Check that the application folder is writable.");
}

} // namespace

AppFolders prepareApplicationFolders(const QString& appFolder, const QString& installedDataFolder) {
    const AppFolders folders = AppFolders::under(appFolder, installedDataFolder);

    if (QDir(folders.tempFolder).exists())
        DeleteMatchingFiles(folders.tempFolder, QStringLiteral("*.*"));
    else
        ensureFolder(folders.tempFolder);
    // QFile::copy does not replace an existing target. Its result is not checked, so startup goes
    // on when the page cannot be copied.
    QFile::copy(folders.dataPath(QStringLiteral("local.html")),
                folders.tempFolder + QStringLiteral("local.html"));

    for (const QString& folder : {folders.phpFolder, folders.templatesFolder,
                                  folders.backgroundsFolder, folders.buttonsFolder})
        ensureFolder(folder);
    return folders;
}
