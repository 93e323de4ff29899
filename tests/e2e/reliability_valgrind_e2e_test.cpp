// A whole run of each program under valgrind's memcheck in the pseudo-terminal: no invalid read
// or write, no use of an uninitialised value, no definite leak. RETURN is left off the PATH, so
// the program ends by exit, where valgrind makes its leak check.

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>

#include "brelmont/bank.hpp"
#include "kestrin/area_explanations.hpp"
#include "tests/e2e/kestrin_answers.hpp"
#include "tests/e2e/reliability_run.hpp"

namespace e2e {
namespace {

constexpr char valgrind[] = "/usr/bin/valgrind";
constexpr int valgrind_errors = 99;
// Starting under valgrind takes seconds, not milliseconds.
constexpr milliseconds valgrind_patience{30000};

std::string file_text(const std::string& path) {
    std::ifstream in(path);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The program under memcheck, its report in the run's directory.
class valgrind_run {
public:
    explicit valgrind_run(program which) : session(options(which, stub)) {}

    std::string report() const { return file_text(stub.directory() + "/valgrind.log"); }

    return_stub stub;
    pty_session session;

private:
    static session_options options(program which, const return_stub& stub) {
        std::filesystem::remove(stub.directory() + "/RETURN");
        session_options o{{valgrind, "--error-exitcode=" + std::to_string(valgrind_errors), "--leak-check=full",
                           "--errors-for-leak-kinds=definite", "--log-file=" + stub.directory() + "/valgrind.log",
                           binary_of(which)},
                          {"PATH=" + stub.path_variable(), "HOME=" + stub.directory()}};
        o.environment.insert(o.environment.end(), truecolour_terminal.begin(), truecolour_terminal.end());
        return o;
    }
};

// Why valgrind cannot check this build here; empty when it can.
std::string valgrind_unusable() {
    if (sanitized_build) return "valgrind cannot run a sanitizer build";
    if (!std::filesystem::exists(valgrind)) return "valgrind is not installed";
    return "";
}

void expect_clean_end(valgrind_run& run) {
    pty_session& p = run.session;
    ASSERT_TRUE(p.wait_for_exit(valgrind_patience)) << p.screen().dump();
    ASSERT_TRUE(WIFEXITED(p.wait_status())) << p.wait_status() << "\n" << run.report();
    EXPECT_NE(WEXITSTATUS(p.wait_status()), valgrind_errors) << run.report();
    EXPECT_EQ(WEXITSTATUS(p.wait_status()), 0) << run.report();
    EXPECT_NE(run.report().find("ERROR SUMMARY: 0 errors"), std::string::npos) << run.report();
}

// All 168 items, both results pages, one explanation, and the way out through the menu.
TEST(ReliabilityValgrind, KestrinFromTitleToExitIsClean) {
    if (const std::string why = valgrind_unusable(); !why.empty()) GTEST_SKIP() << why;
    valgrind_run run(program::kestrin);
    pty_session& p = run.session;
    ASSERT_TRUE(p.wait_for_text(17, 24, "Do you need instructions? (Y/N)", valgrind_patience)) << p.screen().dump();

    ratings answers;
    for (int n = 1; n <= kestrin::item_count; ++n) answers += static_cast<char>('1' + n % 4);
    key_script script = questionnaire_script(answers);
    const kestrin::area_explanation& first = kestrin::area_explanations[0];
    script.insert(script.end(), {
                                    {9, 7, "PLEASE ENTER YOUR SEX: (M/F):", "f"},
                                    {2, 1, "Output results to printer? <Y/N> ", "n"},
                                    {23, 1, "TYPE C TO CONTINUE", "c"},
                                    {23, 1, "  TYPE C TO CONTINUE", "c"},
                                    {23, 1, "Enter choice: ", "1\r"},
                                    {3, 3, std::string(first.heading), " "},
                                    {23, 1, "Enter choice: ", "16\r"},
                                    {22, 10, "<PRESS SPACE TO EXIT>", " "},
                                });
    dialogue talk(p);
    ASSERT_TRUE(talk.follow(script));
    expect_clean_end(run);
}

// Every question answered right, the rating, and "n" to another game.
TEST(ReliabilityValgrind, BrelmontWholeGameIsClean) {
    if (const std::string why = valgrind_unusable(); !why.empty()) GTEST_SKIP() << why;
    const auto bank = brelmont::load_bank(brelmont::bank_text, 32).value().question_bank;
    valgrind_run run(program::brelmont);
    pty_session& p = run.session;
    const vterm_screen& s = p.screen();
    ASSERT_TRUE(p.wait_for_text(22, 24, "Do you want instructions ? (Y/N)", valgrind_patience)) << s.dump();
    p.send("n");
    for (int n = 1; n <= static_cast<int>(bank.size()); ++n) {
        ASSERT_TRUE(p.wait_until([&] { return shows_question(s, n); })) << s.dump();
        p.send(std::string(1, bank[static_cast<std::size_t>(n - 1)].answer_letter));
        ASSERT_TRUE(p.wait_for_text(23, 17, "Press <ESC> to quit, <Space Bar> to continue.")) << s.dump();
        p.send(" ");
    }
    ASSERT_TRUE(p.wait_until([&] { return s.dump().find("Would you like to try again?") != std::string::npos; }))
        << s.dump();
    EXPECT_NE(s.dump().find("You got 32 questions right"), std::string::npos) << s.dump();
    p.send("n");
    expect_clean_end(run);
}

} // namespace
} // namespace e2e
