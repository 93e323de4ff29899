// play_tone and pause on a fake clock: a melody keeps its length however late each wake-up comes,
// and with no sound device its time passes in one sleep, with the same frames at the same times.

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "console/model/console.hpp"
#include "console/scripted/scripted.hpp"

namespace {

using namespace std::chrono_literals;
using console::line_end;
using console::time_point;
using seconds_d = std::chrono::duration<double>;

// A right answer's melody: 174 tones of 0.1 tick, 18.2 ticks a second.
constexpr int melody_tones = 174;
constexpr double melody_tone_seconds = 0.1 / 18.2;

// The scripted clock, waking `lateness` after each deadline as a real timer does; it keeps every
// deadline asked for.
class late_clock final : public console::clock_device {
public:
    late_clock(console::scripted_devices& dev, std::chrono::nanoseconds lateness) : dev_(dev), lateness_(lateness) {}
    time_point now() override { return dev_.now(); }
    void sleep_until(time_point when) override {
        deadlines.push_back(when);
        dev_.sleep_until(when + lateness_);
    }
    std::vector<time_point> deadlines;

private:
    console::scripted_devices& dev_;
    std::chrono::nanoseconds lateness_;
};

// The scripted display, noting when each new row 1 was first shown.
class timed_display final : public console::terminal_device {
public:
    explicit timed_display(console::scripted_devices& dev) : dev_(dev) {}
    void present(const console::screen& page, bool bell) override {
        const std::string row = page.row_text(1).substr(0, 8);
        if (shown.empty() || shown.back().row != row) shown.push_back({row, dev_.now()});
        dev_.present(page, bell);
    }
    std::optional<console::key> next_key(bool wait) override { return dev_.next_key(wait); }
    console::display_kind display() const override { return dev_.display(); }
    void restore() override { dev_.restore(); }

    struct frame {
        std::string row;
        time_point at;
    };
    std::vector<frame> shown;

private:
    console::scripted_devices& dev_;
};

struct session {
    explicit session(bool no_sound_device, std::chrono::nanoseconds lateness = 0ns) : clock(dev, lateness) {
        dev.no_sound_device = no_sound_device;
    }
    double seconds_since_start(time_point t) const { return seconds_d(t - time_point{}).count(); }
    // At most 8 characters, over what row 1 held.
    void write_row_1(const std::string& text) {
        con.move_cursor(1, 1);
        con.write_text(text + std::string(8 - text.size(), ' '), line_end::stay);
    }

    console::scripted_devices dev;
    late_clock clock;
    timed_display display{dev};
    console::Console con{console::devices{display, clock, dev, dev, dev}};
};

} // namespace

TEST(ConsoleTones, AMelodyKeepsItsLengthThoughEveryWakeUpIsLate) {
    // 90 us late, as a timer on a busy machine is: over 174 tones that would be 1.6% too long.
    session s(false, 90us);
    for (int i = 0; i < melody_tones; ++i) s.con.play_tone(440 + 20 * (i % 29), 0.1);
    s.write_row_1("answer");
    s.dev.type("x");
    s.con.read_key();

    ASSERT_EQ(s.clock.deadlines.size(), static_cast<std::size_t>(melody_tones)) << "one wait a tone";
    for (int i = 0; i < melody_tones; ++i)
        EXPECT_NEAR(s.seconds_since_start(s.clock.deadlines[static_cast<std::size_t>(i)]),
                    (i + 1) * melody_tone_seconds, 1e-6)
            << "tone " << i << " ends where the tones before it end, not where the wake-up after them came";
    const double length = melody_tones * melody_tone_seconds;
    ASSERT_EQ(s.display.shown.back().row, "answer  ");
    EXPECT_NEAR(s.seconds_since_start(s.display.shown.back().at), length, length / 1000);
}

TEST(ConsoleTones, WithNoSoundDeviceAMelodyIsOneSleepBeforeWhatComesNext) {
    session s(true, 90us);
    s.write_row_1("question");
    for (int i = 0; i < melody_tones; ++i) s.con.play_tone(440 + 20 * (i % 29), 0.1);
    EXPECT_TRUE(s.clock.deadlines.empty()) << "no wait tone by tone";
    ASSERT_EQ(s.dev.tones.size(), static_cast<std::size_t>(melody_tones)) << "every tone still goes to the speaker";
    s.write_row_1("answer");
    s.dev.type("x");
    s.con.read_key();

    ASSERT_EQ(s.clock.deadlines.size(), 1U);
    EXPECT_NEAR(s.seconds_since_start(s.clock.deadlines[0]), melody_tones * melody_tone_seconds, 1e-6);
    ASSERT_EQ(s.display.shown.size(), 2U);
    EXPECT_EQ(s.display.shown[0].row, "question");
    EXPECT_EQ(s.display.shown[0].at, time_point{}) << "the page before the melody shows at once";
    EXPECT_GE(s.display.shown[1].at, s.clock.deadlines[0]) << "the answer is not seen before the melody ends";
}

// The same calls, with and without a sound device: the same pages at the same moments, and the
// key awaited when it would be.
TEST(ConsoleTones, SilenceShowsTheSamePagesAtTheSameTimesAsSound) {
    const double tone = 20 / 18.2;
    const double click = 0.5 / 18.2;
    struct expected_frame {
        std::string row;
        double at;
    };
    // By hand: WRONG at once; a tone, then the pause; "correct" after both; the click before the
    // last page; a page changed after a tone waits for the tone's end.
    const std::vector<expected_frame> expected = {
        {"WRONG   ", 0}, {"correct ", tone + 2}, {"next    ", tone + 2 + click}, {"after   ", tone + 2 + 2 * click}};
    for (bool no_sound_device : {false, true}) {
        session s(no_sound_device);
        s.write_row_1("WRONG");
        s.con.play_tone(130, 20);
        s.con.pause(2000);
        s.write_row_1("correct");
        s.con.play_tone(50, 0.5);
        s.write_row_1("next");
        s.con.play_tone(50, 0.5);
        s.write_row_1("after");
        s.dev.type("x");
        EXPECT_EQ(s.con.poll_key(), std::nullopt);
        EXPECT_NEAR(s.seconds_since_start(s.dev.now()), tone + 2 + 2 * click, 1e-6)
            << "poll_key answers once the tones before it are over";

        ASSERT_EQ(s.display.shown.size(), expected.size()) << no_sound_device;
        for (std::size_t i = 0; i < expected.size(); ++i) {
            EXPECT_EQ(s.display.shown[i].row, expected[i].row) << no_sound_device;
            EXPECT_NEAR(s.seconds_since_start(s.display.shown[i].at), expected[i].at, 1e-6)
                << expected[i].row << (no_sound_device ? " without" : " with") << " a sound device";
        }
        if (no_sound_device) {
            // The tone and the pause after it are one sleep; each click waits for the next page.
            EXPECT_EQ(s.clock.deadlines.size(), 3U);
        }
    }
}
