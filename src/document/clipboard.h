#pragma once

#include <QString>

// The records of the elements last copied or cut, for the whole run: it outlives the form they
// came from. The system clipboard is not involved.
inline QString clipboardText;
