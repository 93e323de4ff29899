/*
 * Quartiles are read by position from a sorted vector, and the resulting summary is turned into
 * one piece of report text.
 */
#include "bench/statistics.hpp"

#include <algorithm>
#include <cstdio>

namespace bench {
namespace {

// Linear interpolation between the closest ranks.
double quantile(const std::vector<double>& sorted, double q) {
    // The vector must not be empty, as size() - 1 would wrap. For 10, 20, 30, 40 and q = 0.25, at
    // is 0.75 and the result 17.5.
    const double at = q * static_cast<double>(sorted.size() - 1);
    const auto low = static_cast<std::size_t>(at);
    // With a single value low is already the last index, so high is held there.
    const std::size_t high = std::min(low + 1, sorted.size() - 1);
    return sorted[low] + (at - static_cast<double>(low)) * (sorted[high] - sorted[low]);
}

std::string fixed(double v, int decimals) {
    char text[64];
    std::snprintf(text, sizeof text, "%.*f", decimals, v);
    return text;
}

} // namespace

summary summarise(std::vector<double> values) {
    summary s;
    s.count = values.size();
    // The count stays 0, which describe shows as a dash.
    if (values.empty()) return s;
    std::sort(values.begin(), values.end());
    s.median = quantile(values, 0.5);
    s.q1 = quantile(values, 0.25);
    s.q3 = quantile(values, 0.75);
    s.min = values.front();
    s.max = values.back();
    return s;
}

std::string describe(const summary& s, int decimals) {
    if (s.count == 0) return "-";
    return fixed(s.median, decimals) + " (IQR " + fixed(s.q1, decimals) + "-" + fixed(s.q3, decimals) + ", min-max " +
           fixed(s.min, decimals) + "-" + fixed(s.max, decimals) + ", n=" + std::to_string(s.count) + ")";
}

} // namespace bench
