#include "platform/app_location.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace {

// The one data file the program cannot publish without; a folder without it holds no data.
const QString kDataMarker = QStringLiteral("php/vornform.php");

} // namespace

AppFolders locateAppFolders(const QString& executableFolder) {
    const QDir executables(executableFolder);
    if (executables.exists(kDataMarker) && QFileInfo(executableFolder).isWritable())
        return AppFolders::under(executableFolder);
    const QString userFolder =
        QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) +
        QStringLiteral("/formelion/");
    // Set by the build from the installation's layout, so that any prefix works.
    const QString installedData =
        QDir::cleanPath(executables.filePath(QStringLiteral(FORMELION_DATA_FROM_BINARIES)));
    return AppFolders::under(userFolder, installedData);
}
