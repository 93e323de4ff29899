// kestrin, brelmont and the ncurses peer driven in a pseudo-terminal: start-up, bytes per
// screen against their lower bound, key-to-frame latency, instructions per item, wakeups while
// idle, and memory: the program's own (RssAnon) with the peak resident set (VmHWM) beside it.
// Prints a Markdown report; no figure makes it fail.

#include <cstdio>
#include <functional>
#include <iostream>
#include <numeric>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <unistd.h>
#include <utility>
#include <vector>

#include "bench/callgrind_count.hpp"
#include "bench/lower_bound.hpp"
#include "bench/page_trace.hpp"
#include "bench/session.hpp"
#include "bench/statistics.hpp"
#include "brelmont/bank.hpp"
#include "brelmont/brelmont.hpp"
#include "kestrin/kestrin.hpp"
#include "testing/proc_figures.hpp"
#include "testing/scripted_run.hpp"

namespace {

using namespace bench;
using console::colour_mode;

// Defaults that stand when parse finds no matching option. runs governs the timed sessions,
// idle_runs and idle_seconds the memory and idle sessions, callgrind_items the instruction counts.
struct settings {
    int runs = 20;
    int idle_seconds = 5;
    int idle_runs = 3;
    // Divides the difference of two totals in count_per_item. With the default, the longest
    // counted run types 10 + 40 = 50 answers.
    int callgrind_items = 40;
    std::string valgrind = "/usr/bin/valgrind";
    // Another kestrin (an earlier build, say) run in turn with the rest: start-up and memory.
    std::string earlier;
};

// Doubles as the text of the exceptions parse throws, so main's handler prints it on a bad command
// line.
constexpr const char* usage =
    "usage: terminal_bench [--runs N] [--idle-seconds N] [--idle-runs N] [--callgrind-items N] [--valgrind PATH] "
    "[--earlier PATH]";

// Options come in pairs of name and value, in any order, and a repeated one keeps its last value.
// A number std::stoi cannot read throws out of here too and reaches the same handler in main as a
// usage error.
settings parse(int argc, char** argv) {
    settings s;
    for (int i = 1; i < argc; ++i) {
        const std::string option = argv[i];
        // Tested before the name is looked at, so a trailing "--runs" with no value ends in the
        // usage text instead of a read past the arguments.
        if (i + 1 >= argc) throw std::invalid_argument(usage);
        const std::string value = argv[++i];
        if (option == "--runs")
            s.runs = std::stoi(value);
        else if (option == "--idle-seconds")
            s.idle_seconds = std::stoi(value);
        else if (option == "--idle-runs")
            s.idle_runs = std::stoi(value);
        else if (option == "--callgrind-items")
            s.callgrind_items = std::stoi(value);
        else if (option == "--valgrind")
            s.valgrind = value;
        else if (option == "--earlier")
            s.earlier = value;
        else
            throw std::invalid_argument(usage);
    }
    // The report reads the front of the run vectors and takes medians of the idle ones, and
    // count_per_item divides by callgrind_items, so each of these needs at least 1.
    if (s.runs < 1 || s.idle_runs < 1 || s.callgrind_items < 1) throw std::invalid_argument(usage);
    // An empty earlier means no such build was named; main tests for that before each use.
    return s;
}

// Limit for one awaited frame, not for a whole session: run_session applies it anew after each key
// and throws when it passes. The callgrind runs have their own, longer limit.
constexpr milliseconds patience{10000};
// kestrin's click: a tenth of a tick, waited through between an item's removal and the next.
constexpr double click_ms = 0.1 / console::ticks_per_second * 1000;

// The kestrin runs: no instructions, 168 answers, results for a male user without the printer,
// both results pages, the menu. Key k's frames are element k of the trace.
const std::string kestrin_keys = "n" + std::string(168, '4') + "RMNCC";
// Key 1 is the "n" that leaves the title and brings item 1, so key k answers item k - 1.
constexpr int first_answer_key = 2;       // answers item 1: item 2 follows
// Key 169 answers item 168 and is left out of the item figures, because no further item follows
// it.
constexpr int last_item_change_key = 168; // answers item 167: item 168 follows
// The "n" and the 168 answers are keys 1 to 169; R, M and N are then 170, 171 and 172.
constexpr int results_key = 172;          // "N" to the printer question: the 95% page
// The last of the scripted keys: 1 + 168 + 5 = 174. A change to kestrin_keys shifts these
// constants, which must be changed with it.
constexpr int menu_key = 174;             // "C" on the 75% page: the menu
// Idle and memory are compared at the prompt after this many keys ('n' and 20 answers).
constexpr int idle_keys = 21;
// Answers before the instruction counts that are compared, so that what happens once cancels.
constexpr int warm_up_items = 10;

// This list is the child's whole environment, so nothing from the caller's shell can alter what is
// measured.
std::vector<std::string> environment(colour_mode mode) {
    // No RETURN on the path: the programs simply end when they are left.
    std::vector<std::string> env = {"TERM=xterm-256color", "LANG=C.UTF-8", "HOME=/nonexistent", "PATH=/nonexistent"};
    // The one difference between the modes. Without it the child is told of 256 colours through
    // TERM alone.
    if (mode == colour_mode::truecolour) env.emplace_back("COLORTERM=truecolor");
    return env;
}

// The mode goes both into the environment and into the colour comparison of run_session. If the
// two disagreed, the page would not match as expected and the session would time out.
program_under_test program(const std::string& path, colour_mode mode) { return {{path}, environment(mode), mode}; }

// Runs the dialogue inside the benchmark, on the page model, to get the frames a real process must
// show for the same keys. The result serves as expected in run_session and as input to
// lower_bounds, so it must come from the very key string that is typed.
std::vector<key_frames> kestrin_frames(std::string_view keys) {
    return trace_pages(keys, [](console::Console& con) {
        kestrin::Kestrin k{con};
        scripted::run_program(k);
    });
}

// Does for brelmont what kestrin_frames does for kestrin, with a fresh program object for each
// trace.
std::vector<key_frames> brelmont_frames(std::string_view keys) {
    return trace_pages(keys, [](console::Console& con) {
        brelmont::Brelmont b{con};
        scripted::run_program(b);
    });
}

// Lower bounds of the first frames (element 0) and of the frames after each key.
std::vector<long> lower_bounds(const std::vector<key_frames>& groups, colour_mode mode) {
    // One object serves all groups because it carries the possible cursor and pen states from
    // frame to frame. The groups must therefore go through it in key order, starting with
    // first_frame.
    byte_lower_bound lb(mode);
    const auto& start = groups[0].frames;
    long first = lb.first_frame(start[0]);
    // Start-up may present several frames before the first key is awaited. Their costs are added
    // to element 0, since the measured first-frame bytes also run from exec to the last of them.
    if (start.size() > 1) first += lb.next_frames(std::vector<console::screen>(start.begin() + 1, start.end()));
    std::vector<long> out = {first};
    // next_frames needs at least one frame, so each key of the script must have led to one.
    for (std::size_t k = 1; k < groups.size(); ++k) out.push_back(lb.next_frames(groups[k].frames));
    return out;
}

// Key 0 stands for start-up; the figures of key k are at keys[k - 1]. The session must have typed
// at least that many keys.
double bytes_of(const session_result& r, int key) {
    return static_cast<double>(key == 0 ? r.first_frame_bytes : r.keys[static_cast<std::size_t>(key - 1)].bytes);
}

// The list must not be empty, as its size is the divisor. With keys {2, 4} and values 300 and 500
// the result is 400.
double mean_over(const std::vector<int>& keys, const std::function<double(int)>& at) {
    double sum = 0;
    for (int k : keys) sum += at(k);
    return sum / static_cast<double>(keys.size());
}

// Both ends are included: key_range(2, 168) holds 167 keys. last must not be below first.
std::vector<int> key_range(int first, int last) {
    std::vector<int> v(static_cast<std::size_t>(last - first + 1));
    std::iota(v.begin(), v.end(), first);
    return v;
}

// One screen's bytes per run (the mean over its keys), summarised over the runs.
summary bytes_over_runs(const std::vector<session_result>& runs, const std::vector<int>& keys) {
    std::vector<double> v;
    // Averaging within a run first makes the summary's spread show how runs differ, not how long
    // one item's text is beside another's.
    for (const session_result& r : runs) v.push_back(mean_over(keys, [&](int k) { return bytes_of(r, k); }));
    return summarise(v);
}

// How many screens of a run came in fewer bytes than their bound: a fault in the bound.
int under_bound(const session_result& r, const std::vector<long>& lb) {
    int count = 0;
    // Starts at 0 for the first frames and ends at the last key this run typed. A peer run of 168
    // keys thus checks 169 screens, though the bounds reach to key 174; lb must be at least as
    // long as the run.
    for (int k = 0; k <= static_cast<int>(r.keys.size()); ++k)
        count += bytes_of(r, k) < static_cast<double>(lb[static_cast<std::size_t>(k)]);
    return count;
}

// Exec to the first frame's last byte, or (modelled) to the emulator showing it.
summary startup_of(const std::vector<session_result>& runs, bool modelled = false) {
    std::vector<double> v;
    // The modelled figure also holds the emulator's work after each read, so it grows with the
    // number of pieces the frame arrives in.
    for (const auto& r : runs) v.push_back(modelled ? r.startup_modelled_ms : r.startup_ms);
    return summarise(v);
}

summary first_frame_reads(const std::vector<session_result>& runs) {
    std::vector<double> v;
    for (const auto& r : runs) v.push_back(static_cast<double>(r.first_frame_reads));
    return summarise(v);
}

// Key to first byte, or to the next item shown, over every answered item of every run.
summary item_latency(const std::vector<session_result>& runs, bool to_first_byte) {
    std::vector<double> v;
    // Latencies of all runs are pooled without averaging: 20 runs of 167 items give 3340 values.
    // The quartiles here describe single items, unlike those of bytes_over_runs.
    for (const auto& r : runs)
        for (int k = first_answer_key; k <= last_item_change_key; ++k) {
            // Needs a run that typed at least last_item_change_key keys, which is where the peer's
            // timed runs stop.
            const key_result& x = r.keys[static_cast<std::size_t>(k - 1)];
            v.push_back(to_first_byte ? x.first_ms : x.frame_ms);
        }
    return summarise(v);
}

// A program's memory where a session stopped, over the runs: its own (RssAnon: heap, stack and
// written data) and its peak resident set (VmHWM, shared libraries and files included).
struct memory_figures {
    std::vector<double> own_kb, peak_kb;
};

// Reads the figures by process id, so it belongs in an at_end callback, where the session is still
// open.
void take_memory(const pty_session& run, memory_figures& out) {
    out.own_kb.push_back(static_cast<double>(proc::own_memory_kb(run.pid())));
    out.peak_kb.push_back(static_cast<double>(proc::peak_resident_kb(run.pid())));
}

// The returned callback holds a reference to out, which must outlive it. Successive runs append to
// the same vectors.
std::function<void(pty_session&)> memory_into(memory_figures& out) {
    return [&out](pty_session& run) { take_memory(run, out); };
}

// At the prompt a session stopped at: context switches over `seconds`, bytes sent meanwhile,
// and memory then.
struct idle_figures {
    std::vector<double> wakeups, bytes;
    memory_figures memory;
};

// seconds is copied into the callback, but out is held by reference and must live until
// run_session has called it.
std::function<void(pty_session&)> measure_idle(int seconds, idle_figures& out) {
    return [seconds, &out](pty_session& run) {
        // Both baselines are taken before the wait, so the switches and bytes spent on reaching
        // the prompt are subtracted.
        const long before = proc::context_switches(run.pid());
        const std::size_t bytes = run.output().size();
        // The condition never holds, so the wait is left to run out its time. Waiting through the
        // session, not with a plain sleep, keeps output being collected, which the byte count
        // below depends on.
        run.wait_until([] { return false; }, std::chrono::seconds(seconds));
        out.wakeups.push_back(static_cast<double>(proc::context_switches(run.pid()) - before));
        out.bytes.push_back(static_cast<double>(run.output().size() - bytes));
        // Read after the wait, so the memory figure is that of a program that has sat at its
        // prompt for the whole idle span.
        take_memory(run, out.memory);
    };
}

struct instruction_figures {
    double per_item = 0;
    double once = 0; // in the first answers beyond their items' share
};

// Runs with 0, warm_up_items and warm_up_items + n answers; `quit` ends the program.
instruction_figures count_per_item(const settings& s, const program_under_test& p, const std::string& quit) {
    // Types "n", the answers and quit, and returns the total of the whole process. The last
    // character of quit must end the program, because count_instructions sends it apart and then
    // waits for the exit.
    auto total = [&](int answers) {
        const std::string keys = "n" + std::string(static_cast<std::size_t>(answers), '4') + quit;
        // kestrin's frames serve for the peer as well, since both must show the same title and
        // items.
        return count_instructions(s.valgrind, p, keys, kestrin_frames(keys));
    };
    // Start-up and leaving are in all three totals, so they cancel when the totals are subtracted
    // from each other.
    const double none = total(0), warm = total(warm_up_items), more = total(warm_up_items + s.callgrind_items);
    // Taken between two runs that are both past the warm-up. Totals of 1.6 and 3.2 million with 40
    // items between them give 40000 per item.
    const double per_item = (more - warm) / s.callgrind_items;
    // With 1.0 million for no answers and 1.6 for ten, the ten cost 600000; less 10 x 40000,
    // 200000 remain as the cost met once.
    return {per_item, warm - none - warm_up_items * per_item};
}

// snprintf cuts at 63 characters and never overruns the buffer. A ratio over zero prints as inf or
// nan and does not stop the report.
std::string fixed(double v, int decimals) {
    char text[64];
    std::snprintf(text, sizeof text, "%.*f", decimals, v);
    return text;
}

std::string verdict(bool met) { return met ? "met" : "**not met**"; }

// The byte figures of one kind of screen.
struct screen_bytes {
    // The field order matters, because main fills these by position in braces.
    std::string name;
    std::vector<int> keys; // 0: the first frames, from exec
    summary ours;
    double lb = 0;
    // Beside the peer (kestrin's title and item only).
    std::optional<summary> peer;
    // Plain numbers where ours and peer are summaries, as they rest on one run and on a bound.
    // They mean something only when peer is set.
    double ours_256 = 0, lb_256 = 0;
};

// When all runs agree the range is dropped: 120.0 alone, but 120.0 (118-125) when they differ. The
// decimal is kept because a mean over many items need not be whole.
std::string bytes_cell(const summary& s) {
    return fixed(s.median, 1) + (s.min == s.max ? "" : " (" + fixed(s.min, 0) + "-" + fixed(s.max, 0) + ")");
}

} // namespace

