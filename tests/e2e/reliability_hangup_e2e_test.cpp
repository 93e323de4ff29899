// The terminal going away: the master side of the program's pseudo-terminal closed, as when an
// ssh connection drops. Whether the program hears SIGHUP or only finds its input at an end, it
// ends within a second, spends almost no CPU on the way and leaves nothing running.

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

#include "tests/e2e/reliability_run.hpp"

namespace e2e {
namespace {

// A command in a terminal and session of its own, as sshd starts a login: the command leads the
// session, and this test holds the terminal's master side, which it can close.
session_options own_terminal(const std::vector<std::string>& argv) {
    session_options options{argv, {"PATH=/usr/bin:/bin", "TERM=xterm-256color", "COLORTERM=truecolor"}};
    options.leads_session = true;
    return options;
}

// The CPU the leader and its children have used so far, in clock ticks.
long session_cpu_ticks(const pty_session& t) {
    long total = cpu_ticks(t.pid());
    for (pid_t child : proc::children(t.pid())) total += cpu_ticks(child);
    return total;
}

// The CPU the leader and the children it waited for used in all, in clock ticks.
long total_cpu_ticks(const pty_session& t) {
    auto ticks = [](const timeval& v) { return (v.tv_sec * 1000000L + v.tv_usec) * sysconf(_SC_CLK_TCK) / 1000000L; };
    return ticks(t.usage().ru_utime) + ticks(t.usage().ru_stime);
}

// How the program learns that its terminal has gone.
struct hangup_kind {
    const char* name;
    bool shell_ignores_hangup; // else the program leads the session and gets SIGHUP itself
};
const hangup_kind kinds[] = {{"the program leads the session", false}, {"its shell ignores the hangup", true}};

std::vector<std::string> command_for(program which, const hangup_kind& kind) {
    if (!kind.shell_ignores_hangup) return {binary_of(which)};
    // Only the session leader hears the hangup; the program finds its input at an end.
    return {"/bin/sh", "-c", "trap '' HUP; \"$0\"; exit $?", binary_of(which)};
}

// A dropped line spends little: a program that spun on its dead terminal would burn a second.
constexpr long cpu_ticks_allowed = 20;
constexpr milliseconds within_a_second{1000};

void expect_hangup_ends(program which, const hangup_kind& kind, const std::function<bool(pty_session&)>& reach) {
    SCOPED_TRACE(std::string(name_of(which)) + ", " + kind.name);
    descendant_watch watch;
    {
        pty_session t(own_terminal(command_for(which, kind)));
        ASSERT_TRUE(reach(t)) << t.screen().dump();
        const long before = session_cpu_ticks(t);
        t.hang_up();
        ASSERT_TRUE(t.wait_until([&] { return t.exited(); }, within_a_second))
            << "still running a second after the hangup";
        const int status = t.wait_status();
        if (kind.shell_ignores_hangup) {
            // The shell passes on the program's own status: 1 for a terminal that went away.
            ASSERT_TRUE(WIFEXITED(status)) << status;
            EXPECT_EQ(WEXITSTATUS(status), 1);
        } else if (!WIFEXITED(status)) {
            // The kernel wakes the terminal's reader before it sends SIGHUP, so a program on
            // another CPU may find its terminal gone first and end with 1 all the same.
            ASSERT_TRUE(WIFSIGNALED(status)) << status;
            EXPECT_EQ(WTERMSIG(status), SIGHUP);
        } else {
            EXPECT_EQ(WEXITSTATUS(status), 1);
        }
        EXPECT_LE(total_cpu_ticks(t) - before, cpu_ticks_allowed);
    }
    EXPECT_EQ(watch.left_running(), std::vector<pid_t>{});
}

TEST(ReliabilityHangup, AtTheFirstPromptEitherProgramEndsAtOnce) {
    for (program which : {program::kestrin, program::brelmont})
        for (const hangup_kind& kind : kinds)
            expect_hangup_ends(which, kind, [&](pty_session& t) {
                return which == program::kestrin ? t.wait_for_text(17, 24, "Do you need instructions? (Y/N)")
                                                 : t.wait_for_text(22, 24, "Do you want instructions ? (Y/N)");
            });
}

// The 2.5 s pause waits for no key, yet a hangup during it ends the program at once.
TEST(ReliabilityHangup, DuringBrelmontsPauseTheProgramEndsAtOnce) {
    for (const hangup_kind& kind : kinds)
        expect_hangup_ends(program::brelmont, kind, [](pty_session& t) {
            if (!t.wait_for_text(22, 24, "Do you want instructions ? (Y/N)")) return false;
            t.send("y");
            return t.wait_for_text(24, 35, "GOOD LUCK");
        });
}

} // namespace
} // namespace e2e
