#pragma once
// Instructions a program executes over a scripted run, counted by callgrind: the same on a busy
// machine as on an idle one.

#include <string>
#include <string_view>
#include <vector>

#include "bench/page_trace.hpp"
#include "bench/session.hpp"

namespace bench {

// Runs `program` under `valgrind` typing `keys`, whose last key ends the program; its total.
double count_instructions(const std::string& valgrind, const program_under_test& program, std::string_view keys,
                          const std::vector<key_frames>& expected);

} // namespace bench
