/*
 * Measures loudness, sound stretches and pitch in a recording of signed 16-bit samples. Thresholds
 * are fractions of the recording's own peak, so results do not depend on the volume. Pitch comes
 * from the spacing of sign changes, two to a period: frequency_between averages over a given
 * range, while tone_runs finds the ranges itself.
 */
#include "testing/tones.hpp"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace tones {

int peak(const recording& r) {
    int most = 0;
    for (std::int16_t s : r.samples) most = std::max(most, std::abs(static_cast<int>(s)));
    return most;
}

std::vector<sound_stretch> sound_stretches(const recording& r, double gap_seconds) {
    const int half = peak(r) / 2;
    const std::size_t gap = static_cast<std::size_t>(gap_seconds * r.rate);
    std::vector<sound_stretch> stretches;
    for (std::size_t i = 0; i < r.samples.size(); ++i) {
        // A peak of 0 or 1 halves to 0 and counts as silence.
        if (half == 0 || std::abs(static_cast<int>(r.samples[i])) <= half) continue;
        // end is one past the last loud sample, so the difference counts the quiet samples
        // between. With a gap of 10, nine quiet samples are bridged and ten split the stretch.
        if (!stretches.empty() && i - stretches.back().end < gap)
            stretches.back().end = i + 1;
        else
            stretches.push_back({i, i + 1});
    }
    return stretches;
}

std::vector<double> zero_crossings(const recording& r, double from, double to) {
    std::vector<double> crossings;
    const std::size_t first = static_cast<std::size_t>(std::max(0.0, std::ceil(from)));
    const std::size_t last = std::min(r.samples.size(), static_cast<std::size_t>(std::max(0.0, to)));
    for (std::size_t i = first; i + 1 < last; ++i) {
        const double a = r.samples[i], b = r.samples[i + 1];
        // Interpolates linearly between the two samples: 100 at index 4 and -300 at index 5 give 4
        // + 100/400 = 4.25.
        if ((a < 0 && b >= 0) || (a >= 0 && b < 0)) crossings.push_back(static_cast<double>(i) + a / (a - b));
    }
    return crossings;
}

double frequency_between(const recording& r, double from, double to) {
    const std::vector<double> crossings = zero_crossings(r, from, to);
    if (crossings.size() < 3) return 0;
    const double half_periods = static_cast<double>(crossings.size() - 1);
    // Five crossings enclose four half-periods; spread over 16 samples at rate 8000 that is 4 *
    // 8000 / (2 * 16) = 1000 Hz.
    return half_periods * r.rate / (2 * (crossings.back() - crossings.front()));
}

std::vector<tone_run> tone_runs(const recording& r) {
    const int quarter = peak(r) / 4;
    std::vector<std::size_t> crossings;
    int side = 0;
    for (std::size_t i = 0; i < r.samples.size(); ++i) {
        const int now = r.samples[i] > quarter ? 1 : r.samples[i] < -quarter ? -1 : 0;
        // Samples in the dead band leave side alone, so a crossing is noted where the wave emerges
        // on the opposite side.
        if (now == 0) continue;
        if (side != 0 && now != side) crossings.push_back(i);
        side = now;
    }
    // A tone's edge lies within one half-period outside its first and last crossings, so each run
    // is widened by half of one.
    std::vector<tone_run> runs;
    for (std::size_t k0 = 0; k0 + 1 < crossings.size();) {
        auto gap = [&](std::size_t k) { return static_cast<double>(crossings[k + 1] - crossings[k]); };
        const double half_period = gap(k0);
        std::size_t k = k0 + 1;
        while (k + 1 < crossings.size() && std::abs(gap(k) - half_period) < 0.1 * half_period) ++k;
        // k - k0 is the number of matching half-periods, the first included.
        if (k - k0 >= 3) {
            const double from = static_cast<double>(crossings[k0]);
            const double to = static_cast<double>(crossings[k]);
            runs.push_back({(from - half_period / 2) / r.rate, (to + half_period / 2) / r.rate,
                            static_cast<double>(k - k0) * r.rate / (2 * (to - from))});
        }
        // The crossing that closes one run opens the next. k is at least k0 + 1, so the loop
        // advances even when no run was kept.
        k0 = k;
    }
    return runs;
}

} // namespace tones
