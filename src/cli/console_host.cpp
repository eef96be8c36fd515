/*
 * Answers the document's questions on standard error, always with No, and prints its notices
 * there.
 */
#include "cli/console_host.h"

#include <cstdio>

bool ConsoleHost::askYesNo(const QString& text) {
    std::fprintf(stderr, "%s (answered No)\n", qPrintable(text));
    return false;
}

void ConsoleHost::notify(const QString& text) { std::fprintf(stderr, "%s\n", qPrintable(text)); }