// Predicts the frames and bounds first, then takes the timed, idle and callgrind sessions, and
// formats last. The function-level try also covers parse and the traces, so a failure anywhere in
// the body ends at the one handler.
int main(int argc, char** argv) try {
    const settings s = parse(argc, argv);
    // Tests the setting as a path, with no search through PATH. When it fails, the instruction
    // section is replaced by a note and all else still runs.
    const bool with_callgrind = access(s.valgrind.c_str(), X_OK) == 0;

    // What the terminal must show after each key, and the fewest bytes that could show it.
    const auto kestrin_groups = kestrin_frames(kestrin_keys);
    // The same frames are bounded once per colour encoding, because colour changes differ in
    // length between the two and each program must be held to the bound of its own.
    const auto kestrin_lb = lower_bounds(kestrin_groups, colour_mode::truecolour);
    const auto kestrin_lb_256 = lower_bounds(kestrin_groups, colour_mode::indexed256);
    // Kept as a named object because bank refers into it.
    const auto loaded = brelmont::load_bank(brelmont::bank_text, 32);
    const auto& bank = loaded.value().question_bank;
    // No instructions; questions 1 and 2 answered right, Space between them.
    const std::string brelmont_keys = std::string("N") + bank[0].answer_letter + " " + bank[1].answer_letter;
    // Element 0 is the title, 1 is question 1, 2 its feedback, 3 question 2 after Space, and 4 its
    // feedback. The key numbers in the brelmont rows below rely on this.
    const auto brelmont_groups = brelmont_frames(brelmont_keys);
    const auto brelmont_lb = lower_bounds(brelmont_groups, colour_mode::truecolour);

    const auto ours = program(KESTRIN_BINARY, colour_mode::truecolour);
    const auto ours_256 = program(KESTRIN_BINARY, colour_mode::indexed256);
    // The peers draw with the nearest entries of the 256-colour palette, so their screens have to
    // be compared in that mode.
    const auto peer = program(PEER_BINARY, colour_mode::indexed256);
    const auto title_peer = program(TITLE_PEER_BINARY, colour_mode::indexed256);
    // Built even when no path was given, but run only behind the tests for an empty one.
    const auto earlier = program(s.earlier, colour_mode::truecolour);
    const auto brelmont = program(BRELMONT_BINARY, colour_mode::truecolour);
    // For sessions whose result already holds all that is wanted.
    const auto nothing = [](pty_session&) {};

    // Ours and the peer take turns, so both meet the machine in the same state.
    std::vector<session_result> ours_runs, peer_runs, title_peer_runs, brelmont_runs, earlier_runs;
    // The timed kestrin sessions end at the menu, so memory after the whole dialogue is gathered
    // there without extra runs.
    memory_figures ours_menu;
    for (int run = 0; run < s.runs; ++run) {
        ours_runs.push_back(
            run_session(ours, kestrin_keys, kestrin_groups, kestrin_keys.size(), patience, memory_into(ours_menu)));
        // Stops before the answer to item 168: the peer has no results pages and ends after its
        // last item, so no later predicted frame would appear.
        peer_runs.push_back(run_session(peer, kestrin_keys, kestrin_groups, last_item_change_key, patience, nothing));
        // With a count of 0 no key is typed; the session ends once the title is complete.
        title_peer_runs.push_back(run_session(title_peer, kestrin_keys, kestrin_groups, 0, patience, nothing));
        if (!s.earlier.empty())
            earlier_runs.push_back(run_session(earlier, kestrin_keys, kestrin_groups, 0, patience, nothing));
        brelmont_runs.push_back(
            run_session(brelmont, brelmont_keys, brelmont_groups, brelmont_keys.size(), patience, nothing));
    }
    // The bytes are the same in every run: one run in 256 colours, the peer's encoding.
    const session_result ours_256_run = run_session(ours_256, kestrin_keys, kestrin_groups, last_item_change_key,
                                                    patience, nothing);

    idle_figures ours_idle, peer_idle, brelmont_idle, earlier_idle;
    memory_figures ours_title, peer_title, title_peer_title, earlier_title;
    for (int run = 0; run < s.idle_runs; ++run) {
        // Memory at the title and at the prompt comes from separate processes, so each figure
        // belongs to a program that went no further.
        run_session(ours, kestrin_keys, kestrin_groups, 0, patience, memory_into(ours_title));
        run_session(peer, kestrin_keys, kestrin_groups, 0, patience, memory_into(peer_title));
        run_session(title_peer, kestrin_keys, kestrin_groups, 0, patience, memory_into(title_peer_title));
        // "n" and 20 answers leave the program waiting at item 21.
        run_session(ours, kestrin_keys, kestrin_groups, idle_keys, patience, measure_idle(s.idle_seconds, ours_idle));
        run_session(peer, kestrin_keys, kestrin_groups, idle_keys, patience, measure_idle(s.idle_seconds, peer_idle));
        // A single key, "N", leads brelmont to question 1, where it waits for an answer.
        run_session(brelmont, brelmont_keys, brelmont_groups, 1, patience, measure_idle(s.idle_seconds, brelmont_idle));
        if (!s.earlier.empty()) {
            // Outside the try below: a build whose title differs from the predicted one stops the
            // whole benchmark.
            run_session(earlier, kestrin_keys, kestrin_groups, 0, patience, memory_into(earlier_title));
            // run_session calls its callback after the last frame has matched, so a mismatch on
            // the way leaves earlier_idle untouched and its memory cells in the report come out
            // blank.
            try {
                run_session(earlier, kestrin_keys, kestrin_groups, idle_keys, patience,
                            measure_idle(s.idle_seconds, earlier_idle));
            } catch (const std::runtime_error&) {
                // A build whose items read otherwise: it is measured at the title only.
            }
        }
    }

    // Stay empty without valgrind, which is what the report tests.
    std::optional<instruction_figures> ours_instructions, peer_instructions;
    // The first quit string is three characters: the hex escape ends before the y, which is not a
    // hex digit.
    if (with_callgrind) {
        // Esc, "y" to the quit question and Space leave kestrin; Esc ends the peer.
        ours_instructions = count_per_item(s, ours, "\x1by ");
        // Esc is the last key here, and the frame after the last key is never compared, so it does
        // not matter that kestrin would show a quit question at this point.
        peer_instructions = count_per_item(s, peer, "\x1b");
    }

    // ---- The report.
    std::vector<screen_bytes> screens = {
        {"title screen (from exec)", {0}, {}, 0, {}, 0, 0},
        {"answered item (key to next item shown; mean of items 1-167)",
         key_range(first_answer_key, last_item_change_key),
         {},
         0,
         {},
         0,
         0},
        {"results page (the 95% page)", {results_key}, {}, 0, {}, 0, 0},
        {"menu", {menu_key}, {}, 0, {}, 0, 0},
    };
    // Goes by index because the first two entries, title and item, are the screens the peer also
    // draws. Reordering the list above would attach the peer's figures to the wrong rows.
    for (std::size_t i = 0; i < screens.size(); ++i) {
        screen_bytes& b = screens[i];
        auto bound = [](const std::vector<long>& lb) {
            // Holds a reference to the vector it was given. Both bound vectors last until main
            // returns; a temporary passed here would dangle.
            return [&lb](int k) { return static_cast<double>(lb[static_cast<std::size_t>(k)]); };
        };
        b.ours = bytes_over_runs(ours_runs, b.keys);
        b.lb = mean_over(b.keys, bound(kestrin_lb));
        if (i < 2) {
            b.peer = bytes_over_runs(peer_runs, b.keys);
            // The 256-colour run typed keys up to 168, which covers these two screens but not the
            // results page or the menu.
            b.ours_256 = mean_over(b.keys, [&](int k) { return bytes_of(ours_256_run, k); });
            b.lb_256 = mean_over(b.keys, bound(kestrin_lb_256));
        }
    }
    // The first entry spells out its type so that the element type of the list can be deduced; the
    // other two are converted to it.
    for (auto [name, keys] : {std::pair<std::string, std::vector<int>>{"brelmont title screen (from exec)", {0}},
                              {"brelmont question screen (question 2, from the feedback)", {3}},
                              {"brelmont feedback screen (right answer; mean of questions 1 and 2)", {2, 4}}}) {
        // peer is left empty, which keeps these rows out of the comparisons with the peer.
        screen_bytes b{name, keys, bytes_over_runs(brelmont_runs, keys), 0, {}, 0, 0};
        b.lb = mean_over(keys, [&](int k) { return static_cast<double>(brelmont_lb[static_cast<std::size_t>(k)]); });
        // Appended after the loop above has finished, since growing the vector would invalidate
        // that loop's reference into it.
        screens.push_back(b);
    }

    // The report is collected here and written at the very end, so an exception while it is being
    // built leaves standard output empty.
    std::ostringstream out;
    out << "Terminal: TERM=xterm-256color COLORTERM=truecolor, 80x25. " << s.runs
        << " runs of each program, kestrin and the peer in turn; the figures are medians, with the IQR and min-max "
           "over the runs.\n";

    const summary ours_start = startup_of(ours_runs), peer_start = startup_of(peer_runs),
                  title_peer_start = startup_of(title_peer_runs);
    out << "\n## Start-up: exec to the first complete frame (ms)\n\n"
           "Last byte: from the clock reading just before execve to the arrival of the first frame's last byte, "
           "stamped by a thread that only reads the terminal. Emulator: to the moment the benchmark's emulator, "
           "taking in each read and comparing the screen after it, shows the frame; a program that writes its frame "
           "in many small writes pays for each read there.\n\n"
           "| program | last byte (ms) | emulator (ms) | reads |\n|---|---|---|---|\n";
    auto start_row = [&](const std::string& name, const std::vector<session_result>& runs) {
        out << "| " << name << " | " << describe(startup_of(runs), 2) << " | " << describe(startup_of(runs, true), 2)
            << " | " << describe(first_frame_reads(runs), 0) << " |\n";
    };
    start_row("kestrin", ours_runs);
    start_row("peer (ncursesw)", peer_runs);
    start_row("title peer (ncursesw, the title only)", title_peer_runs);
    start_row("brelmont", brelmont_runs);
    if (!s.earlier.empty()) start_row("kestrin, earlier build (" + s.earlier + ")", earlier_runs);
    // Ratios of medians: below 1 means kestrin was quicker.
    out << "\nkestrin / peer: " << fixed(ours_start.median / peer_start.median, 2)
        << " (emulator: " << fixed(startup_of(ours_runs, true).median / startup_of(peer_runs, true).median, 2)
        << "); kestrin / title peer: " << fixed(ours_start.median / title_peer_start.median, 2)
        << " (emulator: " << fixed(startup_of(ours_runs, true).median / startup_of(title_peer_runs, true).median, 2)
        << ")\n";

    out << "\n## Bytes sent to the terminal\n\n"
           "Bound: the fewest bytes for the same frames (changed cells, erases, shortest cursor moves and colour "
           "changes), with colours as ours sends them (truecolour) and as the peer does (256 colours).\n\n"
           "| screen | ours | bound | ours / bound | ours in 256 colours | peer | bound, 256 | peer / bound | "
           "ours / peer | ours 256 / peer |\n|---|---|---|---|---|---|---|---|---|---|\n";
    for (const screen_bytes& b : screens) {
        out << "| " << b.name << " | " << bytes_cell(b.ours) << " | " << fixed(b.lb, 1) << " | "
            << fixed(b.ours.median / b.lb, 2);
        // Both branches fill the six columns left of ten; a row without a peer gets empty cells so
        // that the table stays aligned.
        if (b.peer)
            out << " | " << fixed(b.ours_256, 1) << " | " << bytes_cell(*b.peer) << " | " << fixed(b.lb_256, 1) << " | "
                << fixed(b.peer->median / b.lb_256, 2) << " | " << fixed(b.ours.median / b.peer->median, 2) << " | "
                << fixed(b.ours_256 / b.peer->median, 2) << " |\n";
        else
            out << " | | | | | | |\n";
    }
    // One run of each program is checked, each against the bound for its own colour encoding.
    const int under = under_bound(ours_runs.front(), kestrin_lb) + under_bound(peer_runs.front(), kestrin_lb_256) +
                      under_bound(brelmont_runs.front(), brelmont_lb);
    out << "\nScreens that came in fewer bytes than their bound (each one a fault in the bound): " << under << "\n";

    const summary ours_first = item_latency(ours_runs, true), ours_frame = item_latency(ours_runs, false);
    const summary peer_first = item_latency(peer_runs, true), peer_frame = item_latency(peer_runs, false);
    // The click is subtracted from the median, not from each sample: a median of 6.2 ms with a
    // click of 5.5 ms would show as 0.7.
    out << "\n## Key to frame, answered item (ms)\n\nThe item is removed at once; the click (" << fixed(click_ms, 3)
        << " ms) is waited through before the next item is drawn. Every item of every run.\n\n"
           "| program | key to first byte | key to next item shown | that less the click |\n|---|---|---|---|\n"
        << "| kestrin | " << describe(ours_first, 3) << " | " << describe(ours_frame, 3) << " | "
        << fixed(ours_frame.median - click_ms, 3) << " |\n"
        << "| peer | " << describe(peer_first, 3) << " | " << describe(peer_frame, 3) << " | "
        << fixed(peer_frame.median - click_ms, 3) << " |\n";

    out << "\n## Instructions per answered item (callgrind)\n\n";
    if (ours_instructions && peer_instructions) {
        out << "Runs with " << warm_up_items + s.callgrind_items << " and " << warm_up_items
            << " answers, the difference over " << s.callgrind_items << "; once only: what the first " << warm_up_items
            << " answers cost beyond " << warm_up_items << " items (a run with none taken away).\n\n"
            << "| program | per item | once only |\n|---|---|---|\n"
            << "| kestrin | " << fixed(ours_instructions->per_item, 0) << " | " << fixed(ours_instructions->once, 0)
            << " |\n| peer | " << fixed(peer_instructions->per_item, 0) << " | " << fixed(peer_instructions->once, 0)
            << " |\n\nkestrin / peer per item: " << fixed(ours_instructions->per_item / peer_instructions->per_item, 2)
            << "\n";
    } else {
        out << s.valgrind << " is not there: not counted.\n";
    }

    const summary ow = summarise(ours_idle.wakeups), pw = summarise(peer_idle.wakeups),
                  bw = summarise(brelmont_idle.wakeups);
    out << "\n## Idle at a prompt\n\n"
        << s.idle_runs << " runs; " << s.idle_seconds << " s at item " << idle_keys
        << "'s prompt (brelmont: question 1's); context switches of all threads.\n\n"
        << "| program | wakeups | bytes sent |\n|---|---|---|\n"
        << "| kestrin | " << describe(ow, 0) << " | " << describe(summarise(ours_idle.bytes), 0) << " |\n"
        << "| peer | " << describe(pw, 0) << " | " << describe(summarise(peer_idle.bytes), 0) << " |\n"
        << "| brelmont | " << describe(bw, 0) << " | " << describe(summarise(brelmont_idle.bytes), 0) << " |\n";

    const summary op = summarise(ours_idle.memory.own_kb), pp = summarise(peer_idle.memory.own_kb);
    const summary ot = summarise(ours_title.own_kb), pt = summarise(peer_title.own_kb),
                  tt = summarise(title_peer_title.own_kb);
    // A place where a program was not measured is passed as {} and gives blank cells. The title
    // peer has a single prompt, and brelmont is not measured at its title.
    auto memory_row = [](const std::string& name, const memory_figures& at_title, const memory_figures& at_prompt) {
        // Tests for an empty vector first, so a place without samples does not print as a row of
        // zeros.
        auto cell = [](const std::vector<double>& v) { return v.empty() ? std::string() : describe(summarise(v), 0); };
        return "| " + name + " | " + cell(at_title.own_kb) + " | " + cell(at_title.peak_kb) + " | " +
               cell(at_prompt.own_kb) + " | " + cell(at_prompt.peak_kb) + " |\n";
    };
    out << "\n## Memory\n\nThe program's own memory is its anonymous resident pages (RssAnon: heap, stack and the "
           "data it wrote); the peak resident set (VmHWM) counts the shared libraries and files it maps as well. At "
           "the title screen, and at the prompt after the idle wait.\n\n"
           "| program | own at the title (kB) | VmHWM at the title (kB) | own at the prompt (kB) | VmHWM at the prompt "
           "(kB) |\n|---|---|---|---|---|\n"
        << memory_row("kestrin", ours_title, ours_idle.memory) << memory_row("peer", peer_title, peer_idle.memory)
        << memory_row("title peer (its one prompt)", title_peer_title, {})
        << memory_row("brelmont", {}, brelmont_idle.memory);
    if (!s.earlier.empty()) out << memory_row("kestrin, earlier build", earlier_title, earlier_idle.memory);
    // The title peer has one memory figure, so it is the divisor both at the title and at the
    // prompt.
    out << "\nOwn memory, kestrin / peer: " << fixed(ot.median / pt.median, 2) << " at the title, "
        << fixed(op.median / pp.median, 2)
        << " at the prompt; kestrin / title peer: " << fixed(ot.median / tt.median, 2) << " at the title, "
        << fixed(op.median / tt.median, 2) << " at the prompt. kestrin at the menu, after the whole dialogue: own "
        << describe(summarise(ours_menu.own_kb), 0) << " kB, VmHWM " << describe(summarise(ours_menu.peak_kb), 0)
        << " kB.\n";

    // Verdicts compare the unrounded medians, while the ratio beside them is rounded: 1.004 prints
    // as 1.00 and is still not met.
    out << "\n## Budget\n\n| figure | budget | ours | verdict |\n|---|---|---|---|\n"
        << "| start-up (last byte) | <= peer | " << fixed(ours_start.median / peer_start.median, 2) << " x | "
        << verdict(ours_start.median <= peer_start.median) << " |\n"
        << "| start-up (last byte) | <= title peer | " << fixed(ours_start.median / title_peer_start.median, 2)
        << " x | " << verdict(ours_start.median <= title_peer_start.median) << " |\n"
        << "| own memory at the title | <= peer | " << fixed(ot.median / pt.median, 2) << " x | "
        << verdict(ot.median <= pt.median) << " |\n"
        << "| own memory at the title | <= title peer | " << fixed(ot.median / tt.median, 2) << " x | "
        << verdict(ot.median <= tt.median) << " |\n"
        << "| own memory at item " << idle_keys << " | <= peer | " << fixed(op.median / pp.median, 2) << " x | "
        << verdict(op.median <= pp.median) << " |\n"
        << "| own memory at item " << idle_keys << " | <= title peer | " << fixed(op.median / tt.median, 2) << " x | "
        << verdict(op.median <= tt.median) << " |\n";
    for (const screen_bytes& b : screens)
        if (b.peer)
            out << "| bytes, " << b.name << " | <= peer | " << fixed(b.ours.median / b.peer->median, 2) << " x | "
                << verdict(b.ours.median <= b.peer->median) << " |\n";
    // For a bound of 100 bytes, a median of 130 is the most that meets this. The brelmont rows are
    // judged here too.
    for (const screen_bytes& b : screens)
        out << "| bytes, " << b.name << " | <= 1.3 x bound | " << fixed(b.ours.median / b.lb, 2) << " x | "
            << verdict(b.ours.median <= 1.3 * b.lb) << " |\n";
    // Judged by the maximum, not the median, so a single context switch in one of the runs is
    // enough to miss the budget.
    out << "| wakeups while idle, kestrin | 0 | " << fixed(ow.max, 0) << " | " << verdict(ow.max == 0) << " |\n";
    out << "| wakeups while idle, brelmont | 0 | " << fixed(bw.max, 0) << " | " << verdict(bw.max == 0) << " |\n";
    out << "| key to first byte, answered item | < 1 ms | " << fixed(ours_first.median, 3) << " ms | "
        << verdict(ours_first.median < 1) << " |\n"
        << "| key to next item shown, less the click | < 1 ms | " << fixed(ours_frame.median - click_ms, 3) << " ms | "
        << verdict(ours_frame.median - click_ms < 1) << " |\n";
    std::cout << out.str();
    return 0;
} catch (const std::exception& e) {
    // Goes to standard error, apart from the report. By now main's locals are destroyed, so the
    // handler can use nothing but the exception.
    std::cerr << "terminal_bench: " << e.what() << '\n';
    return 1;
}
