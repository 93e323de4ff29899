#pragma once
// A program run in a real pseudo-terminal, as a job-control shell would run it: in its own
// process group, in the foreground of the terminal's session (or, on request, without job
// control, or leading the session itself). Everything it writes goes into a terminal emulator
// screen; keys, resizes, signals and the hangup go the other way.

#include <chrono>
#include <deque>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <sys/resource.h>
#include <sys/types.h>
#include <termios.h>
#include <thread>
#include <vector>

#include "testing/vterm_screen.hpp"

namespace e2e {

using std::chrono::milliseconds;

// How long a wait may take before the test calls it a hang.
constexpr milliseconds patience{30000};

struct session_options {
    std::vector<std::string> argv;        // argv[0]: the program's path
    std::vector<std::string> environment; // "NAME=value", the whole environment
    int rows = 25;
    int columns = 80;
    bool stderr_to_pipe = false; // else standard error is the terminal too
    // False: the program shares the session leader's process group, as when a terminal or
    // ssh starts it directly; that group is orphaned, so the kernel discards stop signals.
    bool job_control = true;
    // True: the program leads the terminal's session, as sshd starts a login, and hears SIGHUP
    // itself when the terminal goes; job_control then plays no part.
    bool leads_session = false;
    // True: the terminal is read on a thread of its own that does nothing but stamp each read as
    // it arrives, and the emulator takes the reads in afterwards, one at a time; so the time of a
    // frame is when its last byte came, whatever the emulator costs per read (the benchmark).
    bool stamp_reads_apart = false;
};

class pty_session {
public:
    explicit pty_session(const session_options& options);
    ~pty_session();
    pty_session(const pty_session&) = delete;
    pty_session& operator=(const pty_session&) = delete;

    const vterm_screen& screen() const { return screen_; }
    // For probing the emulator's modes once the program has ended.
    vterm_screen& screen() { return screen_; }
    // Bytes the program has sent to the terminal so far.
    const std::string& output() const { return output_; }
    const std::string& error_output() const { return error_output_; }
    // How many reads the output so far came in.
    std::size_t reads() const { return reads_; }

    // Types bytes. After send_escape() the next bytes wait until the Esc has stood alone
    // long enough to be read as the Esc key.
    void send(std::string_view bytes);
    void send_escape();

    // Reads the program's output until `condition` holds; false when `timeout` passes first.
    bool wait_until(const std::function<bool()>& condition, milliseconds timeout = patience);
    bool wait_for_text(int row, int column, std::string_view text, milliseconds timeout = patience);
    bool wait_for_bells(int count, milliseconds timeout = patience);
    // Until no output has come for `quiet`.
    bool wait_quiet(milliseconds quiet = milliseconds{100}, milliseconds timeout = patience);
    // Until the process has ended and all it wrote has been read.
    bool wait_for_exit(milliseconds timeout = patience);
    bool wait_for_stop(milliseconds timeout = patience);
    // Until the program has read every byte typed so far (in cooked mode: every whole line); false
    // once it has slept or stood stopped with input unread for `timeout` in all. Time it spends
    // waiting for a CPU does not count: on a loaded machine the scheduler may keep a runnable
    // program off the CPU for tens of seconds, and that is no hang of the program's.
    bool wait_until_input_read(milliseconds timeout = patience);
    // Bytes typed that the program has not read yet.
    std::size_t unread_input() const;

    // Sets the window size on the terminal; the kernel sends SIGWINCH to the program.
    void resize(int rows, int columns);
    void signal(int sig);
    // Closes this side of the terminal, as when the line drops.
    void hang_up();

    pid_t pid() const { return pid_; }
    bool exited() const { return ended_; }
    bool stopped() const { return stopped_; }
    // The wait status of the ended process (WIFEXITED, WTERMSIG ...).
    int wait_status() const { return status_; }
    // What the ended process and the children it waited for used; only known when it leads the
    // session (else its parent is the supervisor).
    const rusage& usage() const { return usage_; }

    // Taken in the child just before execve.
    std::chrono::steady_clock::time_point exec_time() const { return exec_time_; }
    // When the output read last came (with stamp_reads_apart: when the last read taken into the
    // emulator came).
    std::chrono::steady_clock::time_point last_output_time() const { return last_output_time_; }

    // The terminal's modes now, and as they were before the program started.
    termios modes() const;
    const termios& initial_modes() const { return initial_modes_; }

private:
    // Reads what is there, waiting at most until `deadline`; false when nothing came.
    bool pump(std::chrono::steady_clock::time_point deadline);
    // The program's output, with its time of arrival: what the stamping thread hands over.
    struct stamped_read {
        std::chrono::steady_clock::time_point arrived;
        std::string bytes; // empty: the terminal's other side has closed
    };
    // `bytes` read at `arrived`; none: the terminal's other side has closed.
    void take_output(std::chrono::steady_clock::time_point arrived, std::string_view bytes);
    // The stamping thread: reads the terminal until it closes or stop_stamping() is called.
    void stamp_reads();
    void stop_stamping();
    // Takes one read the thread has stamped into the emulator; false when there is none.
    bool take_stamped_read();
    // Every descriptor from the program's side has closed.
    bool nothing_left_to_read() const;
    void read_status();
    void read_exit();

    vterm_screen screen_;
    bool leads_session_;
    std::string output_;
    std::size_t reads_ = 0;
    std::string error_output_;
    std::string slave_name_;
    termios initial_modes_{};
    int master_ = -1;
    int status_pipe_ = -1;
    int error_pipe_ = -1;
    int exit_watch_ = -1; // a pidfd, when the program leads the session
    pid_t supervisor_ = -1;
    pid_t pid_ = -1;
    bool master_open_ = true;
    bool ended_ = false;
    bool stopped_ = false;
    int status_ = 0;
    rusage usage_{};
    bool exec_time_known_ = false;
    std::chrono::steady_clock::time_point exec_time_{};
    std::chrono::steady_clock::time_point last_output_time_{};
    std::optional<std::chrono::steady_clock::time_point> send_not_before_;
    std::thread stamper_;
    int stamper_wake_[2] = {-1, -1}; // the thread -> pump: a read is waiting
    int stamper_stop_[2] = {-1, -1}; // pump -> the thread: stop reading
    std::mutex stamped_lock_;
    std::deque<stamped_read> stamped_;
};

// Two termios are the same modes (flags, control characters and speeds).
bool same_modes(const termios& a, const termios& b);

} // namespace e2e
