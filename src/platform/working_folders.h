#pragma once

#include "platform/app_folders.h"

#include <stdexcept>

class StartupError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Prepares the working folders under appFolder: empties Temp of plain files, puts a fresh copy of
// the preview page into it and creates every missing folder. Installed, the data files are read
// from installedDataFolder (see AppFolders). Throws StartupError when a folder cannot be created.
// Returns the folders; the caller makes them the application's.
AppFolders prepareApplicationFolders(const QString& appFolder,
                                     const QString& installedDataFolder = {});
