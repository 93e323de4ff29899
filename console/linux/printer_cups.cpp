// The printer on CUPS: each report, ended by its form feed, is one plain-text job, handed to the
// print service from a thread of its own so the dialogue never waits.

#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <cstdlib>
#include <deque>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <thread>
#include <utility>

#include "console/linux/cups_library.hpp"
#include "console/linux/exit_note.hpp"
#include "console/linux/printer.hpp"
#include "console/linux/signals.hpp"
#include "console/model/cp437.hpp"

namespace console {
namespace {

using namespace std::chrono_literals;

constexpr int connect_timeout_ms = 3000;
// A local print service answers in milliseconds; one that is silent this long is given up on.
constexpr double answer_timeout_s = 0.5;
// Longest finish() waits for a job still being handed over.
constexpr auto finish_bound = 4s;

constexpr char form_feed = '\f';

int give_up(http_t*, void*) { return 0; }

// libcups would ask for a password on the terminal; there is no one to answer it.
const char* no_password(const char*, http_t*, const char*, const char*, void*) { return nullptr; }

// Whether the print service answers a request at all in IPP. libcups takes anything else for an
// empty answer and names some other cause ("No default destination").
bool answers_in_ipp(const cups_library& cups, http_t* http) {
    ipp_t* const answer = cups.cupsDoRequest(http, cups.ippNewRequest(IPP_OP_CUPS_GET_DEFAULT), "/");
    if (!answer) return false;
    cups.ippDelete(answer);
    return true;
}

// Why the last request failed, in words that follow "... not printed: ".
failure refusal(const cups_library& cups, http_t* http) {
    if (cups.httpError(http) == ETIMEDOUT) return {"the print service did not answer"};
    // Taken before another request replaces it.
    std::string message = cups.cupsLastErrorString();
    if (!answers_in_ipp(cups, http)) return {"the print service failed: its answers could not be read"};
    if (message.ends_with('.')) message.pop_back();
    return {message};
}

// Hands one job to the default destination; fails when it was not accepted.
result<void> submit_job(const result<cups_library>& loaded, const std::string& title, const std::string& text) {
    if (!loaded) return failure{"the print library could not be loaded: " + loaded.error()};
    const cups_library& cups = *loaded;
    cups.cupsSetPasswordCB2(no_password, nullptr);
    std::unique_ptr<http_t, decltype(cups.httpClose)> http(cups.httpConnect2(cups.cupsServer(), cups.ippPort(), nullptr,
                                                                             AF_UNSPEC, cups.cupsEncryption(), 1,
                                                                             connect_timeout_ms, nullptr),
                                                           cups.httpClose);
    if (!http) return failure{"the print service could not be reached"};
    cups.httpSetTimeout(http.get(), answer_timeout_s, give_up, nullptr);

    auto free_dest = [&cups](cups_dest_t* d) { cups.cupsFreeDests(1, d); };
    std::unique_ptr<cups_dest_t, decltype(free_dest)> dest(cups.cupsGetNamedDest(http.get(), nullptr, nullptr),
                                                           free_dest);
    if (!dest) {
        failure why = refusal(cups, http.get());
        // The usual case on a fresh system: printers, but none chosen as the default.
        if (why.message.starts_with("No default destination"))
            return failure{"no default printer: choose one with `lpoptions -d NAME`"};
        return why;
    }
    std::unique_ptr<cups_dinfo_t, decltype(cups.cupsFreeDestInfo)> info(cups.cupsCopyDestInfo(http.get(), dest.get()),
                                                                        cups.cupsFreeDestInfo);
    if (!info) return refusal(cups, http.get());

    int job_id = 0;
    if (cups.cupsCreateDestJob(http.get(), dest.get(), info.get(), &job_id, title.c_str(), 0, nullptr) >
        IPP_STATUS_OK_EVENTS_COMPLETE)
        return refusal(cups, http.get());
    if (cups.cupsStartDestDocument(http.get(), dest.get(), info.get(), job_id, title.c_str(), CUPS_FORMAT_TEXT, 0,
                                   nullptr, 1) != HTTP_STATUS_CONTINUE ||
        cups.cupsWriteRequestData(http.get(), text.data(), text.size()) != HTTP_STATUS_CONTINUE) {
        cups.cupsFinishDestDocument(http.get(), dest.get(), info.get());
        return refusal(cups, http.get());
    }
    if (cups.cupsFinishDestDocument(http.get(), dest.get(), info.get()) > IPP_STATUS_OK_EVENTS_COMPLETE)
        return refusal(cups, http.get());

    // A stopped queue takes the job but prints nothing until someone starts it again.
    const char* state = cups.cupsGetOption("printer-state", dest->num_options, dest->options);
    if (state && std::atoi(state) == IPP_PSTATE_STOPPED)
        return failure{"printer \"" + std::string(dest->name) + "\" is stopped; the report waits in its queue"};
    return {};
}

// What the dialogue and the submitting thread share.
struct print_state {
    std::mutex lock;
    std::condition_variable changed;
    std::deque<std::string> jobs; // reports waiting to be handed over
    bool busy = false;            // a report is being handed over
    bool writing = false;         // a report has begun and not yet reached its form feed
    bool stop = false;
    int failed = 0;                          // reports the print service did not take
    std::optional<std::string> first_reason; // why the first of them was not
};

// The line standard error gets: "kestrin: 2 reports were not printed: why".
std::string not_printed_line(std::string_view program, int reports, std::string_view reason) {
    return std::string(program) + ": " +
           (reports == 1 ? std::string("1 report was") : std::to_string(reports) + " reports were") +
           " not printed: " + std::string(reason);
}

// What an ending now, by a signal or the terminal's loss, would leave unsaid: a report the print
// service has not taken, from its first byte on. The state is locked.
void update_exit_note(const print_state& state, std::string_view program) {
    const int pending = static_cast<int>(state.jobs.size()) + (state.busy ? 1 : 0) + (state.writing ? 1 : 0);
    if (state.failed + pending == 0) {
        set_exit_note({});
        return;
    }
    set_exit_note(not_printed_line(program, state.failed + pending,
                                   state.first_reason ? *state.first_reason
                                                      : "the program was ended before the print service had it"));
}

// Loads CUPS for the first report, then hands the reports over one at a time.
void run_submitter(const std::shared_ptr<print_state>& shared, const std::string& title,
                   const std::string& library_name) {
    print_state& state = *shared;
    const result<cups_library> cups = load_cups_library(library_name.c_str());
    std::unique_lock held(state.lock);
    while (true) {
        state.changed.wait(held, [&] { return !state.jobs.empty() || state.stop; });
        if (state.jobs.empty()) return;
        std::string text = std::move(state.jobs.front());
        state.jobs.pop_front();
        state.busy = true;
        held.unlock();
        const result<void> submitted = submit_job(cups, title, text);
        held.lock();
        state.busy = false;
        if (!submitted) {
            ++state.failed;
            if (!state.first_reason) state.first_reason = submitted.error();
        }
        update_exit_note(state, title);
        state.changed.notify_all();
    }
}

class cups_printer final : public printer_device {
public:
    cups_printer(std::string_view job_name, std::string library_name)
        : title_(job_name), library_name_(std::move(library_name)), state_(std::make_shared<print_state>()) {}
    cups_printer(const cups_printer&) = delete;
    cups_printer& operator=(const cups_printer&) = delete;

