// Every way out of either program gives the terminal back as it was found, ends with the status
// or signal expected, and leaves no process behind. kestrin's SIGTERM, Ctrl-C and SIGHUP are in
// kestrin_terminal_e2e_test.cpp.

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <optional>
#include <string>

#include "tests/e2e/reliability_prompts.hpp"

namespace e2e {
namespace {

struct normal_end {
    program which;
    bool (*reach)(pty_session&); // the last prompt
    std::string key;             // its answer that ends the program
};
const normal_end normal_ends[] = {
    {program::kestrin, reach_kestrin_exit_prompt, " "},
    {program::brelmont, reach_brelmont_replay_offer, "n"},
};

// Through RETURN, or with no RETURN to start, where the program simply ends: status 0 either way.
TEST(ReliabilityRestore, NormalEndsGiveTheTerminalBackWithStatusZeroAndLeaveNothingRunning) {
    for (const normal_end& end : normal_ends)
        for (bool with_return : {true, false}) {
            SCOPED_TRACE(std::string(name_of(end.which)) + (with_return ? ", to RETURN" : ", no RETURN"));
            descendant_watch watch;
            {
                binary_run run(binary_of(end.which), {});
                pty_session& p = run.session;
                if (!with_return) std::filesystem::remove(run.stub.directory() + "/RETURN");
                ASSERT_TRUE(end.reach(p)) << run.screen().dump();
                p.send(end.key);
                ASSERT_TRUE(p.wait_for_exit()) << run.screen().dump();
                ASSERT_TRUE(WIFEXITED(p.wait_status())) << p.wait_status();
                EXPECT_EQ(WEXITSTATUS(p.wait_status()), 0);
                ASSERT_EQ(run.stub.modes_at_return().has_value(), with_return);
                if (with_return) {
                    EXPECT_EQ(run.stub.modes_at_return(), run.stub.modes_before());
                    EXPECT_EQ(run.stub.signals_at_return(), run.stub.signals_before());
                }
                expect_terminal_given_back(p);
            }
            EXPECT_EQ(watch.left_running(), std::vector<pid_t>{});
        }
}

struct way_out {
    const char* name;
    int sig;
    std::string key; // typed, else the signal is sent with kill
};

// For both programs: the quit key, crash signals and signals nobody catches by default.
const way_out common_ways[] = {
    {"Ctrl-\\", SIGQUIT, "\x1c"}, {"SIGSEGV", SIGSEGV, ""}, {"SIGABRT", SIGABRT, ""}, {"SIGBUS", SIGBUS, ""},
    {"SIGUSR1", SIGUSR1, ""},     {"SIGUSR2", SIGUSR2, ""}, {"SIGALRM", SIGALRM, ""}, {"SIGXCPU", SIGXCPU, ""},
    {"SIGTRAP", SIGTRAP, ""},     {"SIGXFSZ", SIGXFSZ, ""}, {"SIGPIPE", SIGPIPE, ""},
};
const way_out brelmont_ways[] = {{"Ctrl-C", SIGINT, "\x03"}, {"SIGTERM", SIGTERM, ""}, {"SIGHUP", SIGHUP, ""}};

void expect_way_out_restores(program which, const way_out& way, bool in_pause) {
    SCOPED_TRACE(std::string(name_of(which)) + ", " + way.name + (in_pause ? ", during the pause" : ""));
    descendant_watch watch;
    {
        binary_run run(binary_of(which), {});
        pty_session& p = run.session;
        if (in_pause)
            ASSERT_TRUE(reach_brelmont_good_luck(p)) << run.screen().dump();
        else
            ASSERT_TRUE(wait_for_first_prompt(which, p)) << run.screen().dump();
        if (way.key.empty())
            p.signal(way.sig);
        else
            p.send(way.key);
        ASSERT_TRUE(p.wait_for_exit()) << run.screen().dump();
        ASSERT_TRUE(WIFSIGNALED(p.wait_status())) << p.wait_status();
        EXPECT_EQ(WTERMSIG(p.wait_status()), way.sig);
        if (in_pause) {
            EXPECT_EQ(p.output().find("Press a key"), std::string::npos) << "ended only after the pause";
        }
        EXPECT_FALSE(run.stub.modes_at_return());
        expect_terminal_given_back(p);
    }
    EXPECT_EQ(watch.left_running(), std::vector<pid_t>{});
}

TEST(ReliabilityRestore, SignalsThatEndTheProgramGiveTheTerminalBackAndKillItWithTheSameSignal) {
    forbid_core_files();
    for (program which : {program::kestrin, program::brelmont})
        for (const way_out& way : common_ways) expect_way_out_restores(which, way, false);
    for (const way_out& way : brelmont_ways) expect_way_out_restores(program::brelmont, way, false);
}

TEST(ReliabilityRestore, SignalsDuringBrelmontsPauseEndItAtOnce) {
    forbid_core_files();
    // Ctrl-C, SIGTERM and a crash.
    for (const way_out& way : {brelmont_ways[0], brelmont_ways[1], common_ways[1]})
        expect_way_out_restores(program::brelmont, way, true);
}

// kestrin started by a shell script that ignores `signals` ("USR1 HUP") first; removed with it.
struct ignoring_wrapper {
    explicit ignoring_wrapper(const std::string& signals) {
        std::ofstream(path) << "#!/bin/sh\ntrap '' " << signals << "\nexec " << KESTRIN_BINARY << "\n";
        std::filesystem::permissions(path, std::filesystem::perms::owner_all);
    }
    ~ignoring_wrapper() { std::filesystem::remove(path); }
    const std::filesystem::path path = std::filesystem::temp_directory_path() /
                                       ("ignoring-" + std::to_string(getpid()) + ".sh");
};

// A signal ignored by whoever started the program (nohup, say) stays ignored.
TEST(ReliabilityRestore, SignalsIgnoredAtStartStayIgnored) {
    const ignoring_wrapper wrapper("USR1 HUP");
    {
        binary_run run(wrapper.path.string(), {});
        pty_session& p = run.session;
        ASSERT_TRUE(wait_for_first_prompt(program::kestrin, p)) << run.screen().dump();
        p.signal(SIGUSR1);
        p.signal(SIGHUP);
        p.send("x");
        ASSERT_TRUE(p.wait_for_bells(1)) << "the program no longer answers";
        EXPECT_FALSE(p.wait_for_exit(std::chrono::milliseconds(200)));
        p.signal(SIGTERM);
        ASSERT_TRUE(p.wait_for_exit());
        ASSERT_TRUE(WIFSIGNALED(p.wait_status()));
        EXPECT_EQ(WTERMSIG(p.wait_status()), SIGTERM);
        expect_terminal_given_back(p);
    }
}

// The signals /proc's "SigIgn:" line of `status` shows ignored: bit n-1 for signal n.
std::uint64_t ignored_in(const std::optional<std::string>& status) {
    const std::size_t at = status ? status->find("SigIgn:") : std::string::npos;
    return at == std::string::npos ? 0 : std::stoull(status->substr(at + 7), nullptr, 16);
}

// Started with SIGPIPE and SIGUSR1 ignored, kestrin starts RETURN with them ignored, and with
// nothing else ignored or blocked than it was started with.
TEST(ReliabilityRestore, ReturnInheritsTheSignalsTheProgramWasStartedWith) {
    const ignoring_wrapper wrapper("PIPE USR1");
    binary_run run(wrapper.path.string(), {});
    pty_session& p = run.session;
    ASSERT_TRUE(reach_kestrin_exit_prompt(p)) << run.screen().dump();
    p.send(" ");
    ASSERT_TRUE(p.wait_for_exit()) << run.screen().dump();
    const std::optional<std::string> before = run.stub.signals_before(), at_return = run.stub.signals_at_return();
    ASSERT_TRUE(before && at_return) << "RETURN was not started";
    const std::uint64_t by_wrapper = (1u << (SIGPIPE - 1)) | (1u << (SIGUSR1 - 1));
    EXPECT_EQ(ignored_in(at_return), ignored_in(before) | by_wrapper) << *at_return;
    EXPECT_EQ(at_return->substr(0, at_return->find('\n')), before->substr(0, before->find('\n')))
        << "the blocked signals";
}

} // namespace
} // namespace e2e
