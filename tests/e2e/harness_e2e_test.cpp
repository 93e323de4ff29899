// The harness itself, on shell commands whose output is known, so that a failing program
// test points at the program and not at the harness.

#include <csignal>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

#include "testing/cpu_hold.hpp"
#include "testing/pty_session.hpp"
#include "testing/tones.hpp"
#include "tests/e2e/pipe_run.hpp"
#include "tests/e2e/sgr_scan.hpp"

namespace e2e {
namespace {

// The whole command is one argument after -c, so its semicolons, redirections and variables are
// left to the shell.
session_options shell(const std::string& command) {
    return {{"/bin/sh", "-c", command}, {"PATH=/usr/bin:/bin", "TERM=xterm-256color"}};
}

// The doubled backslashes leave the escapes to the shell's printf, where \342\225\224 are the
// UTF-8 bytes of the box corner. The `read x` holds the program on the alternate screen until
// Return is sent, so the first group of checks sees a screen that no longer changes.
TEST(Harness, ReadsGlyphsColoursAttributesBellsAndModes) {
    pty_session s(shell("printf '\\033[?1049h\\033[?25l\\033[38;2;255;255;85;48;5;19m\\342\\225\\224\\033[0;1;7;33mB"
                        "\\033[0m\\007\\033[3;5HC'; read x; printf '\\033[?25h\\033[?1049l'; exit 3"));
    ASSERT_TRUE(s.wait_for_text(3, 5, "C")) << s.screen().dump();
    EXPECT_TRUE(s.screen().alternate_screen());
    EXPECT_FALSE(s.screen().cursor_visible());
    EXPECT_EQ(s.screen().bells(), 1);
    EXPECT_EQ(s.screen().cursor_row(), 3);
    // The C was written at column 5 and moved the cursor one further.
    EXPECT_EQ(s.screen().cursor_column(), 6);

    cell box = s.screen().at(1, 1);
    EXPECT_EQ(box.glyph, "╔");
    EXPECT_TRUE(box.fg.is_rgb(0xFFFF55)) << box;
    EXPECT_TRUE(box.bg.is_index(19)) << box;
    cell b = s.screen().at(1, 2);
    // The colours are expected as they were set, 33 as foreground index 3 on the default
    // background: reverse is reported as an attribute of its own and does not swap them.
    EXPECT_TRUE(b.bold && b.reverse && b.fg.is_index(3) && b.bg.is_default) << b;
    cell plain = s.screen().at(3, 5);
    EXPECT_TRUE(!plain.bold && plain.fg.is_default && plain.bg.is_default) << plain;

    s.send("\r");
    ASSERT_TRUE(s.wait_for_exit());
    EXPECT_FALSE(s.screen().alternate_screen());
    EXPECT_TRUE(s.screen().cursor_visible());
    // The exit code has a meaning only after a normal exit, so this is asserted first.
    ASSERT_TRUE(WIFEXITED(s.wait_status()));
    EXPECT_EQ(WEXITSTATUS(s.wait_status()), 3);
}

TEST(Harness, ResizeReachesTheProgramsTerminal) {
    pty_session s(shell("echo ready; read x; stty size; read x"));
    ASSERT_TRUE(s.wait_for_text(1, 1, "ready"));
    s.resize(30, 100);
    s.send("\r");
    // "ready" is on row 1 and the echoed Return moves on from row 2, which puts the answer on row
    // 3. stty prints rows before columns, and the last `read x` keeps the shell alive meanwhile.
    EXPECT_TRUE(s.wait_for_text(3, 1, "30 100")) << s.screen().dump();
}

TEST(Harness, StopsAndContinuesAJobAndReportsItsSignal) {
    pty_session s(shell("echo ready; read x; echo again; read x"));
    ASSERT_TRUE(s.wait_for_text(1, 1, "ready"));
    s.send("\x1a"); // the terminal's suspend key
    // The stop must be seen before SIGCONT goes out; a SIGCONT that came first would have nothing
    // to resume, and the job would stay stopped afterwards.
    ASSERT_TRUE(s.wait_for_stop());
    s.signal(SIGCONT);
    s.send("\r");
    ASSERT_TRUE(s.wait_for_text(3, 1, "again")) << s.screen().dump();
    s.send("\x03");
    ASSERT_TRUE(s.wait_for_exit());
    ASSERT_TRUE(WIFSIGNALED(s.wait_status()));
    // The shell has to die of the signal itself; an exit code that merely stands for an interrupt
    // would fail the WIFSIGNALED check.
    EXPECT_EQ(WTERMSIG(s.wait_status()), SIGINT);
}

TEST(Harness, KnowsWhenTypedInputHasBeenRead) {
    pty_session s(shell("echo ready; read x; echo got $x; sleep 30"));
    ASSERT_TRUE(s.wait_for_text(1, 1, "ready"));
    s.send("abc\r");
    ASSERT_TRUE(s.wait_until_input_read());
    // Row 3, because "ready" takes row 1 and the terminal's echo of abc takes row 2.
    EXPECT_TRUE(s.wait_for_text(3, 1, "got abc"));
    s.send("more\r");
    // The sleeping shell never reads the line.
    EXPECT_FALSE(s.wait_until_input_read(milliseconds{200}));
}

// A loaded machine may keep a program off the CPU past any bound; that is no hang of the program.
TEST(Harness, TimeSpentWaitingForACpuIsNotTakenForNotReading) {
    // hardware_concurrency may return 0 when the number is unknown, and the test is then skipped
    // as well.
    const int cpus = static_cast<int>(std::thread::hardware_concurrency());
    if (cpus < 2) GTEST_SKIP() << "one CPU to hold and another for the test are needed";
    const int held_cpu = cpus - 1;
    affinity_guard away(held_cpu);
    pty_session s(shell("echo ready; read x; echo got $x; sleep 30"));
    ASSERT_TRUE(s.wait_for_text(1, 1, "ready"));
    const cpu_set_t program_cpu = only_cpu(held_cpu);
    // The program is moved to the held CPU once it has shown "ready", and before the hold begins,
    // so its start is not delayed by the hold.
    ASSERT_EQ(sched_setaffinity(s.pid(), sizeof program_cpu, &program_cpu), 0);

    cpu_hold hold(held_cpu, milliseconds{2000});
    if (!hold.held()) GTEST_SKIP() << "real-time scheduling is not allowed here";
    s.send("abc\r");
    // Long enough for a program that can run to read its line, yet well inside the hold of 2000
    // ms. If the input is gone after this pause, the hold did not work and the test proves
    // nothing.
    usleep(300000);
    if (s.unread_input() == 0) GTEST_SKIP() << "the held CPU ran the program all the same";
    // About 1700 ms of the hold remain, far more than this bound of 200 ms, so the wait succeeds
    // only if time spent waiting for a CPU is not counted against the program.
    EXPECT_TRUE(s.wait_until_input_read(milliseconds{200}));
    EXPECT_TRUE(s.wait_for_text(3, 1, "got abc"));
}

TEST(Harness, FindsColourSettingsInOutput) {
    struct probe {
        std::string bytes;
        std::size_t colour_sequences;
    };
    // Sequences are counted, not parameters: 0;33 is one. Numbers that follow 38 or 48 belong to
    // that colour, so the zeros in 48;2;0;0;170 are no resets. Attributes, cursor and mode
    // sequences, the default colours 39 and 49, and the neighbours 29 and 108 of the colour ranges
    // count for nothing.
    const probe probes[] = {
        {"\x1b[0;1;7mA\x1b[22;27m\x1b[0m\x1b[2J\x1b[10;20H\x1b[?25l", 0},
        {"\x1b[0;33mA", 1},
        {"\x1b[1;44m", 1},
        {"\x1b[38;5;19m\x1b[48;2;0;0;170m", 2},
        {"\x1b[38:2::255:0:0m", 1},
        {"\x1b[91m\x1b[107m", 2},
        {"\x1b[39;49m\x1b[108m\x1b[29m", 0},
    };
    // substr(1) drops the leading escape byte, so that the first sequence appears as text in a
    // failure message.
    for (const probe& p : probes) EXPECT_EQ(colour_sequences(p.bytes).size(), p.colour_sequences) << p.bytes.substr(1);
}

TEST(Harness, RunsWithoutATerminal) {
    // `test -t 0` fails when standard input is not a terminal, and that failure is what makes
    // "out" appear.
    pipe_result quick = run_with_pipes({"/bin/sh", "-c", "test -t 0 || echo out; echo err >&2; exit 4"}, {}, patience);
    ASSERT_TRUE(quick.wait_status);
    EXPECT_EQ(WEXITSTATUS(*quick.wait_status), 4);
    EXPECT_EQ(quick.output, "out\n");
    EXPECT_EQ(quick.error_output, "err\n");

    // The sleep outlasts the bound of 100 ms, and the empty status tells that it had not ended by
    // itself.
    pipe_result hung = run_with_pipes({"/bin/sleep", "30"}, {}, milliseconds{100});
    EXPECT_FALSE(hung.wait_status);
}

// A square wave of `frequency` for `seconds` at the end of the recording; silence for 0.
void append_tone(tones::recording& r, double frequency, double seconds) {
    const std::size_t count = static_cast<std::size_t>(seconds * r.rate);
    for (std::size_t i = 0; i < count; ++i) {
        // Counts the half periods passed so far; even ones are high. At 1000 Hz and a rate of
        // 48000, samples 0 to 23 are high and 24 to 47 low.
        const bool high = static_cast<long>(static_cast<double>(i) * 2 * frequency / r.rate) % 2 == 0;
        r.samples.push_back(frequency == 0 ? 0 : high ? 20000 : -20000);
    }
}

TEST(Harness, FindsTheTonesAndTheSilenceInARecording) {
    tones::recording r{48000, {}};
    append_tone(r, 440, 0.1);
    append_tone(r, 1000, 0.05);
    append_tone(r, 0, 0.05);
    append_tone(r, 130, 0.2);

    // The 440 Hz and 1000 Hz tones touch, so they make one stretch of 4800 + 2400 = 7200 samples.
    // The silence runs to 9600, and the last tone adds 9600 samples, up to 19200.
    const std::vector<tones::sound_stretch> sound = tones::sound_stretches(r, 0.01);
    ASSERT_EQ(sound.size(), 2u);
    EXPECT_EQ(sound[0].begin, 0u);
    EXPECT_EQ(sound[0].end, 7200u);
    EXPECT_EQ(sound[1].begin, 9600u);
    EXPECT_EQ(sound[1].end, 19200u);
    EXPECT_NEAR(tones::frequency_between(r, 0, 4800), 440, 4.4);
    EXPECT_NEAR(tones::frequency_between(r, 4800, 7200), 1000, 10);
    EXPECT_EQ(tones::frequency_between(r, 7200, 9600), 0) << "silence has no frequency";

    const std::vector<tones::tone_run> runs = tones::tone_runs(r);
    ASSERT_EQ(runs.size(), 3u);
    // Begin and end are in seconds. Unlike the stretches above, runs are split where the frequency
    // changes, and the silence from 0.15 to 0.2 has no run.
    const tones::tone_run want[] = {{0, 0.1, 440}, {0.1, 0.15, 1000}, {0.2, 0.4, 130}};
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_NEAR(runs[i].frequency, want[i].frequency, want[i].frequency / 100) << "tone " << i;
        // A run's edges are known to half a period.
        EXPECT_NEAR(runs[i].begin, want[i].begin, 0.5 / want[i].frequency) << "tone " << i;
        // The allowance follows the pitch: 0.5 ms at 1000 Hz, about 3.8 ms at 130 Hz.
        EXPECT_NEAR(runs[i].end, want[i].end, 0.5 / want[i].frequency) << "tone " << i;
    }
}

} // namespace
} // namespace e2e
