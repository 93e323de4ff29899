// kestrin and the terminal around it: restoring it on every way out, window sizes,
// stop and continue, and refusing to start without a usable terminal.

#include <csignal>
#include <filesystem>
#include <gtest/gtest.h>
#include <sys/wait.h>

#include "tests/e2e/binary_run.hpp"
#include "tests/e2e/pipe_run.hpp"

namespace e2e {
namespace {

// The terminal as it was before the program: main screen, cursor shown, plain pen, cooked modes.
void expect_terminal_restored(pty_session& p) {
    vterm_screen& s = p.screen();
    EXPECT_FALSE(s.alternate_screen());
    EXPECT_TRUE(s.cursor_visible());
    EXPECT_EQ(s.pen(), cell{}) << s.pen();
    EXPECT_TRUE(same_modes(p.modes(), p.initial_modes()));
}

bool answer_at_title(pty_session& p) {
    if (!wait_for_title(p)) return false;
    p.send("n");
    return p.wait_until([&] { return shows_item(p.screen(), 1); });
}

TEST(KestrinRestore, QuitHandsACookedTerminalAndTheLastPageWithoutItsPromptsToReturn) {
    kestrin_run run;
    pty_session& p = run.session;
    const vterm_screen& s = run.screen();
    ASSERT_TRUE(answer_at_title(p)) << s.dump();
    p.send_escape();
    ASSERT_TRUE(p.wait_for_text(15, 22, "Do you really want to quit now?  <Y/N> ")) << s.dump();
    p.send("Y");
    ASSERT_TRUE(p.wait_for_text(22, 10, "<PRESS SPACE TO EXIT>")) << s.dump();
    ASSERT_TRUE(p.wait_quiet());
    // What the main screen keeps: the page's rows where they stood, blank ones too, down to the
    // last row above the prompts (the panel's unanswered one on row 13, the quit question, the
    // exit prompt).
    std::vector<std::string> kept;
    for (int r = 1; r <= 12; ++r) kept.push_back(s.trimmed_row(r));
    while (!kept.empty() && kept.back().empty()) kept.pop_back();
    ASSERT_EQ(kept.size(), 11u) << "the item and the response panel down to <ESC> QUIT PROGRAM";

    p.send("\r");
    ASSERT_TRUE(p.wait_for_exit()) << s.dump();
    ASSERT_TRUE(WIFEXITED(p.wait_status()));
    EXPECT_EQ(WEXITSTATUS(p.wait_status()), 0);
    ASSERT_TRUE(run.stub.modes_at_return()) << "RETURN was not started";
    EXPECT_EQ(run.stub.modes_at_return(), run.stub.modes_before());
    expect_terminal_restored(p);

    // On the main screen: the kept rows as text, then RETURN's line, wrapped.
    int row = 1;
    for (const std::string& line : kept) EXPECT_EQ(s.trimmed_row(row++), line);
    for (const char* prompt : {"ENTER YOUR RESPONSE", "quit now", "PRESS SPACE"})
        EXPECT_EQ(s.dump().find(prompt), std::string::npos) << prompt;
    const std::string banner = return_stub::banner();
    EXPECT_EQ(s.row_text(row), banner.substr(0, 80));
    EXPECT_EQ(s.trimmed_row(row + 1), banner.substr(80));
}

TEST(KestrinRestore, WithNoReturnOnThePathTheProgramSimplyEnds) {
    kestrin_run run;
    pty_session& p = run.session;
    std::filesystem::remove(run.stub.directory() + "/RETURN");
    ASSERT_TRUE(answer_at_title(p)) << run.screen().dump();
    ASSERT_TRUE(quit_and_leave(p));
    ASSERT_TRUE(WIFEXITED(p.wait_status()));
    EXPECT_EQ(WEXITSTATUS(p.wait_status()), 0);
    expect_terminal_restored(p);
}

TEST(KestrinRestore, FatalSignalsRestoreTheTerminalAndKillTheProgram) {
    struct way_out {
        const char* name;
        int sig;
        std::string key; // typed, else the signal is sent
    };
    const way_out ways[] = {
        {"SIGTERM", SIGTERM, ""},
        {"Ctrl-C", SIGINT, "\x03"},
        {"SIGHUP", SIGHUP, ""},
    };
    for (const way_out& way : ways) {
        SCOPED_TRACE(way.name);
        kestrin_run run;
        pty_session& p = run.session;
        ASSERT_TRUE(wait_for_title(p)) << run.screen().dump();
        if (way.key.empty())
            p.signal(way.sig);
        else
            p.send(way.key);
        ASSERT_TRUE(p.wait_for_exit());
        ASSERT_TRUE(WIFSIGNALED(p.wait_status())) << p.wait_status();
        EXPECT_EQ(WTERMSIG(p.wait_status()), way.sig);
        expect_terminal_restored(p);
        EXPECT_TRUE(wraps_long_lines(p.screen()));
        EXPECT_FALSE(run.stub.modes_at_return());
    }
}

TEST(KestrinWindow, LargerTerminalCentresThePageOnTheBorderColour) {
    kestrin_run run({.rows = 30, .columns = 100});
    pty_session& p = run.session;
    const vterm_screen& s = run.screen();
    constexpr int top = 2, left = 10;
    ASSERT_TRUE(p.wait_for_text(17 + top, 24 + left, "Do you need instructions?")) << s.dump();
    ASSERT_TRUE(p.wait_quiet());
    const screen_image large = s.image();
    EXPECT_EQ(s.text(8 + top, 21 + left, 1), "╔");
    EXPECT_EQ(cells_failing(s,
                            [&](int r, int c, const cell& x) {
                                bool margin = r <= top || r > top + 25 || c <= left || c > left + 80;
                                return !margin || (x.glyph == " " && x.bg.is_rgb(cga::black));
                            }),
              "");

    // The same page, cell for cell, once the window is 80 x 25.
    p.resize(25, 80);
    const screen_image page = [&] {
        screen_image inner{25, 80, {}};
        for (int r = 1; r <= 25; ++r)
            for (int c = 1; c <= 80; ++c) inner.cells.push_back(large.at(r + top, c + left));
        return inner;
    }();
    EXPECT_TRUE(p.wait_until([&] { return shows_page_at(s, page, 0, 0); })) << first_difference(s.image(), page);
}

TEST(KestrinWindow, TooSmallTerminalShowsANoticeAndDropsKeysTypedMeanwhile) {
    kestrin_run run;
    pty_session& p = run.session;
    const vterm_screen& s = run.screen();
    ASSERT_TRUE(wait_for_title(p));
    ASSERT_TRUE(p.wait_quiet());
    const screen_image title = s.image();

    p.resize(20, 70);
    auto notice_shown = [&] {
        std::string text = s.dump();
        return text.find("80") != std::string::npos && text.find("Kestrin") == std::string::npos &&
               text.find("instructions") == std::string::npos;
    };
    ASSERT_TRUE(p.wait_until(notice_shown)) << s.dump();
    // "x" would beep, "y" would open the instructions.
    p.send("xy");
    ASSERT_TRUE(p.wait_until_input_read());

    p.resize(25, 80);
    ASSERT_TRUE(p.wait_until([&] { return s.image() == title; })) << first_difference(s.image(), title);
    EXPECT_EQ(s.bells(), 0);
    p.send("x");
    ASSERT_TRUE(p.wait_for_bells(1));
    EXPECT_EQ(s.image(), title);
}

TEST(KestrinWindow, StopAndContinueGiveTheTerminalBackAndRedrawThePage) {
    kestrin_run run;
    pty_session& p = run.session;
    const vterm_screen& s = run.screen();
    ASSERT_TRUE(answer_at_title(p)) << s.dump();
    p.send("2");
    ASSERT_TRUE(p.wait_until([&] { return shows_item(s, 2); })) << s.dump();
    ASSERT_TRUE(p.wait_quiet());
    const screen_image item_two = s.image();

    p.send("\x1a"); // Ctrl-Z
    ASSERT_TRUE(p.wait_for_stop());
    ASSERT_TRUE(p.wait_until([&] { return !s.alternate_screen(); }));
    EXPECT_TRUE(s.cursor_visible());
    const termios stopped = p.modes();
    EXPECT_TRUE(same_modes(stopped, p.initial_modes()));
    EXPECT_TRUE(stopped.c_lflag & ICANON);
    EXPECT_TRUE(stopped.c_lflag & ECHO);

    p.signal(SIGCONT);
    ASSERT_TRUE(p.wait_until([&] { return s.alternate_screen() && s.image() == item_two; }))
        << first_difference(s.image(), item_two);
    EXPECT_FALSE(p.modes().c_lflag & ICANON);
    p.send("3");
    ASSERT_TRUE(p.wait_until([&] { return shows_item(s, 3); })) << s.dump();

    // Stopped again, and the window grows meanwhile: the page comes back centred in it.
    ASSERT_TRUE(p.wait_quiet());
    const screen_image item_three = s.image();
    p.send("\x1a");
    ASSERT_TRUE(p.wait_for_stop());
    ASSERT_TRUE(p.wait_until([&] { return !s.alternate_screen(); })) << "the second stop gives it back too";
    EXPECT_TRUE(same_modes(p.modes(), p.initial_modes()));
    p.resize(30, 100);
    p.signal(SIGCONT);
    EXPECT_TRUE(p.wait_until([&] { return shows_page_at(s, item_three, 2, 10); })) << s.dump();
}

// Started straight from a terminal or over ssh, with no job-control shell, the program cannot
// be stopped: Ctrl-Z must leave it on its page, still answering keys.
TEST(KestrinWindow, CtrlZWithoutJobControlKeepsTheDialogueGoing) {
    kestrin_run run({.job_control = false});
    pty_session& p = run.session;
    const vterm_screen& s = run.screen();
    ASSERT_TRUE(wait_for_title(p)) << s.dump();
    ASSERT_TRUE(p.wait_quiet());
    const screen_image title = s.image();

    const std::size_t sent_before = p.output().size();
    p.send("\x1a");
    // A program may answer Ctrl-Z with output or, rightly, with none at all: wait for the first
    // output a while but not for ever, then for the screen to settle.
    p.wait_until([&] { return p.output().size() > sent_before; }, milliseconds{500});
    ASSERT_TRUE(p.wait_quiet());
    ASSERT_TRUE(s.alternate_screen() && s.image() == title) << "alternate screen " << s.alternate_screen() << "\n"
                                                            << first_difference(s.image(), title);
    EXPECT_FALSE(p.modes().c_lflag & ICANON);
    p.send("n");
    EXPECT_TRUE(p.wait_until([&] { return shows_item(s, 1); })) << s.dump();
}

TEST(KestrinStart, TheTitleTakesTheTerminalAndHidesTheCursorOnlyOnce) {
    kestrin_run run;
    pty_session& p = run.session;
    ASSERT_TRUE(wait_for_title(p));
    ASSERT_TRUE(p.wait_quiet());
    auto count = [&](std::string_view what) {
        int n = 0;
        for (std::size_t at = p.output().find(what); at != std::string::npos; at = p.output().find(what, at + 1)) ++n;
        return n;
    };
    // xterm-256color's smcup and civis, as infocmp shows them.
    EXPECT_TRUE(p.output().starts_with("\x1b[?1049h")) << p.output().substr(0, 40);
    EXPECT_EQ(count("\x1b[?1049h"), 1);
    EXPECT_EQ(count("\x1b[?25l"), 1);
    EXPECT_FALSE(p.screen().cursor_visible());
    EXPECT_TRUE(p.screen().alternate_screen());
}

TEST(KestrinStart, WithoutAUsableTerminalExitsAtOnceWithOneLineOnStandardError) {
    constexpr milliseconds at_once{1000};
    auto expect_one_line = [](const std::string& message) {
        EXPECT_FALSE(message.empty());
        EXPECT_EQ(message.find('\n'), message.size() - 1) << message;
    };

    pipe_result piped = run_with_pipes({KESTRIN_BINARY}, {"TERM=xterm-256color", "PATH=/usr/bin:/bin"}, at_once);
    ASSERT_TRUE(piped.wait_status) << "still running after a second";
    ASSERT_TRUE(WIFEXITED(*piped.wait_status));
    EXPECT_EQ(WEXITSTATUS(*piped.wait_status), 1);
    EXPECT_EQ(piped.output, "");
    expect_one_line(piped.error_output);

    const terminal_environment unusable[] = {{"TERM=dumb"}, {}};
    for (const terminal_environment& terminal : unusable) {
        SCOPED_TRACE(terminal.empty() ? "no TERM" : terminal.front());
        kestrin_run run({.terminal = terminal, .stderr_to_pipe = true});
        pty_session& p = run.session;
        ASSERT_TRUE(p.wait_for_exit(at_once)) << "still running after a second";
        ASSERT_TRUE(WIFEXITED(p.wait_status()));
        EXPECT_EQ(WEXITSTATUS(p.wait_status()), 1);
        EXPECT_EQ(p.output(), "") << "nothing is sent to a terminal it cannot drive";
        EXPECT_TRUE(same_modes(p.modes(), p.initial_modes()));
        expect_one_line(p.error_output());
    }
}

// The options' answer goes straight to the descriptor: a write that fails is still status 1 and
// a line on standard error.
TEST(CommandLine, AnswerThatCannotBeWrittenIsStatusOneAndALineOnStandardError) {
    for (const char* binary : {KESTRIN_BINARY, BRELMONT_BINARY}) {
        for (const char* option : {"--version", "--help"}) {
            SCOPED_TRACE(std::string(binary) + " " + option);
            const pipe_result run = run_with_pipes({"/bin/sh", "-c", "exec \"$0\" \"$1\" >/dev/full", binary, option},
                                                   {"PATH=/usr/bin:/bin"}, milliseconds{5000});
            ASSERT_TRUE(run.wait_status);
            ASSERT_TRUE(WIFEXITED(*run.wait_status));
            EXPECT_EQ(WEXITSTATUS(*run.wait_status), 1);
            const std::string name = std::filesystem::path(binary).filename();
            EXPECT_EQ(run.error_output, name + ": cannot write to standard output\n");
        }
    }
}

} // namespace
} // namespace e2e
