#pragma once

#include <QString>
#include <optional>

// Reads a password typed on the terminal, without showing it, after printing the prompt on
// standard error. Nothing when standard input is not a terminal.
std::optional<QString> readPasswordFromTerminal(const QString& prompt);
