#pragma once

#include <QString>
#include <QStringList>
#include <optional>

// How visitors' browsers show a published form: built from native controls by our web runtime,
// as the movie played by the open-source Flash emulator, or as the movie alone.
enum class FormRuntime { Native, Emulator, Flash };

// The names the command line and the settings use: "native", "emulator", "flash".
QString runtimeName(FormRuntime runtime);
std::optional<FormRuntime> runtimeNamed(const QString& name);

// The files of the application folder that a page with this runtime needs beside it.
QStringList runtimeFiles(FormRuntime runtime);

// The line in the page's head that loads the runtime; empty for the movie alone.
QString runtimeScriptLine(FormRuntime runtime);