    ~cups_printer() override {
        if (!thread_.joinable()) return;
        std::unique_lock held(state_->lock);
        state_->stop = true;
        state_->changed.notify_all();
        // A thread still waiting on the print service past finish()'s bound is left to the process's end.
        if (state_->busy) {
            thread_.detach();
        } else {
            held.unlock();
            thread_.join();
        }
    }

    void write(std::string_view bytes) override {
        for (char byte : bytes) {
            if (report_.empty()) begin_report();
            append_printer_byte(report_, byte);
            if (byte == form_feed) submit();
        }
    }

    std::optional<std::string> finish() override {
        std::unique_lock held(state_->lock);
        const bool settled = state_->changed.wait_for(held, finish_bound,
                                                      [&] { return state_->jobs.empty() && !state_->busy; });
        const int pending = settled ? 0 : static_cast<int>(state_->jobs.size()) + (state_->busy ? 1 : 0);
        const int cut_off = report_.empty() ? 0 : 1;
        const int reports = state_->failed + pending + cut_off;
        if (reports == 0) return std::nullopt;
        std::string reason = state_->first_reason ? *state_->first_reason
                             : pending            ? "the print service did not answer in time"
                                                  : "it was cut off before its end";
        return not_printed_line(title_, reports, reason);
    }

private:
    // The user asked for this report: from now on an ending says so until the service has it.
    void begin_report() {
        std::lock_guard held(state_->lock);
        state_->writing = true;
        update_exit_note(*state_, title_);
    }

    // The report is whole: to the print service at once.
    void submit() {
        std::lock_guard held(state_->lock);
        state_->writing = false;
        state_->jobs.push_back(std::move(report_));
        report_.clear();
        update_exit_note(*state_, title_);
        if (!thread_.joinable() && !start_submitter()) {
            state_->jobs.clear();
            update_exit_note(*state_, title_);
            return;
        }
        state_->changed.notify_all();
    }

    // The thread that hands reports over; false, with the reason noted, when none can be made.
    // The state is locked.
    bool start_submitter() {
        // The signal handlers must run on the dialogue's thread only.
        worker_signal_mask blocked;
        try {
            thread_ = std::thread(run_submitter, state_, title_, library_name_);
            return true;
        } catch (const std::system_error& e) {
            state_->failed += static_cast<int>(state_->jobs.size());
            if (!state_->first_reason) state_->first_reason = std::string("no thread to hand it over: ") + e.what();
            return false;
        }
    }

    std::string title_;
    std::string library_name_;
    std::string report_; // the report so far, already UTF-8
    std::shared_ptr<print_state> state_;
    std::thread thread_;
};

} // namespace

std::unique_ptr<printer_device> open_printer(std::string_view job_name) { return open_printer(job_name, cups_soname); }

std::unique_ptr<printer_device> open_printer(std::string_view job_name, std::string cups_library_name) {
    return std::make_unique<cups_printer>(job_name, std::move(cups_library_name));
}

} // namespace console
