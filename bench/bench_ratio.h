#pragma once

#include <vector>

// A quotient of two measured times and the most it may be.
struct Ratio {
    const char* name;
    double value;
    double target;
};

void printRatios(const std::vector<Ratio>& ratios);
