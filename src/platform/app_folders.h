#pragma once

#include <QString>
#include <QStringList>

// The folder the program works in and the working folders beneath it, each ending with "/".
// Installed, appFolder is the user's own folder and the installation's read-only data files lie in
// installedDataFolder; a build's application folder holds both, and installedDataFolder is empty.
struct AppFolders {
    QString appFolder;
    QString tempFolder;
    QString phpFolder;
    QString templatesFolder;
    QString backgroundsFolder;
    QString buttonsFolder;
    QString installedDataFolder;

    static AppFolders under(const QString& appFolder, const QString& installedDataFolder = {});

    // The data file or folder at relativePath ("php/vornform.php", "ruffle/"): appFolder's own
    // when it has one, else the installation's.
    QString dataPath(const QString& relativePath) const;
    // The folders that hold data of one kind ("Templates/"), the user's own first.
    QStringList dataFolders(const QString& relativePath) const;
    // Where a dialog for data of one kind starts: the first of dataFolders that holds a file.
    QString startFolder(const QString& relativePath) const;
};

// Fixed once at start-up and read by the file routines, publishing and the dialogs.
const AppFolders& appFolders();
void setAppFolders(const AppFolders& folders);
