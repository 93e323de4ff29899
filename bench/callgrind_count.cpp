#include "bench/callgrind_count.hpp"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <stdexcept>
#include <unistd.h>

namespace bench {
namespace {

// Under valgrind a program starts and runs tens of times slower.
constexpr milliseconds valgrind_patience{120000};

// The "summary:" (or "totals:") line of a callgrind output file, -1 when there is none.
double total_of(const std::string& path) {
    std::ifstream in(path);
    std::string line;
    double total = -1;
    while (std::getline(in, line))
        if (line.starts_with("summary:") || (total < 0 && line.starts_with("totals:")))
            total = std::stod(line.substr(line.find(':') + 1));
    return total;
}

} // namespace

double count_instructions(const std::string& valgrind, const program_under_test& program, std::string_view keys,
                          const std::vector<key_frames>& expected) {
    char folder[] = "/tmp/terminal_bench.XXXXXX";
    if (!mkdtemp(folder)) throw std::runtime_error("mkdtemp failed");
    const std::string out_file = std::string(folder) + "/callgrind.out";
    const std::string log_file = std::string(folder) + "/valgrind.log";
    const std::string binary = program.argv.front();
    program_under_test traced = program;
    // Its messages go to a file, not over the screen being compared.
    traced.argv = {valgrind, "--tool=callgrind", "-q", "--log-file=" + log_file, "--callgrind-out-file=" + out_file,
                   binary};
    run_session(traced, keys, expected, keys.size() - 1, valgrind_patience, [&](pty_session& run) {
        run.send(keys.substr(keys.size() - 1));
        if (!run.wait_for_exit(valgrind_patience)) throw std::runtime_error(binary + " did not end under callgrind");
    });
    const double total = total_of(out_file);
    std::remove(out_file.c_str());
    std::remove(log_file.c_str());
    rmdir(folder);
    if (total < 0) throw std::runtime_error("callgrind gave no instruction total for " + binary);
    return total;
}

} // namespace bench
