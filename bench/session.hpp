#pragma once
// One run of a program in a pseudo-terminal: keys typed one at a time, each only after the
// terminal shows the frame the page model predicts for the key before it.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "bench/page_trace.hpp"
#include "console/model/palette.hpp"
#include "testing/pty_session.hpp"

namespace bench {

using e2e::pty_session;
using steady = std::chrono::steady_clock;
using std::chrono::milliseconds;

struct program_under_test {
    std::vector<std::string> argv;
    std::vector<std::string> environment;
    console::colour_mode colours; // how it sends colours, to compare what the terminal shows
};

struct key_result {
    std::size_t bytes = 0;
    double first_ms = 0; // key typed -> first byte of the answer
    double frame_ms = 0; // key typed -> the last predicted frame complete
};

struct session_result {
    double startup_ms = 0;             // exec -> the last byte of the first frame arrived
    double startup_modelled_ms = 0;    // exec -> the emulator, taking in each read, shows that frame
    std::size_t first_frame_reads = 0; // reads the first frame came in
    std::size_t first_frame_bytes = 0;
    std::vector<key_result> keys; // keys[k - 1]: key k
};

// Types the first `count` keys of `keys`, whose frames `expected` holds (element k after key k),
// then hands the running program to `at_end`. Throws when a frame does not come within `patience`.
session_result run_session(const program_under_test& program, std::string_view keys,
                           const std::vector<key_frames>& expected, std::size_t count, milliseconds patience,
                           const std::function<void(pty_session&)>& at_end);

} // namespace bench
