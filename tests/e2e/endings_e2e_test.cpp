// Every ending of either program as a user sees it in GNU screen as installed, which ignores the
// alternate screen: the program is typed at a shell's prompt, and once that prompt is back the
// window holds what the program keeps and nothing else of its page, on the terminal's own colours.

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "tests/e2e/kestrin_answers.hpp"
#include "tests/e2e/multiplexed_run.hpp"
#include "tests/e2e/reliability_prompts.hpp"

namespace e2e {
namespace {

// An interactive shell in a GNU screen window, its prompt "$ ".
class shell_in_screen {
public:
    explicit shell_in_screen(int rows = 25)
        : run_(multiplexer::screen, std::vector<std::string>{"/bin/sh", "-i"}, {"PS1=$ ", "ENV="}, rows, 80) {}

    pty_session& session() { return run_.session(); }
    const vterm_screen& screen() const { return run_.screen(); }

    bool at_prompt() {
        return session().wait_until([&] { return last_line() == "$"; });
    }

    // Types the command line that starts `program`; its process id once it runs.
    std::optional<pid_t> start(const std::string& program) {
        if (!at_prompt()) return std::nullopt;
        const std::string pid_file = (run_.folder() / "pid").string();
        session().send("sh -c 'echo $$ > " + pid_file + "; exec \"$0\"' " + program + "\r");
        pid_t pid = 0;
        if (!session().wait_until([&] { return (std::ifstream(pid_file) >> pid) && pid > 0; })) return std::nullopt;
        return pid;
    }

    // The last row that is not blank.
    std::string last_line() const {
        for (int r = screen().rows(); r >= 1; --r)
            if (!screen().trimmed_row(r).empty()) return screen().trimmed_row(r);
        return "";
    }

    // Once the prompt is back, the window as screen holds it: every row, trailing blanks dropped.
    std::vector<std::string> rows_after_the_end() {
        if (!at_prompt() || !run_.redraw()) return {"the prompt never came back"};
        std::vector<std::string> rows;
        for (int r = 1; r <= screen().rows(); ++r) rows.push_back(screen().trimmed_row(r));
        return rows;
    }

