#pragma once

#include "bench_ratio.h"

#include <QString>

// Editing a large selection: undoing an alignment must cost a small multiple of the alignment,
// and pasting copied elements a small multiple of reading the same elements from a file. Prints
// its table and returns its ratios.
std::vector<Ratio> runEditingSuite(const QString& folder);
