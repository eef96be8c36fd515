#pragma once

#include <QString>

// The tips file is "tips.txt", in any letter case, while the tips are on and "tips2.txt" while
// they are off. The application folder is looked in first. An installation's tips file is never
// renamed: a copy of it named "tips2.txt" in the application folder switches it off.

// The file to read the tips from; empty while the tips are off or when there are none.
QString findTipsFile();

// Renames (or copies) the tips file to match on. A failure only means the switch stays as it was.
void switchTips(bool on);
