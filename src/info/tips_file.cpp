/*
 * Finds the tips file by name in any letter case, first in the application folder and then in the
 * installation's data folder. It switches tips on or off by renaming the file in the application
 * folder between its two names. If there is no file there to rename, it copies the installed file
 * under the off name.
 */
#include "info/tips_file.h"

#include "core/file_helpers.h"
#include "platform/app_folders.h"

#include <QFile>

namespace {

const QString kOn = QStringLiteral("tips.txt");
const QString kOff = QStringLiteral("tips2.txt");

} // namespace

QString findTipsFile() {
    const AppFolders& folders = appFolders();
    const QString own = FindIgnoringCase(folders.appFolder, kOn);
    // The installed file is used only when the application folder has neither name. For example,
    // if the application folder holds only the off file, own is empty and the result is empty,
    // which means off.
    if (!own.isEmpty() || folders.installedDataFolder.isEmpty() ||
        !FindIgnoringCase(folders.appFolder, kOff).isEmpty())
        return own;
    return FindIgnoringCase(folders.installedDataFolder, kOn);
}

void switchTips(bool on) {
    const QString folder = appFolders().appFolder;
    // Renaming needs the file with the opposite name: switching on looks for the off file, and
    // switching off looks for the on file.
    const QString own = FindIgnoringCase(folder, on ? kOff : kOn);
    const QString target = folder + (on ? kOn : kOff);
    if (!own.isEmpty()) {
        QFile::rename(own, target);
        return;
    }
    // Switching off with no file of its own copies the installed tips file under the off name,
    // which hides the installed one from findTipsFile. Switching on with no off file does nothing.
    const QString installed = on ? QString() : findTipsFile();
    if (!installed.isEmpty())
        QFile::copy(installed, target);
}
