// Ctrl-Z and then continuing, twice, where kestrin's item page (kestrin_terminal_e2e_test.cpp) does
// not reach: brelmont's pause and question, and kestrin's half-typed menu entry. Stopped, the
// terminal is as it was found; continued, the page comes back exactly and the dialogue goes on from
// where it stood.

#include <gtest/gtest.h>

#include "tests/e2e/reliability_prompts.hpp"

namespace e2e {
namespace {

struct stop_case {
    const char* name;
    program which;
    bool (*reach)(pty_session&);
    bool (*goes_on)(pty_session&); // the dialogue after the continue, from where it stood
};

// Named in failure messages.
void PrintTo(const stop_case& c, std::ostream* out) { *out << c.name; }

const stop_case stop_cases[] = {
    {"brelmont_pause", program::brelmont, reach_brelmont_good_luck,
     [](pty_session& p) {
         if (!p.wait_for_text(24, 25, "Press a key when you're ready")) return false;
         p.send(" ");
         return p.wait_until([&] { return shows_question(p.screen(), 1); });
     }},
    {"brelmont_question", program::brelmont, reach_brelmont_question_1,
     [](pty_session& p) {
         p.send("d");
         return p.wait_for_text(20, 51, "D"); // taken, and shown in the answer box
     }},
    {"kestrin_menu_entry", program::kestrin,
     [](pty_session& p) {
         if (!reach_kestrin_menu(p)) return false;
         p.send("1");
         return p.wait_for_text(23, 15, "1");
     },
     [](pty_session& p) {
         p.send("4\r"); // the entry is "14" only if the "1" typed before the stop was kept
         return p.wait_for_text(3, 3, "SERVICE SKILLED");
     }},
};

class ReliabilityStop : public testing::TestWithParam<stop_case> {};

TEST_P(ReliabilityStop, CtrlZGivesTheTerminalBackAndContinuingRedrawsThePageAndGoesOn) {
    const stop_case& c = GetParam();
    binary_run run(binary_of(c.which), {});
    pty_session& p = run.session;
    const vterm_screen& s = run.screen();
    ASSERT_TRUE(c.reach(p)) << s.dump();
    // Twice: a stop puts the handler back to its default, and the next Ctrl-Z needs it again.
    for (int stop = 1; stop <= 2; ++stop) {
        SCOPED_TRACE("stop " + std::to_string(stop));
        ASSERT_NO_FATAL_FAILURE(expect_stop_and_continue(p));
    }
    EXPECT_TRUE(c.goes_on(p)) << s.dump();
}

INSTANTIATE_TEST_SUITE_P(Dialogues, ReliabilityStop, testing::ValuesIn(stop_cases),
                         [](const testing::TestParamInfo<stop_case>& tested) {
                             return std::string(tested.param.name);
                         });

} // namespace
} // namespace e2e
