// kestrin's results report through a private print service: the printout byte for byte for both
// sexes and both shapes of list, and the ways printing fails, which change nothing on the screen
// and are told on standard error once the terminal is back.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <future>
#include <optional>
#include <stdexcept>
#include <sys/socket.h>
#include <sys/syscall.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include "testing/proc_figures.hpp"
#include "tests/devices/print_service.hpp"
#include "tests/devices/temp_folder.hpp"
#include "tests/e2e/binary_run.hpp"
#include "tests/e2e/kept_output.hpp"
#include "tests/e2e/kestrin_answers.hpp"
#include "tests/e2e/reliability_run.hpp"

namespace e2e {
namespace {

using namespace std::chrono_literals;
using device_test::print_service;
using kestrin::sex;

constexpr auto printout_patience = 5s;

sex other(sex s) { return s == sex::male ? sex::female : sex::male; }
const char* name_of(sex s) { return s == sex::male ? "male" : "female"; }

// Each area one point above its 75% cut-off for `s`, which puts all 14 on that sex's 75% page.
area_totals just_above_75(sex s) {
    area_totals totals{};
    for (int area = 1; area <= kestrin::area_count; ++area) {
        const kestrin::area_cutoff_row& row = kestrin::area_cutoffs[static_cast<std::size_t>(area)];
        const kestrin::cutoff& cut = s == sex::male ? row.male : row.female;
        totals[static_cast<std::size_t>(area)] = static_cast<int>(cut.cutoff_75) + 1;
    }
    return totals;
}

key_script operator+(key_script a, const key_script& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// One showing of the results: the sex and printer questions, then the two pages.
key_script results(sex s, bool print) {
    return {{9, 7, "PLEASE ENTER YOUR SEX: (M/F):", s == sex::male ? "m" : "f"},
            {2, 1, "Output results to printer? <Y/N> ", print ? "y" : "n"},
            {23, 1, "TYPE C TO CONTINUE", "c"},
            {23, 1, s == sex::male ? "TYPE C TO CONTINUE" : "  TYPE C TO CONTINUE", "c"}};
}
key_script menu_choice(const std::string& choice) { return {{23, 1, "Enter choice: ", choice + "\r"}}; }
const key_script to_the_end = menu_choice("16") + key_script{{22, 10, "<PRESS SPACE TO EXIT>", " "}};

// A print service whose default queue writes each job to a file.
struct printing_service {
    printing_service() {
        cups.add_queue(queue);
        cups.admin({"lpadmin", "-d", queue});
    }
    const std::string queue = "report";
    print_service cups;
};

void expect_clean_end(binary_run& run) {
    ASSERT_TRUE(WIFEXITED(run.session.wait_status())) << run.session.wait_status();
    EXPECT_EQ(WEXITSTATUS(run.session.wait_status()), 0);
    EXPECT_FALSE(run.screen().alternate_screen());
    ASSERT_TRUE(run.stub.modes_at_return()) << "RETURN was not started";
    EXPECT_EQ(run.stub.modes_at_return(), run.stub.modes_before());
    // The print library ignores SIGPIPE; RETURN must not inherit that.
    EXPECT_EQ(run.stub.signals_at_return(), run.stub.signals_before());
}

// A full 75% page for `first`; the same totals give the other sex shorter lists (for the female
// totals, male areas above 95% too). A third showing declines the printer.
void expect_each_showing_printed(sex first) {
    SCOPED_TRACE(name_of(first));
    const sex second = other(first);
    const ratings answers = ratings_for(just_above_75(first));
    const area_totals totals = totals_of(answers);
    const area_lists first_lists = judge_areas(first, totals), second_lists = judge_areas(second, totals);
    ASSERT_TRUE(first_lists.above_95.empty());
    ASSERT_EQ(first_lists.above_75.size(), 14u);
    ASSERT_EQ(second_lists.above_95.empty(), first == sex::male);

    printing_service service;
    print_service& cups = service.cups;
    binary_run run(KESTRIN_BINARY, cups.environment());
    dialogue d(run.session);
    ASSERT_TRUE(d.follow(questionnaire_script(answers) + results(first, true) + menu_choice("15")));
    std::vector<device_test::print_job> jobs = cups.wait_for_completed(1, printout_patience);
    ASSERT_EQ(jobs.size(), 1u);
    EXPECT_EQ(jobs[0].title, "kestrin");
    EXPECT_EQ(cups.printout(service.queue), expected_printout(first, first_lists));

    ASSERT_TRUE(d.follow(results(second, true) + menu_choice("15")));
    const std::size_t printed_showing = d.screens().size();
    ASSERT_TRUE(d.follow(results(second, false) + to_the_end));
    ASSERT_TRUE(run.session.wait_for_exit());
    expect_clean_end(run);
    jobs = cups.wait_for_completed(2, printout_patience);
    EXPECT_EQ(jobs.size(), 2u);
    EXPECT_EQ(cups.printout(service.queue), expected_printout(second, second_lists));
    EXPECT_EQ(cups.jobs(false).size(), 2u) << "the declined showing made a job";

    // The declined showing's four screens are those of the printed one.
    const std::vector<screen_image>& s = d.screens();
    for (std::size_t i = 0; i < 4; ++i)
        EXPECT_EQ(first_difference(s[printed_showing - 5 + i], s[printed_showing + i]), "") << "screen " << i;
}

TEST(KestrinPrinting, EachShowingsReportLandsByteForByte) {
    // At once: the runs spend most of their time waiting on the program.
    std::future<void> male = std::async(std::launch::async, expect_each_showing_printed, sex::male);
    expect_each_showing_printed(sex::female);
    male.get();
}

// A socket that takes connections and never answers them.
class silent_service {
public:
    silent_service() : socket_(folder_.path() / "silent.sock") {
        listener_ = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        socket_.string().copy(address.sun_path, sizeof address.sun_path - 1);
        if (bind(listener_, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0 ||
            listen(listener_, 8) != 0)
            throw std::runtime_error("cannot listen on " + socket_.string());
    }
    ~silent_service() { ::close(listener_); }
    silent_service(const silent_service&) = delete;
    silent_service& operator=(const silent_service&) = delete;

    std::vector<std::string> environment() const {
        return {"CUPS_SERVER=" + socket_.string(), "HOME=" + folder_.path().string()};
    }

private:
    device_test::temp_folder folder_;
    std::filesystem::path socket_;
    int listener_ = -1;
};

enum class failure { no_service, no_default_destination, never_answers };

// A print service that fails in one way, for as long as a run lasts.
struct failing_service {
    explicit failing_service(failure f) {
        switch (f) {
        case failure::no_service:
            environment = {"CUPS_SERVER=" + (folder.path() / "nothing.sock").string(),
                           "HOME=" + folder.path().string()};
            break;
        case failure::no_default_destination:
            cups.emplace();
            cups->add_queue("report");
            environment = cups->environment();
            break;
        case failure::never_answers:
            silent.emplace();
            environment = silent->environment();
            break;
        }
    }
    device_test::temp_folder folder;
    std::optional<print_service> cups;
    std::optional<silent_service> silent;
    std::vector<std::string> environment;
};

// What one run of a script showed, to its end.
struct script_run {
    std::vector<screen_image> screens;
    std::vector<std::string> end_lines; // the main screen once the program has gone
    std::string kept;                   // what the program wrote there, before RETURN's line
    std::string error_output;
    std::chrono::duration<double> last_key_to_end{};
};

script_run run_script(const std::vector<std::string>& environment, const key_script& script) {
    binary_run run(KESTRIN_BINARY, environment, {.stderr_to_pipe = true});
    dialogue d(run.session);
    script_run result;
    if (!d.follow(script)) return result;
    const auto last_key = std::chrono::steady_clock::now();
    if (!run.session.wait_for_exit()) {
        ADD_FAILURE() << "still running after the last key";
        return result;
    }
    result.last_key_to_end = std::chrono::steady_clock::now() - last_key;
    expect_clean_end(run);
    result.screens = d.screens();
    result.end_lines = visible_lines(run.screen());
    result.kept = text_after_restore(run.session.output());
    result.error_output = run.session.error_output();
    return result;
}

TEST(KestrinPrinting, WhenNothingCanBePrintedTheScreensStayTheSameAndStandardErrorSaysWhy) {
    const key_script script = questionnaire_script(ratings_for(just_above_75(sex::male))) + results(sex::male, true) +
                              to_the_end;
    struct failure_case {
        const char* name;
        failure kind;
        std::string reason; // a part of what standard error says
    };
    const failure_case failures[] = {
        {"no print service", failure::no_service, "could not be reached"},
        {"no default destination", failure::no_default_destination,
         "no default printer: choose one with `lpoptions -d NAME`"},
        {"a service that never answers", failure::never_answers, "did not answer"},
    };
    // All runs at once: they spend most of their time waiting on the program.
    std::vector<std::future<script_run>> failing;
    for (const failure_case& f : failures)
        failing.push_back(std::async(std::launch::async, [&script, &f] {
            SCOPED_TRACE(f.name);
            failing_service service(f.kind);
            script_run run = run_script(service.environment, script);
            if (service.cups) {
                EXPECT_TRUE(service.cups->jobs(false).empty());
            }
            return run;
        }));

    script_run working;
    {
        printing_service service;
        working = run_script(service.cups.environment(), script);
        ASSERT_EQ(service.cups.wait_for_completed(1, printout_patience).size(), 1u);
    }
    // The main screen keeps the report as printed, then shows RETURN's line.
    const area_totals totals = totals_of(ratings_for(just_above_75(sex::male)));
    EXPECT_EQ(working.kept, kept_report(sex::male, judge_areas(sex::male, totals)));
    EXPECT_EQ(working.error_output, "");
    ASSERT_FALSE(working.end_lines.empty());
    EXPECT_EQ(working.end_lines.back(), return_stub::banner().substr(80));

    for (std::size_t k = 0; k < failing.size(); ++k) {
        SCOPED_TRACE(failures[k].name);
        const script_run run = failing[k].get();
        EXPECT_LT(run.last_key_to_end, 2s) << "the end waited on the print service";
        ASSERT_EQ(run.screens.size(), working.screens.size());
        for (std::size_t i = 0; i < working.screens.size(); ++i)
            EXPECT_EQ(first_difference(run.screens[i], working.screens[i]), "") << "screen " << i;

        // The same report kept on the main screen; one line on standard error, with the reason.
        EXPECT_EQ(run.end_lines, working.end_lines);
        EXPECT_EQ(run.kept, working.kept);
        EXPECT_TRUE(run.error_output.starts_with("kestrin: 1 report was not printed: ")) << run.error_output;
        EXPECT_NE(run.error_output.find(failures[k].reason), std::string::npos) << run.error_output;
        EXPECT_EQ(run.error_output.find('\n'), run.error_output.size() - 1) << run.error_output;
    }
}

TEST(KestrinPrinting, ReportsNotPrintedAreCountedAndADeclinedOneIsKeptAllTheSame) {
    // Printed twice, then shown once more without the printer, for the other sex: the last
    // showing is what is kept.
    const ratings answers = ratings_for(just_above_75(sex::male));
    const key_script script = questionnaire_script(answers) + results(sex::male, true) + menu_choice("15") +
                              results(sex::female, true) + menu_choice("15") + results(sex::male, false) + to_the_end;
    failing_service service(failure::no_default_destination);
    const script_run run = run_script(service.environment, script);
    EXPECT_EQ(run.error_output,
              "kestrin: 2 reports were not printed: no default printer: choose one with `lpoptions -d NAME`\n");
    EXPECT_EQ(run.kept, kept_report(sex::male, judge_areas(sex::male, totals_of(answers))));
}

} // namespace
} // namespace e2e

namespace e2e {
namespace {

TEST(KestrinPrinting, EndedByASignalAfterAReportWasDueItStillSaysItWasNotPrinted) {
    const key_script to_the_menu = questionnaire_script(ratings_for(just_above_75(sex::male))) +
                                   results(sex::male, true);
    struct way_out {
        const char* name;
        int sig;
        std::string key; // typed, else the signal is sent
    };
    for (const way_out& way : {way_out{"Ctrl-C", SIGINT, "\x03"}, way_out{"SIGTERM", SIGTERM, ""}}) {
        SCOPED_TRACE(way.name);
        failing_service service(failure::no_default_destination);
        binary_run run(KESTRIN_BINARY, service.environment, {.stderr_to_pipe = true});
        dialogue d(run.session);
        ASSERT_TRUE(d.follow(to_the_menu + key_script{{23, 1, "Enter choice: ", way.key}}));
        if (way.key.empty()) run.session.signal(way.sig);
        ASSERT_TRUE(run.session.wait_for_exit());
        ASSERT_TRUE(WIFSIGNALED(run.session.wait_status())) << run.session.wait_status();
        EXPECT_EQ(WTERMSIG(run.session.wait_status()), way.sig);
        // The print service has had the report and refused it, or, on a busy machine, has not
        // had it yet.
        const std::string prefix = "kestrin: 1 report was not printed: ";
        const std::string& message = run.session.error_output();
        EXPECT_TRUE(message == prefix + "no default printer: choose one with `lpoptions -d NAME`\n" ||
                    message == prefix + "the program was ended before the print service had it\n")
            << message;
        EXPECT_FALSE(run.stub.modes_at_return());
    }
}

} // namespace
} // namespace e2e

namespace e2e {
namespace {

struct ending {
    const char* name;
    std::string key; // typed; else `sig` is sent, or, with neither, the line drops
    int sig = 0;
};
const ending endings[] = {
    {"Ctrl-C", "\x03"}, {"Ctrl-\\", "\x1c"}, {"SIGTERM", "", SIGTERM}, {"SIGHUP", "", SIGHUP}, {"hang-up", ""},
};

void end_with(pty_session& p, const ending& e) {
    if (!e.key.empty())
        p.send(e.key);
    else if (e.sig)
        p.signal(e.sig);
    else
        p.hang_up();
}

// Every ending on the first results page after "Y": the report has begun and cannot reach the
// print service any more, and standard error says so.
TEST(KestrinPrinting, EveryEndingBeforeTheServiceHasTheReportSaysItWasNotPrinted) {
    forbid_core_files();
    const key_script to_page_1 = questionnaire_script(ratings_for(just_above_75(sex::male))) +
                                 key_script{{9, 7, "PLEASE ENTER YOUR SEX: (M/F):", "m"},
                                            {2, 1, "Output results to printer? <Y/N> ", "y"},
                                            {23, 1, "TYPE C TO CONTINUE", ""}};
    printing_service service;
    std::vector<std::future<std::string>> runs;
    for (const ending& e : endings)
        runs.push_back(std::async(std::launch::async, [&] {
            SCOPED_TRACE(e.name);
            const bool line_drops = e.key.empty() && !e.sig;
            binary_run run(KESTRIN_BINARY, service.cups.environment(),
                           {.stderr_to_pipe = true, .leads_session = line_drops});
            dialogue d(run.session);
            if (!d.follow(to_page_1)) return std::string("page 1 never came");
            end_with(run.session, e);
            EXPECT_TRUE(run.session.wait_until([&] { return run.session.exited(); }));
            EXPECT_FALSE(run.stub.modes_at_return());
            return run.session.error_output();
        }));
    for (std::size_t i = 0; i < runs.size(); ++i)
        EXPECT_EQ(runs[i].get(),
                  "kestrin: 1 report was not printed: the program was ended before the print service had it\n")
            << endings[i].name;
    EXPECT_TRUE(service.cups.jobs(false).empty());
}

// Whether the thread is blocked in a futex call, as a condition variable waits: by the call's
// number, which no kernel renames as it renames its own functions.
bool waits_in_futex(pid_t pid, pid_t tid) {
    const long call = proc::blocking_system_call(pid, tid);
#ifdef SYS_futex_time64
    if (call == SYS_futex_time64) return true;
#endif
    return call == SYS_futex;
}

// Printed, then ended by Ctrl-C at the menu: nothing is left to say.
TEST(KestrinPrinting, CtrlCOnceTheReportIsPrintedSaysNothing) {
    const ratings answers = ratings_for(just_above_75(sex::male));
    printing_service service;
    binary_run run(KESTRIN_BINARY, service.cups.environment(), {.stderr_to_pipe = true});
    pty_session& p = run.session;
    dialogue d(p);
    ASSERT_TRUE(d.follow(questionnaire_script(answers) + key_script{{9, 7, "PLEASE ENTER YOUR SEX: (M/F):", ""}}));
    const std::vector<pid_t> before = proc::threads(p.pid());
    key_script rest = results(sex::male, true);
    p.send(rest.front().keys);
    rest.erase(rest.begin());
    ASSERT_TRUE(d.follow(rest + key_script{{23, 1, "Enter choice: ", ""}}));
    ASSERT_EQ(service.cups.wait_for_completed(1, printout_patience).size(), 1u);
    // The printer's thread, the one begun since the sex question, has handed the report over and
    // waits for the next one.
    std::vector<pid_t> printer;
    for (pid_t tid : proc::threads(p.pid()))
        if (std::find(before.begin(), before.end(), tid) == before.end()) printer.push_back(tid);
    ASSERT_EQ(printer.size(), 1u);
    ASSERT_TRUE(p.wait_until([&] { return waits_in_futex(p.pid(), printer[0]); }));
    p.send("\x03");
    ASSERT_TRUE(p.wait_for_exit());
    ASSERT_TRUE(WIFSIGNALED(p.wait_status())) << p.wait_status();
    EXPECT_EQ(p.error_output(), "");
}

} // namespace
} // namespace e2e
