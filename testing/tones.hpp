#pragma once
// What a recording of the speaker holds: where there is sound, and at what frequency, found by
// the zero crossings of the (square) wave.

#include <cstddef>
#include <cstdint>
#include <vector>

namespace tones {

struct recording {
    unsigned rate = 0;
    std::vector<std::int16_t> samples;
};

// The largest magnitude of any sample.
int peak(const recording& r);

// Samples [begin, end) of unbroken sound.
struct sound_stretch {
    std::size_t begin;
    std::size_t end;
};

// The stretches of samples louder than half the peak, split wherever it is quieter for `gap_seconds`.
std::vector<sound_stretch> sound_stretches(const recording& r, double gap_seconds);

// Where the wave changes sign in samples [from, to), to a fraction of a sample.
std::vector<double> zero_crossings(const recording& r, double from, double to);

// The frequency from the crossings within [from, to); 0 when there are fewer than three.
double frequency_between(const recording& r, double from, double to);

// A stretch of the recording at one steady frequency, in seconds from its start.
struct tone_run {
    double begin;
    double end;
    double frequency;
};

// The tones one after another: runs of at least three half-periods within 10% of the first.
// A dead band around zero keeps silence from counting as any.
std::vector<tone_run> tone_runs(const recording& r);

} // namespace tones
