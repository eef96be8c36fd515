#include "bench_timing.h"

#include <QElapsedTimer>
#include <algorithm>
#include <ctime>
#include <malloc.h>

namespace {

// CPU time of this thread: on a shared machine it moves far less with the load than the wall
// clock does.
double threadCpuMs() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) * 1e3 + double(now.tv_nsec) / 1e6;
}

} // namespace

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

void Sample::time(const std::function<void()>& step) {
    // Freeing a whole DOM leaves the allocator's bins in pieces, which made the next step up to
    // twice as slow; every step starts from a tidied heap instead.
    malloc_trim(0);
    QElapsedTimer timer;
    const double cpuStart = threadCpuMs();
    timer.start();
    step();
    wall.push_back(double(timer.nsecsElapsed()) / 1e6);
    cpu.push_back(threadCpuMs() - cpuStart);
}
