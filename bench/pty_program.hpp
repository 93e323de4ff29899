#pragma once
// A program run in a pseudo-terminal for measuring: the moment of its exec, everything it
// writes with the time each piece was read, keys typed, and its figures from /proc.

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <sys/types.h>
#include <vector>

namespace bench {

using steady = std::chrono::steady_clock;
using std::chrono::milliseconds;

struct program_options {
    std::vector<std::string> argv;        // argv[0]: the path
    std::vector<std::string> environment; // the whole environment
    int rows = 25;
    int columns = 80;
};

// Summed over all the process's threads.
struct process_figures {
    long peak_resident_kb = 0; // VmHWM
    long context_switches = 0; // voluntary + involuntary
};

class pty_program {
public:
    explicit pty_program(const program_options& options);
    ~pty_program();
    pty_program(const pty_program&) = delete;
    pty_program& operator=(const pty_program&) = delete;

    // Taken in the child just before execve.
    steady::time_point exec_time() const { return exec_time_; }
    pid_t pid() const { return pid_; }
    std::size_t bytes_read() const { return bytes_read_; }

    // Types bytes at once; the time just before they were written.
    steady::time_point type(std::string_view bytes);

    // Hands each piece of output to `take` until it returns true; the time of the read that
    // brought that piece, or nothing when `timeout` passes first or the program ends.
    std::optional<steady::time_point> read_until(const std::function<bool(std::string_view)>& take,
                                                 milliseconds timeout);

    // Reads, handing each piece to `take`, until nothing has come for `quiet`.
    void read_quiet(milliseconds quiet, const std::function<void(std::string_view)>& take);

    process_figures figures() const;

    // Waits for the program to end by itself, reading what it writes; false on timeout.
    bool wait_exit(milliseconds timeout);

private:
    // One poll and read; the bytes read (empty on timeout or end).
    std::string read_some(milliseconds timeout);

    int master_ = -1;
    pid_t pid_ = -1;
    bool ended_ = false;
    bool master_open_ = true;
    steady::time_point exec_time_{};
    std::size_t bytes_read_ = 0;
};

} // namespace bench
