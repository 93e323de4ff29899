/*
 * Starts a program in a new pseudo-terminal and measures it from outside. The constructor forks,
 * and the child sends its clock reading through a pipe just before the exec; from then on output
 * is pulled through read_some, which the waiting methods share. master_open_ turns false once the
 * terminal has closed and ended_ once the child is reaped, and the loops and the destructor go by
 * these two.
 */
#include "bench/pty_program.hpp"

#include <cerrno>
#include <csignal>
#include <ctime>
#include <dirent.h>
#include <fcntl.h>
#include <fstream>
#include <poll.h>
#include <pty.h>
#include <stdexcept>
#include <sys/wait.h>
#include <system_error>
#include <thread>
#include <unistd.h>

namespace bench {
namespace {

// Reads errno, so it has to follow the failed call directly.
void check(bool ok, const char* what) {
    if (!ok) throw std::system_error(errno, std::generic_category(), what);
}

// The pointers lead into the given strings, which must outlive the result; the null ends the list
// for execve.
std::vector<char*> c_strings(const std::vector<std::string>& strings) {
    std::vector<char*> out;
    for (const std::string& s : strings) out.push_back(const_cast<char*>(s.c_str()));
    out.push_back(nullptr);
    return out;
}

// A field of a /proc status file in its own unit (kB for sizes), 0 when absent.
long status_field(const std::string& path, std::string_view name) {
    std::ifstream in(path);
    std::string line;
    while (std::getline(in, line))
        if (line.starts_with(name) && line.size() > name.size() && line[name.size()] == ':')
            return std::stol(line.substr(name.size() + 1));
    return 0;
}

} // namespace

pty_program::pty_program(const program_options& options) {
    winsize size{static_cast<unsigned short>(options.rows), static_cast<unsigned short>(options.columns), 0, 0};
    int stamp[2];
    check(pipe2(stamp, O_CLOEXEC) == 0, "pipe2");
    std::vector<char*> argv = c_strings(options.argv);
    std::vector<char*> envp = c_strings(options.environment);
    pid_ = forkpty(&master_, nullptr, nullptr, &size);
    check(pid_ >= 0, "forkpty");
    if (pid_ == 0) {
        timespec now{};
        clock_gettime(CLOCK_MONOTONIC, &now);
        [[maybe_unused]] ssize_t n = ::write(stamp[1], &now, sizeof now);
        execve(argv[0], argv.data(), envp.data());
        // Not exit, which would run exit handlers and flush buffers copied from the parent.
        _exit(127);
    }
    ::close(stamp[1]);
    // With the parent's write end closed, a child that dies before writing gives an end of file
    // here instead of an endless wait.
    timespec started{};
    ssize_t n = ::read(stamp[0], &started, sizeof started);
    ::close(stamp[0]);
    check(n == static_cast<ssize_t>(sizeof started), "reading the exec time");
    exec_time_ = steady::time_point(std::chrono::duration_cast<steady::duration>(
        std::chrono::seconds(started.tv_sec) + std::chrono::nanoseconds(started.tv_nsec)));
}

pty_program::~pty_program() {
    // Once reaped, the pid may belong to another process, so it must not be signalled.
    if (!ended_) {
        kill(pid_, SIGKILL);
        waitpid(pid_, nullptr, 0);
    }
    ::close(master_);
}

steady::time_point pty_program::type(std::string_view bytes) {
    // Taken first: a pause of this process after the write must not shorten what is measured.
    const steady::time_point typed = steady::now();
    // A write may take only part of the bytes; the rest goes in the next round.
    while (!bytes.empty()) {
        ssize_t n = ::write(master_, bytes.data(), bytes.size());
        if (n < 0 && errno == EINTR) continue;
        check(n > 0, "typing");
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
    return typed;
}

std::string pty_program::read_some(milliseconds timeout) {
    if (!master_open_) return {};
    pollfd fd{master_, POLLIN, 0};
    int ready = poll(&fd, 1, static_cast<int>(timeout.count()));
    if (ready <= 0) return {};
    char buffer[65536];
    ssize_t n = ::read(master_, buffer, sizeof buffer);
    if (n < 0 && (errno == EINTR || errno == EAGAIN)) return {};
    if (n <= 0) {
        // EIO: the program and everything it started have closed the terminal.
        master_open_ = false;
        return {};
    }
    bytes_read_ += static_cast<std::size_t>(n);
    return std::string(buffer, static_cast<std::size_t>(n));
}

std::optional<steady::time_point> pty_program::read_until(const std::function<bool(std::string_view)>& take,
                                                          milliseconds timeout) {
    const auto deadline = steady::now() + timeout;
    while (master_open_) {
        // Rounded up, because 0.4 ms left would otherwise become 0 and end the wait too soon.
        auto left = std::chrono::ceil<milliseconds>(deadline - steady::now());
        if (left.count() <= 0) return std::nullopt;
        std::string piece = read_some(left);
        if (piece.empty()) continue;
        // Before take runs, so that its own work is not measured.
        const auto when = steady::now();
        if (take(piece)) return when;
    }
    return std::nullopt;
}

void pty_program::read_quiet(milliseconds quiet, const std::function<void(std::string_view)>& take) {
    for (std::string piece = read_some(quiet); !piece.empty(); piece = read_some(quiet)) take(piece);
}

process_figures pty_program::figures() const {
    process_figures out;
    // Once the program has been reaped this directory is gone and the figures stay 0.
    const std::string base = "/proc/" + std::to_string(pid_);
    out.peak_resident_kb = status_field(base + "/status", "VmHWM");
    // The kernel keeps these counters per thread, so each entry under task is added up.
    if (DIR* tasks = opendir((base + "/task").c_str())) {
        while (dirent* e = readdir(tasks)) {
            if (e->d_name[0] == '.') continue;
            const std::string status = base + "/task/" + e->d_name + "/status";
            out.context_switches +=
                status_field(status, "voluntary_ctxt_switches") + status_field(status, "nonvoluntary_ctxt_switches");
        }
        closedir(tasks);
    }
    return out;
}

bool pty_program::wait_exit(milliseconds timeout) {
    const auto deadline = steady::now() + timeout;
    while (steady::now() < deadline) {
        // Reading keeps the program from blocking on a full terminal buffer; the text itself is
        // dropped.
        read_some(milliseconds{10});
        int status = 0;
        if (waitpid(pid_, &status, WNOHANG) == pid_) {
            ended_ = true;
            return true;
        }
        // With the terminal closed read_some returns at once, so this sleep keeps the loop from
        // spinning.
        if (!master_open_) std::this_thread::sleep_for(milliseconds{5});
    }
    return false;
}

} // namespace bench
