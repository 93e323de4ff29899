// The terminal going away: the master side of the program's pseudo-terminal closed, as when an
// ssh connection drops. Whether the program hears SIGHUP or only finds its input at an end, it
// ends within a second, spends almost no CPU on the way and leaves nothing running.

#include <cerrno>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <optional>
#include <poll.h>
#include <pty.h>
#include <sys/ioctl.h>
#include <sys/resource.h>

#include "tests/e2e/c_strings.hpp"
#include "tests/e2e/reliability_run.hpp"

namespace e2e {
namespace {

using steady = std::chrono::steady_clock;

// A command in a terminal and session of its own, as sshd starts a login: the command leads the
// session, and this test holds the terminal's master side, which it can close.
class own_terminal {
public:
    explicit own_terminal(const std::vector<std::string>& argv) : screen_(25, 80) {
        winsize size{25, 80, 0, 0};
        int slave = -1;
        if (openpty(&master_, &slave, nullptr, nullptr, &size) != 0) throw std::runtime_error("openpty");
        fcntl(master_, F_SETFD, FD_CLOEXEC);
        std::vector<char*> args = c_strings(argv);
        const std::vector<std::string> environment = {"PATH=/usr/bin:/bin", "TERM=xterm-256color", "COLORTERM=truecolor"};
        std::vector<char*> env = c_strings(environment);
        leader_ = fork();
        if (leader_ < 0) throw std::runtime_error("fork");
        if (leader_ == 0) {
            setsid();
            ioctl(slave, TIOCSCTTY, 0);
            for (int fd = 0; fd < 3; ++fd) dup2(slave, fd);
            ::close(slave);
            execve(args[0], args.data(), env.data());
            _exit(127);
        }
        ::close(slave);
    }

    ~own_terminal() {
        if (!ended_) {
            kill(-leader_, SIGKILL); // the leader's whole process group: the program is in it too
            waitpid(leader_, nullptr, 0);
        }
        if (master_ >= 0) ::close(master_);
    }

    own_terminal(const own_terminal&) = delete;
    own_terminal& operator=(const own_terminal&) = delete;

    bool wait_for_text(int row, int column, std::string_view text) {
        const auto deadline = steady::now() + patience;
        while (!screen_.text(row, column, static_cast<int>(text.size())).starts_with(text)) {
            if (steady::now() >= deadline) return false;
            pollfd ready{master_, POLLIN, 0};
            if (poll(&ready, 1, 50) <= 0) continue;
            char buffer[4096];
            ssize_t n = ::read(master_, buffer, sizeof buffer);
            if (n <= 0) return false;
            screen_.feed(std::string_view(buffer, static_cast<std::size_t>(n)));
        }
        return true;
    }

    const vterm_screen& screen() const { return screen_; }

    void send(std::string_view bytes) {
        if (::write(master_, bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size()))
            throw std::runtime_error("write to the terminal");
    }

    // The CPU the leader and its children have used so far, in clock ticks.
    long session_cpu_ticks() const {
        long total = cpu_ticks(leader_);
        std::ifstream children("/proc/" + std::to_string(leader_) + "/task/" + std::to_string(leader_) + "/children");
        for (pid_t child = 0; children >> child;) total += cpu_ticks(child);
        return total;
    }

    void hang_up() {
        ::close(master_);
        master_ = -1;
    }

    // The leader's wait status once it has ended, waiting at most `timeout`.
    std::optional<int> wait_for_end(milliseconds timeout) {
        const auto deadline = steady::now() + timeout;
        for (;;) {
            int status = 0;
            if (wait4(leader_, &status, WNOHANG, &usage_) == leader_) {
                ended_ = true;
                return status;
            }
            if (steady::now() >= deadline) return std::nullopt;
            usleep(5000);
        }
    }

    // The CPU the leader and the children it waited for used in all, in clock ticks.
    long total_cpu_ticks() const {
        auto ticks = [](const timeval& t) { return (t.tv_sec * 1000000L + t.tv_usec) * sysconf(_SC_CLK_TCK) / 1000000L; };
        return ticks(usage_.ru_utime) + ticks(usage_.ru_stime);
    }

private:
    vterm_screen screen_;
    int master_ = -1;
    pid_t leader_ = -1;
    bool ended_ = false;
    rusage usage_{};
};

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

void expect_hangup_ends(program which, const hangup_kind& kind, const std::function<bool(own_terminal&)>& reach) {
    SCOPED_TRACE(std::string(name_of(which)) + ", " + kind.name);
    descendant_watch watch;
    {
        own_terminal t(command_for(which, kind));
        ASSERT_TRUE(reach(t)) << t.screen().dump();
        const long before = t.session_cpu_ticks();
        t.hang_up();
        std::optional<int> status = t.wait_for_end(within_a_second);
        ASSERT_TRUE(status) << "still running a second after the hangup";
        if (kind.shell_ignores_hangup) {
            // The shell passes on the program's own status: 1 for a terminal that went away.
            ASSERT_TRUE(WIFEXITED(*status)) << *status;
            EXPECT_EQ(WEXITSTATUS(*status), 1);
        } else {
            ASSERT_TRUE(WIFSIGNALED(*status)) << *status;
            EXPECT_EQ(WTERMSIG(*status), SIGHUP);
        }
        EXPECT_LE(t.total_cpu_ticks() - before, cpu_ticks_allowed);
    }
    EXPECT_EQ(watch.left_running(), std::vector<pid_t>{});
}

TEST(ReliabilityHangup, AtTheFirstPromptEitherProgramEndsAtOnce) {
    for (program which : {program::kestrin, program::brelmont})
        for (const hangup_kind& kind : kinds)
            expect_hangup_ends(which, kind, [&](own_terminal& t) {
                return which == program::kestrin ? t.wait_for_text(17, 24, "Do you need instructions? (Y/N)")
                                                 : t.wait_for_text(22, 24, "Do you want instructions ? (Y/N)");
            });
}

// The 2.5 s pause waits for no key, yet a hangup during it ends the program at once.
TEST(ReliabilityHangup, DuringBrelmontsPauseTheProgramEndsAtOnce) {
    for (const hangup_kind& kind : kinds)
        expect_hangup_ends(program::brelmont, kind, [](own_terminal& t) {
            if (!t.wait_for_text(22, 24, "Do you want instructions ? (Y/N)")) return false;
            t.send("y");
            return t.wait_for_text(24, 35, "GOOD LUCK");
        });
}

} // namespace
} // namespace e2e