    // Cells that show any colour or attribute: the program's page painted and left behind.
    std::string painted_cells() const {
        return cells_failing(screen(), [](int, int, const cell& x) {
            return x.fg.is_default && x.bg.is_default && !x.reverse && !x.bold;
        });
    }

private:
    multiplexed_run run_;
};

// The rows of `page` from the first down to the last non-blank one above `below`, as they stood.
std::vector<std::string> rows_above(const vterm_screen& page, int below) {
    std::vector<std::string> rows;
    for (int r = 1; r < below; ++r) rows.push_back(page.trimmed_row(r));
    while (!rows.empty() && rows.back().empty()) rows.pop_back();
    return rows;
}

// What the window holds after a normal end: the kept rows, RETURN's line (wrapped), the prompt,
// then blank rows.
std::vector<std::string> window_after(std::vector<std::string> kept, int window_rows) {
    const std::string banner = return_stub::banner();
    kept.push_back(banner.substr(0, 80));
    kept.push_back(banner.substr(80));
    kept.push_back("$");
    kept.resize(static_cast<std::size_t>(window_rows));
    return kept;
}

TEST(EndingsInScreen, KestrinsQuitLeavesThePageAboveItsPromptsThenReturnAndThePrompt) {
    shell_in_screen shell;
    ASSERT_TRUE(shell.start(KESTRIN_BINARY)) << shell.screen().dump();
    pty_session& p = shell.session();
    ASSERT_TRUE(reach_kestrin_exit_prompt(p)) << shell.screen().dump();
    ASSERT_TRUE(p.wait_quiet());
    // The item and the panel down to its Esc line; the panel's own prompt on row 13 is not kept.
    const std::vector<std::string> kept = rows_above(shell.screen(), 13);
    ASSERT_EQ(kept.size(), 11u) << shell.screen().dump();
    p.send(" ");
    EXPECT_EQ(shell.rows_after_the_end(), window_after(kept, 25)) << shell.screen().dump();
    EXPECT_EQ(shell.painted_cells(), "");
}

TEST(EndingsInScreen, KestrinsEndFromTheMenuLeavesTheReportThenReturnAndThePrompt) {
    shell_in_screen shell;
    ASSERT_TRUE(shell.start(KESTRIN_BINARY)) << shell.screen().dump();
    pty_session& p = shell.session();
    ASSERT_TRUE(reach_kestrin_menu(p)) << shell.screen().dump();
    p.send("16\r");
    ASSERT_TRUE(p.wait_for_text(22, 10, "<PRESS SPACE TO EXIT>")) << shell.screen().dump();
    p.send(" ");
    // The report, not printed, as it would have been: one row a line, trailing blanks dropped.
    std::vector<std::string> kept;
    std::istringstream report(
        kept_report(kestrin::sex::male, judge_areas(kestrin::sex::male, totals_of(completion_ratings()))));
    for (std::string line; std::getline(report, line);) {
        while (line.ends_with(' ')) line.pop_back();
        kept.push_back(line);
    }
    ASSERT_GE(kept.size(), 10u);
    EXPECT_EQ(shell.rows_after_the_end(), window_after(kept, 25)) << shell.screen().dump();
    EXPECT_EQ(shell.painted_cells(), "");
}

TEST(EndingsInScreen, BrelmontsEndLeavesTheScoreAndRatingThenReturnAndThePrompt) {
    shell_in_screen shell;
    ASSERT_TRUE(shell.start(BRELMONT_BINARY)) << shell.screen().dump();
    pty_session& p = shell.session();
    ASSERT_TRUE(reach_brelmont_replay_offer(p)) << shell.screen().dump();
    ASSERT_TRUE(p.wait_quiet());
    const std::vector<std::string> kept = rows_above(shell.screen(), 15);
    ASSERT_GE(kept.size(), 9u) << shell.screen().dump();
    p.send("n");
    EXPECT_EQ(shell.rows_after_the_end(), window_after(kept, 25)) << shell.screen().dump();
    EXPECT_EQ(shell.painted_cells(), "");
}

struct signal_ending {
    const char* name;
    int sig;
    std::string key; // typed, else the signal is sent to the program
};
const signal_ending signal_endings[] = {
    {"Ctrl-C", SIGINT, "\x03"}, {"Ctrl-\\", SIGQUIT, "\x1c"}, {"SIGTERM", SIGTERM, ""}, {"SIGHUP", SIGHUP, ""}};

// The shell says on a line of its own how its command ended; after Ctrl-C that line is empty.
std::vector<std::string> after_a_signal(int sig, int window_rows) {
    const char* said = sig == SIGQUIT ? "Quit" : sig == SIGTERM ? "Terminated" : sig == SIGHUP ? "Hangup" : "";
    std::vector<std::string> rows{said, "$"};
    rows.resize(static_cast<std::size_t>(window_rows));
    return rows;
}

void expect_signal_ending_leaves_a_clean_window(program which, const signal_ending& e, int window_rows) {
    SCOPED_TRACE(std::string(name_of(which)) + ", " + e.name + ", " + std::to_string(window_rows) + " rows");
    shell_in_screen shell(window_rows);
    const std::optional<pid_t> pid = shell.start(binary_of(which));
    ASSERT_TRUE(pid) << shell.screen().dump();
    pty_session& p = shell.session();
    if (window_rows < 24)
        ASSERT_TRUE(p.wait_until([&] {
            return shell.screen().dump().find("Please make the window at least 80") != std::string::npos;
        })) << "the size notice: "
            << shell.screen().dump();
    else
        ASSERT_TRUE(wait_for_first_prompt(which, p)) << shell.screen().dump();
    ASSERT_TRUE(p.wait_quiet());
    if (e.key.empty())
        ASSERT_EQ(::kill(*pid, e.sig), 0);
    else
        p.send(e.key);
    EXPECT_EQ(shell.rows_after_the_end(), after_a_signal(e.sig, window_rows)) << shell.screen().dump();
    EXPECT_EQ(shell.painted_cells(), "");
}

TEST(EndingsInScreen, EveryEndingBySignalLeavesOnlyTheShell) {
    forbid_core_files();
    for (program which : {program::kestrin, program::brelmont})
        for (const signal_ending& e : signal_endings) expect_signal_ending_leaves_a_clean_window(which, e, 25);
}

TEST(EndingsInScreen, AWindowTooSmallLeavesOnlyTheShellToo) {
    for (program which : {program::kestrin, program::brelmont})
        expect_signal_ending_leaves_a_clean_window(which, signal_endings[0], 20);
}

} // namespace
} // namespace e2e
