#pragma once
// What a recording of the speaker holds: where there is sound, and at what frequency, found by the
// zero crossings of the (square) wave.

#include <cstddef>
#include <vector>

#include "tests/devices/audio_capture.hpp"

namespace e2e {

// Samples [begin, end) of unbroken sound.
struct sound_stretch {
    std::size_t begin;
    std::size_t end;
};

// The stretches louder than half the peak, split wherever it is quieter for `gap_seconds`.
std::vector<sound_stretch> sound_stretches(const device_test::recording& r, double gap_seconds);

// Where the wave changes sign in samples [from, to), to a fraction of a sample.
std::vector<double> zero_crossings(const device_test::recording& r, double from, double to);

// The frequency from the crossings within [from, to); 0 when there are fewer than three.
double frequency_between(const device_test::recording& r, double from, double to);

} // namespace e2e
