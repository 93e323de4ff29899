// The speaker on ALSA, through the file plugin into a WAV, and with no device at all.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#include <vector>

#include "console/linux/speaker.hpp"
#include "tests/devices/audio_capture.hpp"
#include "tests/devices/scoped_environment.hpp"
#include "tests/devices/stderr_capture.hpp"

using namespace std::chrono_literals;
using device_test::audio_capture;
using device_test::audio_target;
using device_test::scoped_environment;
using device_test::stderr_capture;
using tones::recording;

namespace {

constexpr double click_seconds = 0.1 / 18.2;

double seconds_since(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

struct analysis {
    double sound_begin = 0; // first and last samples above half the peak
    double sound_end = 0;
    std::vector<tones::tone_run> runs;
};

// Where the sound starts and ends, and the tones in it.
analysis analyse(const recording& r) {
    analysis a;
    const std::vector<tones::sound_stretch> sound = tones::sound_stretches(r, 0.01);
    if (sound.empty()) return a;
    a.sound_begin = static_cast<double>(sound.front().begin) / r.rate;
    a.sound_end = static_cast<double>(sound.back().end) / r.rate;
    a.runs = tones::tone_runs(r);
    return a;
}

} // namespace

TEST(SpeakerOnAlsa, TonesLandInOrderAtTheirFrequenciesAndLengths) {
    audio_capture capture;
    {
        scoped_environment env(capture.environment());
        auto speaker = console::open_speaker();
        speaker->sound(440, 0.25);
        speaker->sound(880, 0.15);
        speaker->sound(50, click_seconds);
        speaker->close();
    }
    const recording r = capture.read();
    const analysis a = analyse(r);
    ASSERT_EQ(a.runs.size(), 2u) << "samples: " << r.samples.size();
    const double t0 = a.sound_begin;
    EXPECT_LT(t0, 0.05) << "the first tone starts late";

    EXPECT_NEAR(a.runs[0].frequency, 440, 4);
    EXPECT_NEAR(a.runs[0].begin - t0, 0.0, 1.5e-3);
    EXPECT_NEAR(a.runs[0].end - t0, 0.25, 1.5e-3);
    EXPECT_NEAR(a.runs[1].frequency, 880, 8);
    EXPECT_NEAR(a.runs[1].begin - t0, 0.25, 1.5e-3);
    EXPECT_NEAR(a.runs[1].end - t0, 0.40, 1.5e-3);

    // The click follows at once, at full strength for its whole length, and nothing after it.
    EXPECT_NEAR(a.sound_end - t0, 0.40 + click_seconds, 0.5e-3);
    const std::size_t click_from = static_cast<std::size_t>((t0 + 0.40 + 0.5e-3) * r.rate);
    const std::size_t click_to = static_cast<std::size_t>((a.sound_end - 0.5e-3) * r.rate);
    ASSERT_LT(click_from, click_to);
    const int peak = tones::peak(r);
    const auto loud = std::count_if(r.samples.begin() + click_from, r.samples.begin() + click_to,
                                    [&](std::int16_t s) { return std::abs(static_cast<int>(s)) > peak / 2; });
    // A sign change inside the click may take a sample or two.
    EXPECT_GE(loud, static_cast<long>(click_to - click_from) - 3) << "the click is not heard through its length";
}

TEST(SpeakerOnAlsa, ToneAfterTheDeviceRestedStillPlays) {
    audio_capture capture;
    {
        scoped_environment env(capture.environment());
        auto speaker = console::open_speaker();
        speaker->sound(440, 0.05);
        // Longer than the speaker lets an idle device run on.
        std::this_thread::sleep_for(200ms);
        speaker->sound(880, 0.05);
        speaker->close();
    }
    const analysis a = analyse(capture.read());
    ASSERT_EQ(a.runs.size(), 2u);
    EXPECT_NEAR(a.runs[0].frequency, 440, 4);
    EXPECT_NEAR(a.runs[0].end - a.runs[0].begin, 0.05, 1.5e-3);
    EXPECT_NEAR(a.runs[1].frequency, 880, 8);
    EXPECT_NEAR(a.runs[1].end - a.runs[1].begin, 0.05, 1.5e-3);
}

TEST(SpeakerOnAlsa, WithNoDeviceItIsSilentAtOnceAndPrintsNothing) {
    audio_capture missing(audio_target::missing_card);
    scoped_environment env(missing.environment());
    stderr_capture errors;
    const auto start = std::chrono::steady_clock::now();
    {
        auto speaker = console::open_speaker();
        for (int i = 0; i < 20; ++i) speaker->sound(440 + 20 * i, 0.5);
        speaker->close();
    }
    // Ten seconds of tones were asked for; a speaker that waited for any of them would take that long.
    EXPECT_LT(seconds_since(start), 1.0);
    EXPECT_EQ(errors.release(), "");
}

TEST(SpeakerOnAlsa, DeviceThatNeverOpensHoldsNothingUp) {
    audio_capture capture;
    // Opening a FIFO for writing waits for a reader: the device hangs in its open.
    ASSERT_EQ(mkfifo(capture.wav_path().c_str(), 0644), 0);
    scoped_environment env(capture.environment());
    auto speaker = console::open_speaker();
    auto start = std::chrono::steady_clock::now();
    speaker->sound(440, 0.1);
    speaker->sound(880, 0.1);
    EXPECT_LT(seconds_since(start), 0.1);
    start = std::chrono::steady_clock::now();
    speaker->close();
    speaker.reset();
    EXPECT_LT(seconds_since(start), 2.0) << "close() waited on a device that never opened";

    // Once the device does open, the abandoned thread closes it: the reader sees the end.
    const int fd = open(capture.wav_path().c_str(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(fd, 0);
    bool ended = false;
    for (const auto give_up = std::chrono::steady_clock::now() + 5s;
         !ended && std::chrono::steady_clock::now() < give_up;) {
        pollfd p{fd, POLLIN, 0};
        if (poll(&p, 1, 100) <= 0) continue;
        char buffer[4096];
        ended = read(fd, buffer, sizeof buffer) == 0;
    }
    close(fd);
    EXPECT_TRUE(ended);
}
