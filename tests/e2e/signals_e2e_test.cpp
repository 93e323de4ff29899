// Signals that come while the speaker's and the printer's threads are running: every thread but
// the main one blocks what the programs handle, so the kernel hands those signals to the main
// thread alone, and handled there they give the terminal back as it was found.

#include <gtest/gtest.h>

#include <cctype>
#include <csignal>
#include <cstdint>
#include <cstring>
#include <future>
#include <string>
#include <sys/syscall.h>
#include <unistd.h>
#include <variant>
#include <vector>

#include "brelmont/bank.hpp"
#include "tests/devices/audio_capture.hpp"
#include "tests/devices/print_service.hpp"
#include "tests/e2e/reliability_prompts.hpp"

namespace e2e {
namespace {

using device_test::audio_capture;
using device_test::print_service;

// The handled signals that come from outside the program (kill, the terminal, the kernel's
// timers), which the kernel may give to any thread that does not block them.
constexpr int outside_signals[] = {SIGINT,  SIGTERM, SIGHUP,    SIGQUIT, SIGABRT, SIGUSR1, SIGUSR2, SIGALRM, SIGVTALRM,
                                   SIGXCPU, SIGXFSZ, SIGSTKFLT, SIGPWR,  SIGPIPE, SIGTSTP, SIGCONT, SIGWINCH};

struct thread_mask {
    pid_t tid;
    std::uint64_t blocked; // bit n-1 for signal n
};

// The blocked-signal mask of each of the process's threads but the main one.
std::vector<thread_mask> worker_masks(pid_t pid) {
    std::vector<thread_mask> masks;
    for (pid_t tid : proc::threads(pid))
        if (tid != pid) masks.push_back({tid, proc::blocked_signals(pid, tid)});
    return masks;
}

bool blocks(std::uint64_t mask, int sig) { return (mask >> (sig - 1)) & 1; }

// Waits until the program runs `count` threads besides the main one, then checks what each blocks.
void expect_workers_block_outside_signals(pty_session& p, std::size_t count) {
    ASSERT_TRUE(p.wait_until([&] { return worker_masks(p.pid()).size() >= count; }, milliseconds{2000}))
        << worker_masks(p.pid()).size() << " threads besides the main one";
    for (const thread_mask& worker : worker_masks(p.pid()))
        for (int sig : outside_signals)
            EXPECT_TRUE(blocks(worker.blocked, sig)) << "thread " << worker.tid << ": " << sig;
}

struct ending {
    const char* name;
    int sig;
    std::string key; // typed, else the signal is sent with kill
};
const ending endings[] = {{"Ctrl-C", SIGINT, "\x03"}, {"SIGTERM", SIGTERM, ""}, {"SIGHUP", SIGHUP, ""}};

void end_with(pty_session& p, const ending& e) {
    if (e.key.empty())
        p.signal(e.sig);
    else
        p.send(e.key);
}

void expect_killed_by(binary_run& run, const ending& e) {
    pty_session& p = run.session;
    ASSERT_TRUE(p.wait_for_exit()) << run.screen().dump();
    ASSERT_TRUE(WIFSIGNALED(p.wait_status())) << p.wait_status();
    EXPECT_EQ(WTERMSIG(p.wait_status()), e.sig);
    EXPECT_FALSE(run.stub.modes_at_return());
    expect_terminal_given_back(p);
}

// kestrin at its menu after a printed report, clicks played: the speaker's thread and the
// printer's. Ctrl-Z and continuing, then the ending signal.
void expect_kestrin_handles_on_main_thread(const print_service& cups, const ending& e) {
    SCOPED_TRACE(e.name);
    audio_capture wav;
    std::vector<std::string> environment = cups.environment();
    for (const std::string& entry : wav.environment()) environment.push_back(entry);
    binary_run run(KESTRIN_BINARY, environment);
    pty_session& p = run.session;
    const vterm_screen& s = run.screen();
    ASSERT_TRUE(reach_kestrin_sex_prompt(p)) << s.dump();
    p.send("mycc");
    ASSERT_TRUE(p.wait_for_text(23, 1, "Enter choice: ")) << s.dump();
    expect_workers_block_outside_signals(p, 2);
    ASSERT_NO_FATAL_FAILURE(expect_stop_and_continue(p));

    end_with(p, e);
    expect_killed_by(run, e);
}

TEST(SignalsWithWorkerThreads, KestrinWithItsReportPrintedHandlesThemOnTheMainThread) {
    forbid_core_files();
    print_service cups;
    cups.add_queue("report");
    cups.admin({"lpadmin", "-d", "report"});
    // At once: the runs spend most of their time waiting on the program.
    std::vector<std::future<void>> runs;
    for (const ending& e : endings)
        runs.push_back(std::async(std::launch::async, [&cups, &e] { expect_kestrin_handles_on_main_thread(cups, e); }));
    for (std::future<void>& r : runs) r.get();
}

// brelmont's low tone after a wrong answer lasts over a second: the signal comes while it plays.
TEST(SignalsWithWorkerThreads, BrelmontDuringItsWrongAnswerToneHandlesThemOnTheMainThread) {
    forbid_core_files();
    const auto bank = brelmont::load_bank(brelmont::bank_text, 32).value().question_bank;
    const std::string wrong = bank[0].answer_letter == 'A' ? "b" : "a";
    for (const ending& e : endings) {
        SCOPED_TRACE(e.name);
        audio_capture wav;
        binary_run run(BRELMONT_BINARY, wav.environment());
        pty_session& p = run.session;
        ASSERT_TRUE(reach_brelmont_question_1(p)) << run.screen().dump();
        p.send(wrong);
        ASSERT_TRUE(p.wait_for_text(21, 35, "WRONG")) << run.screen().dump();
        expect_workers_block_outside_signals(p, 1);
        end_with(p, e);
        expect_killed_by(run, e);
        EXPECT_EQ(p.output().find("The correct answer is"), std::string::npos) << "ended only after the tone";
    }
}

// A crash on the speaker's thread, brelmont's only worker, while its low tone plays. A fault goes
// to the thread that made it, blocked or not; blocked, the kernel would end the program without the
// handler and leave the terminal raw. Unblocked, the handler runs there and gives the terminal back.
// (Threads of the libraries' own, such as the print library's, may block every signal.)
TEST(SignalsWithWorkerThreads, ACrashOnAWorkerThreadGivesTheTerminalBack) {
    forbid_core_files();
    const auto bank = brelmont::load_bank(brelmont::bank_text, 32).value().question_bank;
    audio_capture wav;
    binary_run run(BRELMONT_BINARY, wav.environment());
    pty_session& p = run.session;
    ASSERT_TRUE(reach_brelmont_question_1(p)) << run.screen().dump();
    p.send(bank[0].answer_letter == 'A' ? "b" : "a");
    ASSERT_TRUE(p.wait_for_text(21, 35, "WRONG")) << run.screen().dump();
    ASSERT_TRUE(p.wait_until([&] { return !worker_masks(p.pid()).empty(); }));
    // As the kernel sends a fault: to that thread alone.
    ASSERT_EQ(syscall(SYS_tgkill, p.pid(), worker_masks(p.pid()).front().tid, SIGSEGV), 0);
    expect_killed_by(run, {"SIGSEGV", SIGSEGV, ""});
}

// Ended by a signal while a frame may still be in the line-drawing set (a Latin-1 or C locale
// draws boxes through it): the ending leaves that set first, whatever the terminal's reset does.
TEST(SignalsEnding, LeavesLineDrawingBeforeAnythingElse) {
    // infocmp: both sgr0 also end with their rmacs (^O, ESC ( B), but only after their own CSI.
    struct {
        const char *term, *smacs, *rmacs;
    } cases[] = {{"vt100", "\x0e", "\x0f"}, {"vt220", "\x1b(0", "\x1b(B"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.term);
        binary_run run(KESTRIN_BINARY, {}, {.terminal = {std::string("TERM=") + c.term, "LC_ALL=C"}});
        pty_session& p = run.session;
        ASSERT_TRUE(p.wait_until([&] { return p.output().find("(Y/N)") != std::string::npos; }));
        ASSERT_TRUE(p.wait_quiet());
        ASSERT_NE(p.output().find(c.smacs), std::string::npos) << "the title box in line drawing";
        const std::size_t before = p.output().size();
        p.signal(SIGTERM);
        expect_killed_by(run, {"SIGTERM", SIGTERM, ""});
        EXPECT_EQ(p.output().substr(before, std::strlen(c.rmacs)), c.rmacs) << "the ending begins with rmacs";
    }
}

} // namespace
} // namespace e2e
