#pragma once

#include "bench_ratio.h"

#include <QString>

// The designer's window on a form of 10,000 elements: opening it must cost little more than
// reading it without a window, selecting everything with a band a small multiple of the
// windowless selection, and a small paint no more than on a form a tenth of the size, within a
// frame. Prints its table and returns its ratios.
std::vector<Ratio> runDesignerSuite(const QString& folder);
