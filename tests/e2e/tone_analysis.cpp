/*
 * Measures recorded tones: loud samples are grouped into stretches relative to the recording's own
 * peak, and a frequency is taken from the spacing of sign changes, so neither depends on the
 * volume.
 */
#include "tests/e2e/tone_analysis.hpp"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace e2e {

std::vector<sound_stretch> sound_stretches(const device_test::recording& r, double gap_seconds) {
    int peak = 0;
    for (std::int16_t s : r.samples) peak = std::max(peak, std::abs(static_cast<int>(s)));
    const std::size_t gap = static_cast<std::size_t>(gap_seconds * r.rate);
    std::vector<sound_stretch> stretches;
    for (std::size_t i = 0; i < r.samples.size(); ++i) {
        if (peak == 0 || std::abs(static_cast<int>(r.samples[i])) <= peak / 2) continue;
        // `end` is one past the last loud sample: with a gap of 100 and `end` at 500, a loud
        // sample at 599 extends the stretch and one at 600 starts another.
        if (!stretches.empty() && i - stretches.back().end < gap)
            stretches.back().end = i + 1;
        else
            stretches.push_back({i, i + 1});
    }
    return stretches;
}

std::vector<double> zero_crossings(const device_test::recording& r, double from, double to) {
    std::vector<double> crossings;
    const std::size_t first = static_cast<std::size_t>(std::max(0.0, std::ceil(from)));
    const std::size_t last = std::min(r.samples.size(), static_cast<std::size_t>(std::max(0.0, to)));
    for (std::size_t i = first; i + 1 < last; ++i) {
        const double a = r.samples[i], b = r.samples[i + 1];
        // Zero counts as positive, so a and b always differ here; -100 then 300 at i = 7 crosses
        // at 7.25.
        if ((a < 0 && b >= 0) || (a >= 0 && b < 0)) crossings.push_back(static_cast<double>(i) + a / (a - b));
    }
    return crossings;
}

double frequency_between(const device_test::recording& r, double from, double to) {
    const std::vector<double> crossings = zero_crossings(r, from, to);
    if (crossings.size() < 3) return 0;
    // Five crossings bound four half periods; over 100 samples at a rate of 8000 that is 160 Hz.
    const double half_periods = static_cast<double>(crossings.size() - 1);
    return half_periods * r.rate / (2 * (crossings.back() - crossings.front()));
}

} // namespace e2e
