// The printer on CUPS, against a private scheduler and against print services that fail.

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <memory>
#include <optional>
#include <poll.h>
#include <stdexcept>
#include <string>
#include <sys/socket.h>
#include <sys/un.h>
#include <thread>
#include <unistd.h>

#include "console/linux/exit_note.hpp"
#include "console/linux/printer.hpp"
#include "tests/devices/print_service.hpp"
#include "tests/devices/scoped_environment.hpp"
#include "tests/devices/stderr_capture.hpp"
#include "tests/devices/temp_folder.hpp"

using namespace std::chrono_literals;
using device_test::print_service;
using device_test::scoped_environment;
using device_test::stderr_capture;

namespace {

// A report as the program writes it: code page 437 text, CR LF line ends, one final form feed.
const std::string report = "  \xC9\xCD\xCD\xBB Interests\r\n"
                           "SCIENCE \xB3 caf\x82 \xE1 \xB0\xB1\xB2\r\n"
                           "\r\n"
                           "    All other areas\r\n"
                           "\f";
// The same report as it must reach the queue: each code page 437 byte above 0x7F becomes its
// Unicode character in UTF-8, so C9 turns into U+2554 and 82 into é. CR LF and the form feed stay
// as they are, which lets the tests compare printouts byte for byte.
const std::string report_utf8 = "  \u2554\u2550\u2550\u2557 Interests\r\n"
                                "SCIENCE \u2502 caf\u00e9 \u00df \u2591\u2592\u2593\r\n"
                                "\r\n"
                                "    All other areas\r\n"
                                "\f";

// The variables a printing process sees; LPDEST and PRINTER would choose a queue over the default.
struct printing_environment {
    explicit printing_environment(const std::vector<std::string>& assignments)
        : env(assignments, {"LPDEST", "PRINTER"}) {}
    // Holds the variables for as long as this object lives; its destructor puts the old values
    // back.
    scoped_environment env;
};

// The private scheduler with one pass-through queue, the default.
struct PrinterOnCups : ::testing::Test {
    // Both members are built before this body runs, so the scheduler is already up. The queue has
    // to exist before lpadmin can make it the default.
    PrinterOnCups() {
        cups.add_queue("lp1");
        cups.admin({"lpadmin", "-d", "lp1"});
    }
    print_service cups;
    // Declared after cups because its initialiser asks cups for the socket and home. Members are
    // destroyed in reverse, so the variables are restored before the scheduler stops.
    printing_environment env{cups.environment()};
};

// Prints one report; finish()'s answer, asserting it came within the hang guard and said nothing.
std::optional<std::string> print_report() {
    // Starts before the printer is opened, so a message from opening, writing, finishing or
    // destroying it is caught.
    stderr_capture errors;
    const auto start = std::chrono::steady_clock::now();
    auto printer = console::open_printer("kestrin");
    printer->write(report);
    std::optional<std::string> reason = printer->finish();
    // Destroyed here rather than at the end of the scope, so the time limit and the stderr check
    // below cover the destructor too.
    printer.reset();
    // EXPECT rather than ASSERT, since GoogleTest's fatal assertions return without a value and
    // cannot be used in a function that returns one.
    EXPECT_LT(std::chrono::steady_clock::now() - start, 3s) << "the printer hung";
    EXPECT_EQ(errors.release(), "");
    return reason;
}

// A print service on a socket of its own that answers every request with `reply` and hangs up.
class junk_service {
public:
    // The thread starts last, once the socket is bound and listening, so a client can connect as
    // soon as the constructor returns.
    explicit junk_service(std::string reply) : reply_(std::move(reply)) {
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        // copy() adds no terminator; stopping one byte short of the zeroed array leaves one in
        // place.
        path_.copy(address.sun_path, sizeof address.sun_path - 1);
        listener_ = socket(AF_UNIX, SOCK_STREAM, 0);
        if (listener_ < 0 || bind(listener_, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0 ||
            listen(listener_, 8) != 0)
            throw std::runtime_error("no socket for the junk service");
        thread_ = std::thread([this] { serve(); });
    }
    ~junk_service() {
        // Wakes the accept.
        shutdown(listener_, SHUT_RDWR);
        // The thread uses listener_ until its accept fails, so it must be finished before the
        // descriptor is closed.
        thread_.join();
        close(listener_);
    }
    junk_service(const junk_service&) = delete;
    junk_service& operator=(const junk_service&) = delete;

    std::string server() const { return "CUPS_SERVER=" + path_; }
    std::string home() const { return "HOME=" + folder_.path().string(); }

private:
    // Serves one client at a time until accept fails, which the destructor's shutdown brings
    // about.
    void serve() const {
        for (;;) {
            const int client = accept(listener_, nullptr, nullptr);
            if (client < 0) return;
            // The request's first bytes (what came within a moment), then the reply; a client gone
            // meanwhile makes no difference.
            pollfd ready{client, POLLIN, 0};
            char request[4096];
            // Waits at most 200 ms, so a client that connects and sends nothing still gets its
            // reply. One recv is enough, as the request's content is never looked at.
            if (poll(&ready, 1, 200) > 0) recv(client, request, sizeof request, 0);
            // MSG_NOSIGNAL turns a write to a closed connection into an error; without it SIGPIPE
            // would end the whole test process.
            send(client, reply_.data(), reply_.size(), MSG_NOSIGNAL);
            close(client);
        }
    }

    // Must stay ahead of path_, whose initialiser reads the folder's path.
    device_test::temp_folder folder_;
    std::string path_ = (folder_.path() / "junk.sock").string();
    std::string reply_;
    int listener_ = -1;
    std::thread thread_;
};

} // namespace

TEST_F(PrinterOnCups, ReportLandsAsOneUtf8TextJob) {
    // The 64 bytes go out in pieces of 7 that ignore line boundaries: nine full pieces, then the
    // form feed alone as the tenth.
    auto printer = console::open_printer("kestrin");
    // Written in pieces, as printer_write sends text and line ends separately.
    for (std::size_t at = 0; at < report.size(); at += 7) printer->write(report.substr(at, 7));
    EXPECT_EQ(printer->finish(), std::nullopt);
    // finish() reports only that nothing went wrong in handing the job over; the printout is read
    // after the scheduler has completed it.
    const auto jobs = cups.wait_for_completed(1, 5s);
    // Fatal, because the lines below index jobs[0].
    ASSERT_EQ(jobs.size(), 1u);
    EXPECT_EQ(jobs[0].queue, "lp1");
    EXPECT_EQ(jobs[0].title, "kestrin");
    EXPECT_EQ(cups.printout("lp1"), report_utf8);
}

namespace {

// The line an ending by a signal would write, as it stands now.
std::string exit_note_now() {
    // Captures only for this one call, so the note can be sampled several times while a report is
    // under way.
    stderr_capture errors;
    console::write_exit_note();
    return errors.release();
}

} // namespace

TEST_F(PrinterOnCups, AnEndingSaysSoFromTheReportsFirstByteUntilTheServiceHasIt) {
    // The note is set through a free function, not through a printer, so it is emptied first to
    // give the test a known start.
    console::set_exit_note({});
    auto printer = console::open_printer("kestrin");
    EXPECT_EQ(exit_note_now(), "") << "no report begun";
    // No form feed yet, so the report is begun but not complete, and the note must already count
    // it.
    printer->write("  Your interests\r\n");
    EXPECT_EQ(exit_note_now(),
              "kestrin: 1 report was not printed: the program was ended before the print service had it\n");
    // The form feed ends the report, so finish() has a whole one to hand over.
    printer->write("\f");
    EXPECT_EQ(printer->finish(), std::nullopt);
    ASSERT_EQ(cups.wait_for_completed(1, 5s).size(), 1u);
    EXPECT_EQ(exit_note_now(), "") << "printed: nothing left to say";
}

// Form feeds, not calls to finish(), divide the output into jobs: two of them here, one finish(),
// two jobs.
TEST_F(PrinterOnCups, EachReportIsAJobOfItsOwn) {
    auto printer = console::open_printer("kestrin");
    printer->write("FIRST\r\n\f");
    // Byte FE is the black square of code page 437, U+25A0 in the printout.
    printer->write("SECOND \xFE\r\n\f");
    EXPECT_EQ(printer->finish(), std::nullopt);
    const auto jobs = cups.wait_for_completed(2, 5s);
    ASSERT_EQ(jobs.size(), 2u);
    EXPECT_EQ(jobs[1].title, "kestrin");
    // The file holds the last job alone.
    EXPECT_EQ(cups.printout("lp1"), "SECOND \u25a0\r\n\f");
}

TEST_F(PrinterOnCups, TheUsersOwnDefaultPrinterWins) {
    // lp1 remains the scheduler's default, so a job on lp2 can only come from the user's
    // lpoptions.
    cups.add_queue("lp2");
    std::filesystem::create_directory(cups.home() / ".cups");
    // The temporary stream closes at the end of the statement, so the file is complete before
    // anything is printed.
    std::ofstream(cups.home() / ".cups" / "lpoptions") << "Default lp2\n";
    EXPECT_EQ(print_report(), std::nullopt);
    const auto jobs = cups.wait_for_completed(1, 5s);
    ASSERT_EQ(jobs.size(), 1u);
    EXPECT_EQ(jobs[0].queue, "lp2");
    EXPECT_EQ(cups.printout("lp2"), report_utf8);
}

TEST_F(PrinterOnCups, ReportCutOffBeforeItsFormFeedIsNotPrinted) {
    EXPECT_EQ(console::open_printer("kestrin")->finish(), std::nullopt) << "nothing was written";
    auto printer = console::open_printer("kestrin");
    // One write holds a whole report and the start of another. The first is printed; the second,
    // lacking its form feed, is given up by finish() with a reason.
    printer->write("DONE\r\n\fHALF A REP");
    const std::optional<std::string> reason = printer->finish();
    ASSERT_TRUE(reason);
    EXPECT_NE(reason->find("cut off"), std::string::npos) << *reason;
    const auto jobs = cups.wait_for_completed(1, 5s);
    ASSERT_EQ(jobs.size(), 1u);
    EXPECT_EQ(cups.printout("lp1"), "DONE\r\n\f");
    // Counts unfinished jobs as well, so a half report left waiting in the queue would show.
    EXPECT_EQ(cups.jobs(false).size(), 1u);
}

TEST_F(PrinterOnCups, QueueRefusingJobsIsTheReason) {
    // The queue still exists and is still the default, but turns new jobs away, so no job is
    // created.
    cups.admin({"cupsreject", "lp1"});
    const std::optional<std::string> reason = print_report();
    ASSERT_TRUE(reason);
    EXPECT_NE(reason->find("not accepting jobs"), std::string::npos) << *reason;
    EXPECT_TRUE(cups.jobs(false).empty());
}

TEST_F(PrinterOnCups, StoppedQueueHoldsTheReportAndSaysSo) {
    // A disabled queue still accepts jobs without printing them: the report stays as one job that
    // is not completed, and finish() must still give a reason.
    cups.admin({"cupsdisable", "lp1"});
    const std::optional<std::string> reason = print_report();
    ASSERT_TRUE(reason);
    EXPECT_NE(reason->find("stopped"), std::string::npos) << *reason;
    EXPECT_EQ(cups.jobs(false).size(), 1u);
    EXPECT_TRUE(cups.jobs(true).empty());
}

TEST_F(PrinterOnCups, NoDefaultPrinterIsTheReason) {
    // With lp2 present, removing lp1 leaves a scheduler that has a queue but no default.
    cups.add_queue("lp2");
    cups.admin({"lpadmin", "-x", "lp1"});
    const std::optional<std::string> reason = print_report();
    ASSERT_TRUE(reason);
    EXPECT_EQ(*reason, "kestrin: 1 report was not printed: no default printer: choose one with `lpoptions -d NAME`");
    EXPECT_TRUE(cups.jobs(false).empty());
}

TEST(PrinterWithoutCups, NoPrintServiceIsTheReason) {
    // Nothing creates nothing.sock in this folder, so connecting to it fails.
    device_test::temp_folder folder;
    printing_environment env(
        {"CUPS_SERVER=" + (folder.path() / "nothing.sock").string(), "HOME=" + folder.path().string()});
    const std::optional<std::string> reason = print_report();
    ASSERT_TRUE(reason);
    EXPECT_NE(reason->find("could not be reached"), std::string::npos) << *reason;
}

TEST(PrinterWithoutCups, ServiceThatNeverAnswersIsGivenUp) {
    device_test::temp_folder folder;
    const std::string path = (folder.path() / "silent.sock").string();
    // Listening, so connections are made, but never read from or answered.
    const int listener = socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    path.copy(address.sun_path, sizeof address.sun_path - 1);
    ASSERT_EQ(bind(listener, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
    // The kernel completes connections up to the backlog without an accept, so the client connects
    // and then waits for an answer.
    ASSERT_EQ(listen(listener, 8), 0);
    printing_environment env({"CUPS_SERVER=" + path, "HOME=" + folder.path().string()});
    const std::optional<std::string> reason = print_report();
    // Closed before the assertions, because a failing ASSERT returns from the test at once.
    close(listener);
    ASSERT_TRUE(reason);
    EXPECT_NE(reason->find("did not answer"), std::string::npos) << *reason;
}

TEST(PrinterWithoutCups, ServiceAnsweringJunkIsSaidToHaveFailed) {
    // libcups takes any such answer for "No default destination" (or, with LPDEST, for a queue
    // that does not exist).
    const std::string ipp_junk = "HTTP/1.1 200 OK\r\nContent-Type: application/ipp\r\nContent-Length: 10\r\n\r\n"
                                 "0123456789";
    const std::string html = "HTTP/1.1 200 OK\r\nContent-Type: text/html\r\nContent-Length: 13\r\n\r\n<html></html>";
    std::string bytes;
    // Every byte value from 0 to 255, four times over, zero bytes included.
    for (int i = 0; i < 1024; ++i) bytes += static_cast<char>(i % 256);
    for (const std::string& reply : {std::string("hello there\r\n\r\n"), html, ipp_junk, bytes, std::string()}) {
        for (const char* lpdest : {"", "lp1"}) {
            SCOPED_TRACE(testing::Message() << "LPDEST " << lpdest << ", reply " << reply.substr(0, 20));
            junk_service junk(reply);
            printing_environment env({junk.server(), junk.home()});
            // Comes after env, which unsets LPDEST; the other order would wipe out the choice. It
            // is also destroyed first, so the two undo their changes in reverse.
            const scoped_environment chosen(*lpdest ? std::vector<std::string>{std::string("LPDEST=") + lpdest}
                                                    : std::vector<std::string>{});
            const std::optional<std::string> reason = print_report();
            ASSERT_TRUE(reason);
            // The whole text is compared, so each reply, with or without LPDEST, must give this
            // same reason.
            EXPECT_EQ(*reason, "kestrin: 1 report was not printed: the print service failed: its answers could not be "
                               "read");
        }
    }
}
