#pragma once

#include <QString>

class ZXFlashForm;

// Adds count elements of all nine kinds in turn, filled as a user would fill them, on a grid that
// gives each its own position, and sizes the form to hold them.
void fillMixedForm(ZXFlashForm& form, int count);

// Writes a mixed form of count elements, with mail settings and hidden fields, into folder and
// returns its file name.
QString writeMixedForm(const QString& folder, int count);
