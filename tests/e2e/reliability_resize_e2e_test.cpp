// Window sizes changed many times in a row, fast, at prompts and during brelmont's pause: the
// program never crashes, shows the size notice whenever the page cannot fit, lets no key typed
// meanwhile through, and ends on the very page a run never resized shows.

#include <gtest/gtest.h>
#include <random>

#include "tests/e2e/reliability_prompts.hpp"

namespace e2e {
namespace {

constexpr int storm_length = 200;
constexpr int checkpoint_every = 25;

struct window {
    int rows, columns;
};
// Too few rows, too few columns, and far too small for even the long notice.
constexpr window too_small[] = {{23, 100}, {30, 79}, {8, 30}};

bool shows_size_notice(const vterm_screen& s) {
    const std::string text = s.dump();
    return text.find("80 x 24") != std::string::npos || text.find("80x24") != std::string::npos;
}

struct storm_case {
    const char* name;
    program which;
    bool (*reach)(pty_session&);
    std::string key;               // would answer the page if it got through
    bool (*settled)(pty_session&); // the page the storm must end on, in a run never resized
    bool in_pause;                 // the program reads no keys while the storm blows
};

bool quiet(pty_session& p) { return p.wait_quiet(); }

const storm_case storm_cases[] = {
    {"kestrin_item", program::kestrin, reach_kestrin_item_1, "1", quiet, false},
    {"kestrin_menu_entry", program::kestrin,
     [](pty_session& p) {
         if (!reach_kestrin_menu(p)) return false;
         p.send("1"); // half an answer, which the storm must keep
         return p.wait_for_text(23, 15, "1");
     },
     "\r", quiet, false},
    {"brelmont_question", program::brelmont, reach_brelmont_question_1, "a", quiet, false},
    {"brelmont_pause", program::brelmont, reach_brelmont_good_luck, "x",
     [](pty_session& p) { return p.wait_for_text(24, 25, "Press a key when you're ready") && p.wait_quiet(); }, true},
};

// Named in failure messages.
void PrintTo(const storm_case& c, std::ostream* out) { *out << c.name; }

class ReliabilityResize : public testing::TestWithParam<storm_case> {};

TEST_P(ReliabilityResize, AStormOfSizesEndsOnTheUnresizedPageAndLetsNoKeyThrough) {
    const storm_case& storm = GetParam();
    binary_run calm(binary_of(storm.which), {});
    ASSERT_TRUE(storm.reach(calm.session)) << calm.screen().dump();
    binary_run run(binary_of(storm.which), {});
    pty_session& p = run.session;
    const vterm_screen& s = run.screen();
    ASSERT_TRUE(storm.reach(p)) << s.dump();

    std::mt19937 random(7);
    std::uniform_int_distribution<int> rows(8, 50), columns(30, 160);
    for (int i = 1; i <= storm_length; ++i) {
        if (i % checkpoint_every != 0) {
            p.resize(rows(random), columns(random));
            continue;
        }
        const window small = too_small[(i / checkpoint_every) % std::size(too_small)];
        p.resize(small.rows, small.columns);
        ASSERT_TRUE(p.wait_until([&] { return shows_size_notice(s); })) << small.rows << "x" << small.columns << "\n"
                                                                        << s.dump();
        p.send(storm.key);
        if (!storm.in_pause) {
            ASSERT_TRUE(p.wait_until_input_read());
        }
    }
    p.resize(25, 80);

    ASSERT_TRUE(storm.settled(calm.session)) << calm.screen().dump();
    const screen_image page = calm.screen().image();
    ASSERT_TRUE(storm.settled(p)) << s.dump();
    EXPECT_TRUE(p.wait_until([&] { return s.image() == page; })) << first_difference(s.image(), page);
    EXPECT_FALSE(p.exited()) << p.wait_status();
    EXPECT_EQ(s.bells(), 0) << "a key typed under the notice reached the program";
    // The same key, typed now, is taken.
    p.send(storm.key);
    EXPECT_TRUE(p.wait_until([&] { return !(s.image() == page); }));
}

INSTANTIATE_TEST_SUITE_P(Pages, ReliabilityResize, testing::ValuesIn(storm_cases),
                         [](const testing::TestParamInfo<storm_case>& tested) {
                             return std::string(tested.param.name);
                         });

} // namespace
} // namespace e2e
