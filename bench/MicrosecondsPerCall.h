#pragma once
// The mean wall time of one call of f over a run of calls, for the figures the benchmarks
// print beside the library's own table (a share of the 30 ms tick).

#include <chrono>

template <class F>
double MicrosecondsPerCall(int calls, F&& f) {
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < calls; ++i)
        f();
    const std::chrono::duration<double, std::micro> spent =
        std::chrono::steady_clock::now() - start;
    return spent.count() / calls;
}
