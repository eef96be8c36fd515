#pragma once

#include "platform/app_folders.h"

// The program's folders for an executable in executableFolder. A build's application folder holds
// the data files beside the executable and can be written: it stays the application folder.
// Otherwise the program runs from an installation: the application folder is the user's own,
// $XDG_DATA_HOME/formelion/, and the data files are the installation's, in its share folder.
// Nothing is created here.
AppFolders locateAppFolders(const QString& executableFolder);
