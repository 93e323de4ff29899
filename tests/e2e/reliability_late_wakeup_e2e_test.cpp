// A program that runs late, as on a loaded machine: the window shrinks and a key is typed while
// the program, woken by both, has not yet run. When it runs, its wait reports the key and not the
// resize; the key must still meet the size notice, not the page that no longer fits.

#include <gtest/gtest.h>
#include <sched.h>
#include <thread>

#include "testing/cpu_hold.hpp"
#include "tests/e2e/reliability_prompts.hpp"

namespace e2e {
namespace {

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
    const cpu_set_t program_cpu = only_cpu(held_cpu);
    ASSERT_EQ(sched_setaffinity(p.pid(), sizeof program_cpu, &program_cpu), 0);

    {
        cpu_hold hold(held_cpu, std::chrono::seconds{5});
        if (!hold.held()) GTEST_SKIP() << "real-time scheduling is not allowed here";
        p.resize(20, 70);
        p.send("1"); // would answer item 1
        // The kernel's worker that moves the key into the terminal may itself sit on the held CPU;
        // then the key arrives only as the program runs, and the page must come out the same.
        for (int tries = 0; tries < 1000 && p.unread_input() == 0; ++tries) usleep(1000);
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
