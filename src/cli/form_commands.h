#pragma once

#include "cli/command_arguments.h"

#include <functional>

class ZXFlashForm;

// Reads the form as the designer's Open does; false when it cannot.
bool openForm(ZXFlashForm& form, const QString& path);
// Runs a command on a fresh form; a FormError becomes its message and the status kBadArguments.
int withForm(const std::function<int(ZXFlashForm&)>& command);

// The commands that read and write form files; each returns the process's exit status.
int infoCommand(const CommandArguments& arguments);
int normalizeCommand(const CommandArguments& arguments);
int publishCommand(const CommandArguments& arguments);
int newCommand(const CommandArguments& arguments);
// Paints the form as the designer's surface shows it into a PNG file.
int renderCommand(const CommandArguments& arguments);
