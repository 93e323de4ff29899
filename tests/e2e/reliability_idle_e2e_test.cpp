// Waiting costs nothing: a program waiting for a key is woken by nothing at all, and brelmont's
// timed pause wakes only to end. Counted by the kernel: context switches of every thread, and CPU.

#include <gtest/gtest.h>
#include <thread>

#include "tests/e2e/reliability_run.hpp"

namespace e2e {
namespace {

struct process_counts {
    long switches;
    long ticks;
};

process_counts counts_of(pid_t pid) { return {context_switches(pid), cpu_ticks(pid)}; }

// Both programs at a prompt that follows a sound, so the speaker has been used and has gone quiet.
TEST(ReliabilityIdle, WaitingForAKeyNeitherProgramWakesAtAll) {
    binary_run kestrin(binary_of(program::kestrin), {});
    binary_run brelmont(binary_of(program::brelmont), {});
    pty_session& k = kestrin.session;
    pty_session& b = brelmont.session;

    ASSERT_TRUE(wait_for_first_prompt(program::kestrin, k)) << kestrin.screen().dump();
    k.send("n1"); // item 1 answered with its click
    ASSERT_TRUE(k.wait_until([&] { return shows_item(kestrin.screen(), 2); })) << kestrin.screen().dump();
    ASSERT_TRUE(wait_for_first_prompt(program::brelmont, b)) << brelmont.screen().dump();
    b.send("n");
    ASSERT_TRUE(b.wait_until([&] { return shows_question(brelmont.screen(), 1); })) << brelmont.screen().dump();
    b.send("A"); // the melody or the wrong-answer tone
    ASSERT_TRUE(b.wait_for_text(23, 17, "Press <ESC> to quit, <Space Bar> to continue.", milliseconds{8000}))
        << brelmont.screen().dump();
    ASSERT_TRUE(k.wait_quiet(milliseconds{300}));
    ASSERT_TRUE(b.wait_quiet(milliseconds{300}));

    const process_counts k_before = counts_of(k.pid()), b_before = counts_of(b.pid());
    std::this_thread::sleep_for(std::chrono::seconds{3});
    const process_counts k_after = counts_of(k.pid()), b_after = counts_of(b.pid());

    EXPECT_LE(k_after.switches - k_before.switches, 2) << "kestrin woke while waiting";
    EXPECT_LE(b_after.switches - b_before.switches, 2) << "brelmont woke while waiting";
    EXPECT_LE(k_after.ticks - k_before.ticks, 1);
    EXPECT_LE(b_after.ticks - b_before.ticks, 1);

    // Still waiting, not stuck.
    k.send("3");
    EXPECT_TRUE(k.wait_until([&] { return shows_item(kestrin.screen(), 3); })) << kestrin.screen().dump();
    b.send(" ");
    EXPECT_TRUE(b.wait_until([&] { return shows_question(brelmont.screen(), 2); })) << brelmont.screen().dump();
}

// A key typed during the pause waits in the terminal without waking the program; it answers the
// prompt that follows the pause.
TEST(ReliabilityIdle, BrelmontsPauseWakesOnlyToEndEvenWithAKeyTyped) {
    binary_run run(binary_of(program::brelmont), {});
    pty_session& p = run.session;
    const vterm_screen& s = run.screen();
    ASSERT_TRUE(wait_for_first_prompt(program::brelmont, p)) << s.dump();
    p.send("y");
    ASSERT_TRUE(p.wait_for_text(24, 35, "GOOD LUCK")) << s.dump();
    ASSERT_TRUE(p.wait_quiet());
    const process_counts before = counts_of(p.pid());
    p.send("x");
    ASSERT_TRUE(p.wait_until([&] { return shows_question(s, 1); })) << s.dump();
    EXPECT_NE(p.output().find("Press a key when you're ready"), std::string::npos);
    ASSERT_TRUE(p.wait_quiet());
    const process_counts after = counts_of(p.pid());

    // The pause's end, two frames, the key and the wait for the next: a handful.
    EXPECT_LE(after.switches - before.switches, 10);
    EXPECT_LE(after.ticks - before.ticks, 5);
}

} // namespace
} // namespace e2e
