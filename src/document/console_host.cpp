/*
 * Prints questions and notices on standard error; every yes-no question, including the three-way
 * one, is answered No.
 */
#include "document/console_host.h"

#include <cstdio>

bool ConsoleHost::askYesNo(const QString& text) {
    std::fprintf(stderr, "%s (answered No)\n", qPrintable(text));
    return false;
}

Prompts::Answer ConsoleHost::askYesNoCancel(const QString& text) {
    return askYesNo(text) ? Answer::Yes : Answer::No;
}

void ConsoleHost::notify(const QString& text) {
    std::fprintf(stderr, "%s\n", qPrintable(text));
}
