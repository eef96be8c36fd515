#include "platform/app_folders.h"

#include "elements/file_helpers.h"

namespace {
AppFolders current;
}

AppFolders AppFolders::under(const QString& appFolder) {
    const QString app = WithTrailingSlash(appFolder);
    return {app,
            app + QStringLiteral("Temp/"),
            app + QStringLiteral("php/"),
            app + QStringLiteral("Templates/"),
            app + QStringLiteral("Backgrounds/"),
            app + QStringLiteral("Buttons/")};
}

const AppFolders& appFolders() { return current; }

void setAppFolders(const AppFolders& folders) { current = folders; }
