/*
 * Reads and writes the main window's saved settings as values under a single registry key. load
 * and save walk the same table of folder names, so each folder field is always stored under the
 * same value name.
 */
#include "app/window_settings.h"

#include "platform/registry.h"

namespace {

const QString kKey = QStringLiteral("Software\\Zentorix Software\\Zentorix Flash Formacle\\main");

struct Folder {
    const char* name;
    QString WindowSettings::*field;
};
// Pointers to members let load and save handle all six folders in one loop; a new folder field
// needs only a new row here.
const Folder kFolders[] = {{"OpenFolder", &WindowSettings::openFolder},
                           {"SaveFolder", &WindowSettings::saveFolder},
                           {"BackgroundFolder", &WindowSettings::backgroundFolder},
                           {"ButtonFolder", &WindowSettings::buttonFolder},
                           {"ImageFolder", &WindowSettings::imageFolder},
                           {"JpegFolder", &WindowSettings::jpegFolder}};

int number(const Registry& registry, const char* name) {
    return registry.value(kKey, QLatin1String(name)).toInt();
}

} // namespace

WindowSettings WindowSettings::load(const Registry& registry) {
    WindowSettings settings;
    // The bounds are read only when a Width value exists. Otherwise they stay the default empty
    // rectangle, which marks a first run.
    if (registry.contains(kKey, QStringLiteral("Width")))
        settings.bounds = QRect(number(registry, "Left"), number(registry, "Top"),
                                number(registry, "Width"), number(registry, "Height"));
    settings.state = Qt::WindowStates(number(registry, "State"));
    for (const Folder& folder : kFolders)
        settings.*folder.field = registry.value(kKey, QLatin1String(folder.name));
    return settings;
}

void WindowSettings::save(Registry& registry) const {
    registry.setValue(kKey, QStringLiteral("Left"), QString::number(bounds.left()));
    registry.setValue(kKey, QStringLiteral("Top"), QString::number(bounds.top()));
    registry.setValue(kKey, QStringLiteral("Width"), QString::number(bounds.width()));
    registry.setValue(kKey, QStringLiteral("Height"), QString::number(bounds.height()));
    registry.setValue(kKey, QStringLiteral("State"), QString::number(int(state)));
    for (const Folder& folder : kFolders)
        registry.setValue(kKey, QLatin1String(folder.name), this->*folder.field);
    // All values are written first, and then the registry is flushed once.
    registry.flush();
}
