#pragma once

#include <QString>

// First line of "email.txt" in the application folder, or empty when there is none: the results
// address a new form starts with.
QString ReadDefaultEmail();
