#pragma once
// Median and spread of repeated measurements.

#include <string>
#include <vector>

namespace bench {

struct summary {
    double median = 0, q1 = 0, q3 = 0, min = 0, max = 0;
    std::size_t count = 0;
};

summary summarise(std::vector<double> values);

// "median (IQR q1-q3, min-max, n=count)" with `decimals` places.
std::string describe(const summary& s, int decimals);

} // namespace bench
