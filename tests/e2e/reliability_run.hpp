#pragma once
// What the reliability tests share: either program by name, what the kernel says about a process
// (CPU time, context switches, peak memory, children left behind), and whether the terminal was
// given back as it was found.

#include <csignal>
#include <dirent.h>
#include <gtest/gtest.h>
#include <string>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include "testing/proc_figures.hpp"
#include "tests/e2e/binary_run.hpp"

namespace e2e {

enum class program { kestrin, brelmont };

inline const char* binary_of(program p) { return p == program::kestrin ? KESTRIN_BINARY : BRELMONT_BINARY; }
inline const char* name_of(program p) { return p == program::kestrin ? "kestrin" : "brelmont"; }

// Sanitizer builds hold freed memory in quarantine: peak memory then measures the sanitizer.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool sanitized_build = true;
#else
constexpr bool sanitized_build = false;
#endif

// The first prompt of each program, the last text drawn on its first page.
inline bool wait_for_first_prompt(program which, pty_session& p) {
    if (which == program::kestrin) return wait_for_title(p);
    return p.wait_for_text(22, 24, "Do you want instructions ? (Y/N)");
}

// brelmont's question `n`, waiting for its answer.
inline bool shows_question(const vterm_screen& s, int n) {
    return s.trimmed_row(2) == std::string(33, ' ') + "Question #  " + std::to_string(n) &&
           s.text(20, 27, 24) == "Press <A> <B> <C> <D>  <";
}

using proc::context_switches;
using proc::cpu_ticks;
using proc::stat_fields;

// Ctrl-Z at a quiet page gives the terminal back as it was found; SIGCONT takes it again and
// draws the same page.
inline void expect_stop_and_continue(pty_session& p) {
    const vterm_screen& s = p.screen();
    ASSERT_TRUE(p.wait_quiet());
    const screen_image page = s.image();

    p.send("\x1a");
    ASSERT_TRUE(p.wait_for_stop()) << s.dump();
    ASSERT_TRUE(p.wait_until([&] { return !s.alternate_screen(); }));
    EXPECT_TRUE(same_modes(p.modes(), p.initial_modes()));
    EXPECT_TRUE(s.cursor_visible());
    EXPECT_EQ(s.pen(), cell{}) << s.pen();

    p.signal(SIGCONT);
    ASSERT_TRUE(p.wait_until([&] { return s.alternate_screen() && s.image() == page; }))
        << first_difference(s.image(), page);
    EXPECT_FALSE(p.modes().c_lflag & ICANON);
}

// Makes this test process the reaper of every orphan below it, so that whatever a program leaves
// running when it ends turns up as a child of this process.
class descendant_watch {
public:
    descendant_watch() { prctl(PR_SET_CHILD_SUBREAPER, 1); }
    ~descendant_watch() { prctl(PR_SET_CHILD_SUBREAPER, 0); }

    // Children of this process still alive; ended ones are reaped on the way.
    static std::vector<pid_t> left_running() {
        while (waitpid(-1, nullptr, WNOHANG) > 0) {
        }
        std::vector<pid_t> alive;
        DIR* dir = opendir("/proc");
        if (!dir) return alive;
        while (dirent* entry = readdir(dir)) {
            const pid_t pid = static_cast<pid_t>(std::atol(entry->d_name));
            if (pid <= 0) continue;
            std::vector<std::string> f = stat_fields(pid);
            if (f.size() > 4 && std::stol(f[4]) == getpid() && f[3] != "Z") alive.push_back(pid);
        }
        closedir(dir);
        return alive;
    }
};

// No core files from the crash signals the tests send.
inline void forbid_core_files() {
    rlimit none{0, 0};
    setrlimit(RLIMIT_CORE, &none);
}

// The terminal as it was before the program: cooked modes, main screen, cursor shown, plain pen,
// autowrap on. Probes the emulator, so it comes last.
inline void expect_terminal_given_back(pty_session& p) {
    vterm_screen& s = p.screen();
    EXPECT_TRUE(same_modes(p.modes(), p.initial_modes())) << "the terminal's modes were not restored";
    EXPECT_FALSE(s.alternate_screen());
    EXPECT_TRUE(s.cursor_visible());
    EXPECT_EQ(s.pen(), cell{}) << s.pen();
    EXPECT_TRUE(wraps_long_lines(s)) << "autowrap is still off";
}

} // namespace e2e
