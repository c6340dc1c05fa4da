#pragma once
#include <algorithm>
#include <chrono>

// Best of several timed batches: the machine may be shared, and the fastest batch is the one
// least disturbed by other work.
template <typename F> double nsPerCall(F &&f)
{
    using clock = std::chrono::steady_clock;
    long reps = 100;
    for (;;) { // grow the batch to about 10 ms
        const auto t0 = clock::now();
        for (long i = 0; i < reps; ++i)
            f();
        if (std::chrono::duration<double, std::milli>(clock::now() - t0).count() > 10)
            break;
        reps *= 2;
    }
    double best = 1e300;
    for (int batch = 0; batch < 30; ++batch) {
        const auto t0 = clock::now();
        for (long i = 0; i < reps; ++i)
            f();
        best = std::min(best, std::chrono::duration<double, std::nano>(clock::now() - t0).count() / reps);
    }
    return best;
}
