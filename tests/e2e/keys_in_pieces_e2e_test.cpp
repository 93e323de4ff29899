// Keys whose bytes come in pieces: a sequence cut by the program's read, or spread out by a slow
// link, is still one key and never the Esc that quits; and a paste longer than the terminal's own
// queue leaves the signal keys behind it acting at once.

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

#include "console/model/keys.hpp"
#include "tests/e2e/reliability_prompts.hpp"

namespace e2e {
namespace {

using steady = std::chrono::steady_clock;

// 20 ratings, 235 NULs, an arrow and "y" in one write: a read of 256 bytes ends on the arrow's ESC.
const std::string cut_by_the_read = std::string(20, '1') + std::string(235, '\0') + "\x1b[Ay";

constexpr auto program_escape_wait = console::escape_wait;

const std::string brelmont_stopped_at_once = "You only tried 0 of the 32";

// Sends `pieces` `gap` apart. False when the sender itself ran late: timed from before one piece's
// write to after the next one's, so that a delay anywhere counts, the program may then have seen a
// gap past its wait, and the run tests nothing.
bool send_spread(pty_session& p, const std::vector<std::string>& pieces, std::chrono::milliseconds gap) {
    steady::time_point before = steady::now();
    p.send(pieces.front());
    for (std::size_t i = 1; i < pieces.size(); ++i) {
        std::this_thread::sleep_until(before + gap);
        const steady::time_point next = steady::now();
        p.send(pieces[i]);
        if (steady::now() - before >= program_escape_wait - std::chrono::milliseconds{10}) return false;
        before = next;
    }
    return true;
}

TEST(KeysInPieces, KestrinTakesASequenceCutByTheReadAsOneKey) {
    kestrin_run run;
    pty_session& p = run.session;
    const vterm_screen& s = run.screen();
    ASSERT_TRUE(reach_kestrin_item_1(p)) << s.dump();
    ASSERT_TRUE(p.wait_quiet());
    const int bells = s.bells();
    p.send(cut_by_the_read);
    // 235 NULs, the arrow and "y" are refused with a beep each; the ratings answered 20 items.
    ASSERT_TRUE(p.wait_for_bells(bells + 237)) << s.dump();
    ASSERT_TRUE(p.wait_quiet());
    EXPECT_TRUE(shows_item(s, 21)) << s.dump();
    EXPECT_EQ(s.dump().find("Do you really want to quit now?"), std::string::npos) << s.dump();
    EXPECT_EQ(s.bells(), bells + 237);
}

TEST(KeysInPieces, BrelmontTakesASequenceCutByTheReadAsOneKey) {
    binary_run run(BRELMONT_BINARY, {});
    pty_session& p = run.session;
    const vterm_screen& s = run.screen();
    ASSERT_TRUE(reach_brelmont_question_1(p)) << s.dump();
    p.send(cut_by_the_read);
    ASSERT_TRUE(p.wait_until_input_read());
    ASSERT_TRUE(p.wait_for_text(20, 51, "Y")) << s.dump();
    ASSERT_TRUE(p.wait_quiet(2 * program_escape_wait));
    EXPECT_TRUE(shows_question(s, 1)) << s.dump();
    EXPECT_EQ(s.dump().find(brelmont_stopped_at_once), std::string::npos);
}

// An arrow key over a slow link, its bytes `gap` apart, then a letter the slot shows: the game goes
// on. The sender itself may run late on a loaded machine; a gap stretched past the program's wait
// tests nothing, and is skipped.
TEST(KeysInPieces, BrelmontTakesAnArrowWhoseBytesComeSlowlyAsOneKeyAndALoneEscAsEsc) {
    binary_run run(BRELMONT_BINARY, {});
    pty_session& p = run.session;
    const vterm_screen& s = run.screen();
    ASSERT_TRUE(reach_brelmont_question_1(p)) << s.dump();
    const struct {
        std::chrono::milliseconds gap;
        std::vector<std::string> pieces;
        std::string then;
    } arrows[] = {{std::chrono::milliseconds{30}, {"\x1b", "[A"}, "e"},
                  {std::chrono::milliseconds{60}, {"\x1b", "[", "A"}, "f"}};
    for (const auto& arrow : arrows) {
        SCOPED_TRACE(arrow.gap.count());
        ASSERT_TRUE(p.wait_quiet());
        if (!send_spread(p, arrow.pieces, arrow.gap)) GTEST_SKIP() << "this test ran too late to keep the gap";
        p.send(arrow.then);
        const std::string shown(1, static_cast<char>(arrow.then[0] - 32));
        ASSERT_TRUE(p.wait_for_text(20, 51, shown)) << s.dump();
        EXPECT_TRUE(shows_question(s, 1)) << s.dump();
    }
    // Esc alone: acted on with nothing more typed.
    p.send("\x1b");
    EXPECT_TRUE(p.wait_until([&] { return s.dump().find(brelmont_stopped_at_once) != std::string::npos; })) << s.dump();
}

TEST(KeysInPieces, KestrinTakesAnArrowWhoseBytesComeSlowlyAsOneKey) {
    kestrin_run run;
    pty_session& p = run.session;
    const vterm_screen& s = run.screen();
    ASSERT_TRUE(reach_kestrin_item_1(p)) << s.dump();
    ASSERT_TRUE(p.wait_quiet());
    const int bells = s.bells();
    if (!send_spread(p, {"\x1b", "[A"}, std::chrono::milliseconds{60}))
        GTEST_SKIP() << "this test ran too late to keep the gap";
    ASSERT_TRUE(p.wait_for_bells(bells + 1)) << s.dump();
    ASSERT_TRUE(p.wait_quiet(2 * program_escape_wait));
    EXPECT_TRUE(shows_item(s, 1)) << s.dump();
    EXPECT_EQ(s.dump().find("Do you really want to quit now?"), std::string::npos) << s.dump();
}

// 6,000 bytes of answers typed at brelmont's first question, then a signal key in the same write:
// the game is in its tones and pauses, where the terminal is read too, so the key reaches the
// terminal's line discipline at once instead of waiting behind the paste.
TEST(ReliabilityPaste, SignalKeysActAtOnceAfterALongPasteInBrelmont) {
    forbid_core_files();
    const struct {
        const char* name;
        std::string key;
        int sig;
    } keys[] = {{"Ctrl-C", "\x03", SIGINT}, {"Ctrl-\\", "\x1c", SIGQUIT}, {"Ctrl-Z", "\x1a", SIGTSTP}};
    std::string paste;
    for (std::size_t i = 0; i < 6000; ++i) paste += "abcd"[i % 4];
    // Generous: the program reads the paste in milliseconds; without reading during its pauses the
    // key would wait for minutes.
    const auto bound = std::chrono::milliseconds{10000};
    for (const auto& k : keys) {
        SCOPED_TRACE(k.name);
        binary_run run(BRELMONT_BINARY, {});
        pty_session& p = run.session;
        const vterm_screen& s = run.screen();
        ASSERT_TRUE(reach_brelmont_question_1(p)) << s.dump();
        // A write the terminal cannot take whole blocks until the program reads: a thread of its own.
        std::thread typist([&] {
            try {
                p.send(paste + k.key);
            } catch (const std::system_error&) {
                // The program was ended first: the rest of the paste has nowhere to go.
            }
        });
        const bool acted = k.sig == SIGTSTP ? p.wait_for_stop(bound) : p.wait_for_exit(bound);
        if (!acted) p.signal(SIGKILL);
        typist.join();
        ASSERT_TRUE(acted) << s.dump();
        if (k.sig == SIGTSTP) {
            ASSERT_TRUE(p.wait_until([&] { return !s.alternate_screen(); }));
            EXPECT_TRUE(same_modes(p.modes(), p.initial_modes()));
            p.signal(SIGCONT);
            p.send("\x03");
            ASSERT_TRUE(p.wait_for_exit(bound)) << s.dump();
            ASSERT_TRUE(WIFSIGNALED(p.wait_status()));
            EXPECT_EQ(WTERMSIG(p.wait_status()), SIGINT);
        } else {
            ASSERT_TRUE(WIFSIGNALED(p.wait_status()));
            EXPECT_EQ(WTERMSIG(p.wait_status()), k.sig);
        }
        expect_terminal_given_back(p);
    }
}

} // namespace
} // namespace e2e
