/*
 * Prints each ratio beside its target, marking it ok when the value is at most the target,
 * equality included.
 */
#include "bench_ratio.h"

#include <cstdio>

void printRatios(const std::vector<Ratio>& ratios) {
    for (const Ratio& ratio : ratios)
        std::printf("%-22s %6.2f  (target at most %.1f)  %s\n", ratio.name, ratio.value,
                    ratio.target, ratio.value <= ratio.target ? "ok" : "over target");
}
