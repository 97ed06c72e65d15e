#pragma once

// Summary figures of repeated measurements, shared by the benchmarks.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

namespace uvv::bench {

// The median of `values`; the mean of the middle two for an even count. `values` is not empty.
inline double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2.0;
}

// The p-quantile (0..1) of `values` by the nearest-rank method. `values` is not empty.
inline double quantile(std::vector<double> values, double p) {
    std::sort(values.begin(), values.end());
    const auto rank = static_cast<std::size_t>(std::ceil(p * static_cast<double>(values.size())));
    return values[std::clamp<std::size_t>(rank, 1, values.size()) - 1];
}

// Prints "median M unit  quartiles Q1 .. Q3  range L .. H (N rounds, F failed)" after `label`,
// or that no round succeeded.
inline void printSpread(const char* label, const char* unit, const std::vector<double>& values,
                        int failed = 0) {
    if (values.empty()) {
        std::printf("%-28s no successful round (%d failed)\n", label, failed);
        return;
    }
    const auto [low, high] = std::minmax_element(values.begin(), values.end());
    std::printf("%-28s median %8.2f %s  quartiles %8.2f .. %-8.2f range %8.2f .. %-8.2f "
                "(%zu rounds, %d failed)\n",
                label, median(values), unit, quantile(values, 0.25), quantile(values, 0.75), *low,
                *high, values.size(), failed);
}

}  // namespace uvv::bench
