// A program that runs late, as on a loaded machine: the window shrinks and a key is typed while
// the program, woken by both, has not yet run. When it runs, its wait reports the key and not the
// resize; the key must still meet the size notice, not the page that no longer fits.

#include <gtest/gtest.h>
#include <sched.h>
#include <thread>

#include "testing/inherited_descriptors.hpp"
#include "tests/e2e/reliability_prompts.hpp"

namespace e2e {
namespace {

cpu_set_t only(int cpu) {
    cpu_set_t set;
    CPU_ZERO(&set);
    CPU_SET(cpu, &set);
    return set;
}

// Keeps one CPU busy with a real-time process until released, so that nothing else bound to that
// CPU runs meanwhile. The process ends itself after a few seconds should this test die first.
class cpu_hold {
public:
    explicit cpu_hold(int cpu) {
        int ready[2];
        if (pipe(ready) != 0) return;
        hog_ = fork();
        if (hog_ == 0) {
            close_inherited_descriptors({ready[1]});
            alarm(5);
            const cpu_set_t set = only(cpu);
            const sched_param priority{1};
            const char held = sched_setaffinity(0, sizeof set, &set) == 0 &&
                              sched_setscheduler(0, SCHED_FIFO, &priority) == 0;
            if (::write(ready[1], &held, 1) != 1 || !held) _exit(0);
            for (;;) {
            }
        }
        ::close(ready[1]);
        char answer = 0;
        held_ = hog_ > 0 && ::read(ready[0], &answer, 1) == 1 && answer;
        ::close(ready[0]);
    }
    ~cpu_hold() { release(); }
    cpu_hold(const cpu_hold&) = delete;
    cpu_hold& operator=(const cpu_hold&) = delete;

    bool held() const { return held_; }
    void release() {
        if (hog_ <= 0) return;
        kill(hog_, SIGKILL);
        waitpid(hog_, nullptr, 0);
        hog_ = -1;
    }

private:
    pid_t hog_ = -1;
    bool held_ = false;
};

// This process kept off one CPU for the test's length.
class affinity_guard {
public:
    explicit affinity_guard(int avoided) {
        sched_getaffinity(0, sizeof saved_, &saved_);
        cpu_set_t others = saved_;
        CPU_CLR(avoided, &others);
        sched_setaffinity(0, sizeof others, &others);
    }
    ~affinity_guard() { sched_setaffinity(0, sizeof saved_, &saved_); }
    affinity_guard(const affinity_guard&) = delete;
    affinity_guard& operator=(const affinity_guard&) = delete;

private:
    cpu_set_t saved_{};
};

TEST(ReliabilityLateWakeup, AKeyTypedJustAfterTheWindowShrankMeetsTheNoticeWhenTheProgramRunsLate) {
    const int cpus = static_cast<int>(std::thread::hardware_concurrency());
    if (cpus < 2) GTEST_SKIP() << "one CPU to hold and another for the test are needed";
    const int held_cpu = cpus - 1;
    affinity_guard away(held_cpu);

    binary_run run(binary_of(program::kestrin), {});
    pty_session& p = run.session;
    const vterm_screen& s = run.screen();
    ASSERT_TRUE(reach_kestrin_item_1(p)) << s.dump();
    ASSERT_TRUE(p.wait_quiet());
    const screen_image item_1 = s.image();
    const cpu_set_t program_cpu = only(held_cpu);
    ASSERT_EQ(sched_setaffinity(p.pid(), sizeof program_cpu, &program_cpu), 0);

    {
        cpu_hold hold(held_cpu);
        if (!hold.held()) GTEST_SKIP() << "real-time scheduling is not allowed here";
        p.resize(20, 70);
        p.send("1"); // would answer item 1
        for (int tries = 0; tries < 1000 && p.unread_input() == 0; ++tries) usleep(1000);
        ASSERT_GT(p.unread_input(), 0u) << "the key never reached the terminal";
    }
    ASSERT_TRUE(p.wait_until([&] { return s.dump().find("80 x 24") != std::string::npos; })) << s.dump();
    ASSERT_TRUE(p.wait_until_input_read());

    p.resize(25, 80);
    ASSERT_TRUE(p.wait_until([&] { return s.image() == item_1; })) << first_difference(s.image(), item_1);
    p.send("1");
    EXPECT_TRUE(p.wait_until([&] { return shows_item(s, 2); })) << s.dump();
}

} // namespace
} // namespace e2e
