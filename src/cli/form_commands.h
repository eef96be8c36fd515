#pragma once

#include "cli/command_arguments.h"

// The commands that read and write form files; each returns the process's exit status.
int infoCommand(const CommandArguments& arguments);
int normalizeCommand(const CommandArguments& arguments);
int publishCommand(const CommandArguments& arguments);
int newCommand(const CommandArguments& arguments);
// Paints the form as the designer's surface shows it into a PNG file.
int renderCommand(const CommandArguments& arguments);
