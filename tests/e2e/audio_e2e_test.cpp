// The programs' sounds through ALSA into a WAV file, and the same dialogues with no audio device,
// which must look the same on the screen and end as cleanly.

#include <gtest/gtest.h>

#include <cctype>
#include <future>
#include <sys/wait.h>

#include "brelmont/bank.hpp"
#include "kestrin/item_bank.hpp"
#include "testing/tones.hpp"
#include "tests/devices/audio_capture.hpp"
#include "tests/e2e/binary_run.hpp"
#include "tests/e2e/key_script.hpp"

namespace e2e {
namespace {

using device_test::audio_capture;
using device_test::audio_target;
using tones::recording;
using tones::sound_stretch;

constexpr double tick_seconds = 1 / 18.2;
// Between two bursts of tones a resting device is silent far longer than this; within one, never.
constexpr double burst_gap_seconds = 0.002;

// What a run left behind.
struct audio_run {
    std::vector<screen_image> screens;
    std::vector<std::string> end_lines; // the main screen once the program has gone
    int bells = 0;
};

// Runs the script with ALSA's default device as `capture` sets it, to RETURN.
audio_run run_with(const std::string& program, const audio_capture& capture, const key_script& script) {
    binary_run run(program, capture.environment());
    dialogue d(run.session);
    audio_run result;
    if (!d.follow(script)) return result;
    EXPECT_TRUE(run.session.wait_for_exit()) << run.screen().dump();
    EXPECT_TRUE(WIFEXITED(run.session.wait_status()) && WEXITSTATUS(run.session.wait_status()) == 0)
        << run.session.wait_status();
    EXPECT_EQ(run.stub.modes_at_return(), run.stub.modes_before()) << "RETURN not started, or on a changed terminal";
    result.screens = d.screens();
    result.end_lines = visible_lines(run.screen());
    result.bells = run.screen().bells();
    return result;
}

struct both_runs {
    audio_run sounding;
    recording sound;
    audio_run silent;
};

// The script with the sound going into a WAV file and, at the same time, with no audio device at
// all: the runs spend most of their time on the program's own clock.
both_runs run_with_and_without_sound(const std::string& program, const key_script& script) {
    std::future<audio_run> silent = std::async(std::launch::async, [&] {
        audio_capture missing(audio_target::missing_card);
        return run_with(program, missing, script);
    });
    audio_capture wav;
    audio_run sounding = run_with(program, wav, script);
    return {std::move(sounding), wav.read(), silent.get()};
}

void expect_same_runs(const audio_run& silent, const audio_run& sounding) {
    ASSERT_EQ(silent.screens.size(), sounding.screens.size());
    for (std::size_t i = 0; i < silent.screens.size(); ++i)
        EXPECT_EQ(first_difference(silent.screens[i], sounding.screens[i]), "") << "screen " << i;
    EXPECT_EQ(silent.end_lines, sounding.end_lines);
    EXPECT_EQ(silent.bells, sounding.bells);
}

double seconds(const recording& r, const sound_stretch& s) { return static_cast<double>(s.end - s.begin) / r.rate; }

const script_step continue_prompt{23, 17, "Press <ESC> to quit, <Space Bar> to continue.", ""};

script_step with_keys(script_step step, std::string keys) {
    step.keys = std::move(keys);
    return step;
}

TEST(BrelmontSound, RightAnswerMelodyThenWrongAnswerToneAndTheSameScreensWithNoDevice) {
    const auto bank = brelmont::load_bank(brelmont::bank_text, 32).value().question_bank;
    const char right = static_cast<char>(std::tolower(bank[0].answer_letter));
    const char wrong = bank[1].answer_letter == 'A' ? 'b' : 'a';
    const script_step answer_prompt{20, 27, "Press <A> <B> <C> <D>  < >", ""};
    const key_script script = {
        {22, 24, "Do you want instructions ? (Y/N)", "n"},
        with_keys(answer_prompt, std::string(1, right)),
        with_keys(continue_prompt, " "),
        with_keys(answer_prompt, std::string(1, wrong)),
        with_keys(continue_prompt, "\x1b"),
        {15, 25, "Would you like to try again? ", "n"},
    };

    const both_runs runs = run_with_and_without_sound(BRELMONT_BINARY, script);
    ASSERT_EQ(runs.sounding.screens.size(), script.size());
    expect_same_runs(runs.silent, runs.sounding);
    const recording& r = runs.sound;
    const std::vector<sound_stretch> bursts = tones::sound_stretches(r, burst_gap_seconds);
    ASSERT_EQ(bursts.size(), 2u) << "the melody, then the low tone";

    // Six rising sweeps of 29 tones, 440 to 1000 Hz, a tenth of a tick each, one after another.
    const sound_stretch& melody = bursts[0];
    constexpr int tones = 6 * 29;
    EXPECT_NEAR(seconds(r, melody), tones * 0.1 * tick_seconds, 0.003);
    const double tone_length = static_cast<double>(melody.end - melody.begin) / tones;
    for (int k = 0; k < tones; ++k) {
        const double want = 440 + 20 * (k % 29);
        const double from = static_cast<double>(melody.begin) + k * tone_length;
        // A few samples in from each end: the neighbours' half-periods must not count.
        EXPECT_NEAR(tones::frequency_between(r, from + 3, from + tone_length - 3), want, want * 0.01) << "tone " << k;
    }

    const sound_stretch& low = bursts[1];
    EXPECT_NEAR(seconds(r, low), 20 * tick_seconds, 0.003);
    EXPECT_NEAR(tones::frequency_between(r, static_cast<double>(low.begin), static_cast<double>(low.end)), 130, 1);
}

TEST(KestrinSound, OneClickForEachAnsweredItemAndTheSameScreensWithNoDevice) {
    auto item = [](int n) { return rows_of(kestrin::item_bank[static_cast<std::size_t>(n - 1)]).first; };
    const script_step quit_prompt{15, 22, "Do you really want to quit now?  <Y/N> ", ""};
    // 30 items rated, with a refused key among them and a quit taken back.
    const key_script script = {
        {17, 24, "Do you need instructions? (Y/N)", "n"},
        {1, 1, item(1), "1234123412x3412341234"},
        {1, 1, item(21), "\x1b"},
        with_keys(quit_prompt, "n"),
        {1, 1, item(21), "4321432143"},
        {1, 1, item(31), "\x1b"},
        with_keys(quit_prompt, "y"),
        {22, 10, "<PRESS SPACE TO EXIT>", " "},
    };
    constexpr int answered = 30;

    const both_runs runs = run_with_and_without_sound(KESTRIN_BINARY, script);
    ASSERT_EQ(runs.sounding.screens.size(), script.size());
    expect_same_runs(runs.silent, runs.sounding);
    EXPECT_EQ(runs.sounding.bells, 1);
    const recording& r = runs.sound;
    const std::vector<sound_stretch> clicks = tones::sound_stretches(r, burst_gap_seconds);
    ASSERT_FALSE(clicks.empty());

    // Clicks typed ahead follow one another unbroken; all the sound there is adds up to one click
    // per answer.
    const double click_seconds = 0.1 * tick_seconds;
    double sound = 0;
    for (const sound_stretch& s : clicks) sound += seconds(r, s);
    EXPECT_NEAR(sound / click_seconds, answered, 0.3);
    // 50 Hz: the wave turns over every 10 ms of sound and never sooner.
    int turns = 0;
    for (const sound_stretch& s : clicks) {
        const std::vector<double> crossings = tones::zero_crossings(r, static_cast<double>(s.begin),
                                                                    static_cast<double>(s.end));
        for (std::size_t i = 1; i < crossings.size(); ++i, ++turns)
            EXPECT_NEAR((crossings[i] - crossings[i - 1]) / r.rate, 0.01, 0.0001);
    }
    EXPECT_GT(turns, 0);
}

} // namespace
} // namespace e2e
