// How long a right answer's melody keeps brelmont from showing the correct answer, against the
// 174 tones' nominal length, and how often the program wakes meanwhile: with no sound device and,
// when the audio fixture is built, with ALSA's file plugin as the device. Prints Markdown; never
// fails on a figure.
//   melody_bench [--runs N] [--brelmont PATH]

#include <cctype>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "bench/statistics.hpp"
#include "brelmont/bank.hpp"
#include "testing/proc_figures.hpp"
#include "testing/pty_session.hpp"
#if defined(HAVE_AUDIO_CAPTURE)
#include "tests/devices/audio_capture.hpp"
#endif

namespace {

using e2e::pty_session;
using steady = std::chrono::steady_clock;

// Six sweeps of 29 tones, a tenth of a tick each at 18.2 ticks a second.
constexpr double nominal_ms = 174 * 0.1 / 18.2 * 1000;

struct melody_run {
    double length_ms;  // the answer shown in its slot -> the correct answer shown
    long main_wakeups; // voluntary context switches of the main thread meanwhile
};

std::vector<std::string> base_environment() {
    return {"TERM=xterm-256color", "LANG=C.UTF-8", "PATH=/nonexistent", "HOME=/nonexistent"};
}

// One game to question 1 and its right answer; false when a page did not come.
bool run_once(const std::string& binary, const std::vector<std::string>& extra_environment, char right,
              melody_run& out) {
    std::vector<std::string> environment = base_environment();
    environment.insert(environment.end(), extra_environment.begin(), extra_environment.end());
    pty_session p({.argv = {binary}, .environment = environment});
    if (!p.wait_for_text(22, 24, "Do you want instructions ? (Y/N)")) return false;
    p.send("n");
    if (!p.wait_for_text(20, 27, "Press <A> <B> <C> <D>  <") || !p.wait_quiet()) return false;
    const long sleeps_before = proc::voluntary_switches(p.pid(), p.pid());
    p.send(std::string(1, static_cast<char>(std::tolower(right))));
    if (!p.wait_for_text(20, 51, std::string(1, right))) return false;
    const steady::time_point shown = p.last_output_time();
    if (!p.wait_for_text(22, 28, "The correct answer is: ")) return false;
    out.length_ms = std::chrono::duration<double, std::milli>(p.last_output_time() - shown).count();
    out.main_wakeups = proc::voluntary_switches(p.pid(), p.pid()) - sleeps_before;
    p.send("\x03");
    return p.wait_for_exit();
}

void report(const char* device, const std::string& binary, const std::vector<std::string>& environment, char right,
            int runs) {
    std::vector<double> lengths, excess, wakeups;
    for (int i = 0; i < runs; ++i) {
        melody_run r{};
        if (!run_once(binary, environment, right, r)) {
            std::printf("| %s | a page did not come |\n", device);
            return;
        }
        lengths.push_back(r.length_ms);
        excess.push_back((r.length_ms - nominal_ms) / nominal_ms * 100);
        wakeups.push_back(static_cast<double>(r.main_wakeups));
    }
    std::printf("| %s | %s | %s | %s |\n", device, bench::describe(bench::summarise(lengths), 2).c_str(),
                bench::describe(bench::summarise(excess), 3).c_str(),
                bench::describe(bench::summarise(wakeups), 0).c_str());
}

} // namespace

int main(int argc, char** argv) {
    int runs = 15;
    std::string binary = BRELMONT_BINARY;
    for (int i = 1; i + 1 < argc; i += 2) {
        if (std::strcmp(argv[i], "--runs") == 0) runs = std::atoi(argv[i + 1]);
        if (std::strcmp(argv[i], "--brelmont") == 0) binary = argv[i + 1];
    }
    const char right = brelmont::load_bank(brelmont::bank_text, 32).value().question_bank[0].answer_letter;
    std::printf("A right answer's melody, %s: nominal %.2f ms; %d runs each.\n\n", binary.c_str(), nominal_ms, runs);
    std::printf("| sound device | length (ms) | over nominal (%%) | main thread's sleeps |\n|---|---|---|---|\n");
#if defined(HAVE_AUDIO_CAPTURE)
    const device_test::audio_capture missing(device_test::audio_target::missing_card);
    report("none (a card that does not exist)", binary, missing.environment(), right, runs);
    const device_test::audio_capture wav;
    report("ALSA's file plugin", binary, wav.environment(), right, runs);
#else
    report("the system's default", binary, {}, right, runs);
#endif
    return 0;
}
