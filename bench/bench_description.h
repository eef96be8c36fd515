#pragma once

#include "bench_ratio.h"

#include <QString>

// Reading and writing large description files: a load must cost a small multiple of the XML
// parse it contains, and loading and writing must grow about linearly with the element count.
// Prints its table and returns its ratios.
std::vector<Ratio> runDescriptionSuite(const QString& folder);
