#pragma once

#include <QString>

class ZXFlashForm;

// The settings of a form and one line per element: kind, name, x, y, w and h, tab-separated.
QString formReport(const ZXFlashForm& form);
