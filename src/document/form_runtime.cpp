/*
 * Maps each form runtime to the name stored for it and back through one table, and tells
 * publishing which application files a runtime needs beside the page and which script line loads
 * it. runtimeFiles and runtimeScriptLine must agree: the script line names its file by a bare
 * relative name, so the page finds it only because publishing copies the runtime's files into the
 * page's folder under their own file names.
 */
#include "document/form_runtime.h"

#include "platform/app_folders.h"

#include <QDir>

namespace {

struct RuntimeEntry {
    FormRuntime runtime;
    QLatin1String name;
};
// One table serves both directions, so a name written by runtimeName reads back through
// runtimeNamed to the same runtime.
constexpr RuntimeEntry kRuntimes[] = {{FormRuntime::Native, QLatin1String("native")},
                                      {FormRuntime::Emulator, QLatin1String("emulator")},
                                      {FormRuntime::Flash, QLatin1String("flash")}};

QString scriptLine(const QString& source) {
    return QStringLiteral("<script type=\"text/javascript\" src=\"") + source +
           QStringLiteral("\"></script>");
}

// The emulator's scripts, its WebAssembly and its licences; source maps stay at home.
QStringList emulatorFiles() {
    const QString folder = appFolders().dataPath(QStringLiteral("ruffle/"));
    QStringList files;
    for (const QString& name : QDir(folder).entryList(
             {QStringLiteral("*.js"), QStringLiteral("*.wasm"), QStringLiteral("LICENSE*")},
             QDir::Files, QDir::Name))
        files << folder + name;
    return files;
}

} // namespace

QString runtimeName(FormRuntime runtime) {
    for (const RuntimeEntry& entry : kRuntimes)
        if (entry.runtime == runtime)
            return entry.name;
    return {};
}

// The match is exact and case-sensitive: "Native" or " native" give no runtime, and callers keep
// their default.
std::optional<FormRuntime> runtimeNamed(const QString& name) {
    for (const RuntimeEntry& entry : kRuntimes)
        if (name == entry.name)
            return entry.runtime;
    return std::nullopt;
}

QStringList runtimeFiles(FormRuntime runtime) {
    switch (runtime) {
    case FormRuntime::Native:
        return {appFolders().dataPath(QStringLiteral("vornform.js"))};
    case FormRuntime::Emulator:
        return emulatorFiles();
    case FormRuntime::Flash:
        break;
    }
    return {};
}

QString runtimeScriptLine(FormRuntime runtime) {
    switch (runtime) {
    case FormRuntime::Native:
        return scriptLine(QStringLiteral("vornform.js"));
    case FormRuntime::Emulator:
        // The loader is expected among the .js files that emulatorFiles copies beside the page.
        return scriptLine(QStringLiteral("ruffle.js"));
    case FormRuntime::Flash:
        break;
    }
    return {};
}
