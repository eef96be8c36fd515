#pragma once

#include <functional>
#include <vector>

double median(std::vector<double> values);

// The times of one step over the rounds.
struct Sample {
    std::vector<double> cpu;
    std::vector<double> wall;

    void time(const std::function<void()>& step);
    double cpuMs() const { return median(cpu); }
    double wallMs() const { return median(wall); }
};
