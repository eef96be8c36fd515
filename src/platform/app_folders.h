#pragma once

#include <QString>

// The folder that holds the executable and the working folders beneath it, each ending with "/".
struct AppFolders {
    QString appFolder;
    QString tempFolder;
    QString phpFolder;
    QString templatesFolder;
    QString backgroundsFolder;
    QString buttonsFolder;

    static AppFolders under(const QString& appFolder);
};

// Fixed once at start-up and read by the file routines, publishing and the dialogs.
const AppFolders& appFolders();
void setAppFolders(const AppFolders& folders);
