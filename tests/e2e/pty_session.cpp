/*
 * Runs a program on a pseudo-terminal behind a forked supervisor, which leads the terminal's
 * session and reports the program's pid and wait statuses through a pipe. On the test's side
 * pump() takes in terminal output, reports and the optional error pipe, feeding the emulated
 * screen and updating the state flags. There is no reading thread: the screen and flags stand
 * still between calls, and the waits work by pumping until their condition holds. Input goes the
 * other way through send(), which also keeps a lone Esc apart from the bytes after it.
 */
#include "tests/e2e/pty_session.hpp"
#include "tests/e2e/c_strings.hpp"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <stdexcept>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <system_error>
#include <unistd.h>
#include <utmp.h>

namespace e2e {
namespace {

using steady = std::chrono::steady_clock;

// What the supervisor reports over its pipe: the program's pid, then each wait status.
struct report {
    int tag; // 0: pid, 1: wait status
    int value;
};

// An Esc must stand alone longer than the program's sequence wait (about 25 ms).
constexpr milliseconds escape_gap{60};

void check(bool ok, const char* what) {
    if (!ok) throw std::system_error(errno, std::generic_category(), what);
}

// A report is far smaller than PIPE_BUF, so the pipe takes it whole and read_status() can expect a
// full one from a single read.
void write_report(int fd, int tag, int value) {
    report r{tag, value};
    while (::write(fd, &r, sizeof r) < 0 && errno == EINTR) {
    }
}

// The session leader of the terminal, which reports the program's states. With job control it
// acts as a shell would: it starts the program in a process group of its own and gives it the
// terminal; the program's group is then not orphaned, so stop signals really stop it.
[[noreturn]] void run_supervisor(int master, int slave, int status_fd, int error_fd, bool job_control,
                                 char* const* argv, char* const* envp) {
    ::close(master);
    // Makes a new session with the slave as its controlling terminal and as descriptors 0, 1 and
    // 2.
    if (login_tty(slave) != 0) _exit(126);
    ::signal(SIGTTOU, SIG_IGN);
    if (!job_control)
        // Keys sent to the program's group reach this process as well.
        for (int sig : {SIGINT, SIGQUIT, SIGTSTP}) ::signal(sig, SIG_IGN);
    pid_t child = fork();
    if (child == 0) {
        if (job_control) {
            // Parent and child both set the group and hand over the terminal, so it is done
            // whichever runs first. The child does this from a background group, so it relies on
            // the inherited SIGTTOU setting and must come before the signals are reset.
            setpgid(0, 0);
            tcsetpgrp(0, getpid());
        }
        // Ignored signals and the signal mask survive execve; without this reset the program would
        // start deaf to the signals ignored above.
        for (int sig = 1; sig < NSIG; ++sig) ::signal(sig, SIG_DFL);
        sigset_t none;
        sigemptyset(&none);
        sigprocmask(SIG_SETMASK, &none, nullptr);
        // Has to follow login_tty, which pointed descriptor 2 at the terminal.
        if (error_fd >= 0) dup2(error_fd, 2);
        execve(argv[0], argv, envp);
        _exit(127);
    }
    if (child < 0) _exit(126);
    if (job_control) {
        setpgid(child, child);
        tcsetpgrp(0, child);
    }
    // Sent before the first wait status, so the reader knows the pid before it can learn of an
    // end.
    write_report(status_fd, 0, child);
    for (;;) {
        int status = 0;
        // Stops and continues are returned too, and the loop goes on after them; an exit or a
        // death by signal ends it.
        if (waitpid(child, &status, WUNTRACED | WCONTINUED) < 0) {
            if (errno == EINTR) continue;
            _exit(1);
        }
        write_report(status_fd, 1, status);
        if (WIFEXITED(status) || WIFSIGNALED(status)) _exit(0);
    }
}

} // namespace

bool same_modes(const termios& a, const termios& b) {
    // Compared field by field, so padding and the line discipline do not count.
    return a.c_iflag == b.c_iflag && a.c_oflag == b.c_oflag && a.c_cflag == b.c_cflag && a.c_lflag == b.c_lflag &&
           std::memcmp(a.c_cc, b.c_cc, sizeof a.c_cc) == 0 && cfgetispeed(&a) == cfgetispeed(&b) &&
           cfgetospeed(&a) == cfgetospeed(&b);
}

pty_session::pty_session(const session_options& options) : screen_(options.rows, options.columns) {
    winsize size{static_cast<unsigned short>(options.rows), static_cast<unsigned short>(options.columns), 0, 0};
    int slave = -1;
    check(openpty(&master_, &slave, nullptr, nullptr, &size) == 0, "openpty");
    char name[256];
    check(ttyname_r(slave, name, sizeof name) == 0, "ttyname_r");
    slave_name_ = name;
    check(tcgetattr(master_, &initial_modes_) == 0, "tcgetattr");
    fcntl(master_, F_SETFD, FD_CLOEXEC);

    int status[2];
    check(pipe2(status, O_CLOEXEC) == 0, "pipe2");
    int error[2] = {-1, -1};
    if (options.stderr_to_pipe) check(pipe2(error, O_CLOEXEC) == 0, "pipe2");

    std::vector<char*> argv = c_strings(options.argv);
    std::vector<char*> envp = c_strings(options.environment);
    supervisor_ = fork();
    check(supervisor_ >= 0, "fork");
    if (supervisor_ == 0)
        run_supervisor(master_, slave, status[1], error[1], options.job_control, argv.data(), envp.data());

    ::close(slave);
    ::close(status[1]);
    // With the parent's copies closed, the terminal and the pipes report their end once the
    // supervisor and the program's side have let go of them.
    if (error[1] >= 0) ::close(error[1]);
    status_pipe_ = status[0];
    error_pipe_ = error[0];
    // A pid is enough to go on: if execve fails, the child was still reported, and the failure
    // shows later as exit status 127.
    if (!wait_until([this] { return pid_ > 0 || ended_; }) || pid_ <= 0)
        throw std::runtime_error("the program was not started: " + options.argv.front());
}

pty_session::~pty_session() {
    // Killing the program makes the supervisor report its end and leave, so the waitpid below
    // returns. The descriptors are closed after that, so the last report still has an open pipe.
    if (pid_ > 0 && !ended_) kill(pid_, SIGKILL);
    if (supervisor_ > 0) waitpid(supervisor_, nullptr, 0);
    for (int fd : {master_, status_pipe_, error_pipe_})
        if (fd >= 0) ::close(fd);
}

void pty_session::read_status() {
    report r{};
    ssize_t n = ::read(status_pipe_, &r, sizeof r);
    if (n < 0 && errno == EINTR) return;
    if (n != static_cast<ssize_t>(sizeof r)) {
        // The supervisor has gone: it leaves only after the program has ended.
        ::close(status_pipe_);
        status_pipe_ = -1;
        waitpid(supervisor_, nullptr, 0);
        // Marks the supervisor as reaped, so that the destructor does not wait for it again.
        supervisor_ = -1;
        return;
    }
    if (r.tag == 0) {
        pid_ = r.value;
    } else if (WIFSTOPPED(r.value)) {
        stopped_ = true;
    } else if (WIFCONTINUED(r.value)) {
        stopped_ = false;
    } else {
        // A stopped program can be killed without a continue being reported first.
        stopped_ = false;
        ended_ = true;
        status_ = r.value;
    }
}

bool pty_session::pump(steady::time_point deadline) {
    pollfd fds[3];
    nfds_t count = 0;
    // Sources that have closed are left out; with none left there is nothing to wait for.
    if (master_open_) fds[count++] = {master_, POLLIN, 0};
    if (status_pipe_ >= 0) fds[count++] = {status_pipe_, POLLIN, 0};
    if (error_pipe_ >= 0) fds[count++] = {error_pipe_, POLLIN, 0};
    if (count == 0) return false;

    auto left = std::chrono::ceil<milliseconds>(deadline - steady::now()).count();
    // The time left is rounded up so that a fraction of a millisecond does not become a busy loop.
    // A deadline already past gives 0: poll takes what is ready and does not wait.
    int ready = poll(fds, count, static_cast<int>(std::max<long>(left, 0)));
    if (ready <= 0) return false;

    char buffer[65536];
    for (nfds_t i = 0; i < count; ++i) {
        if (!(fds[i].revents & (POLLIN | POLLHUP | POLLERR))) continue;
        if (fds[i].fd == status_pipe_) {
            read_status();
            continue;
        }
        ssize_t n = ::read(fds[i].fd, buffer, sizeof buffer);
        if (n < 0 && (errno == EINTR || errno == EAGAIN)) continue;
        if (fds[i].fd == master_) {
            if (n > 0) {
                output_.append(buffer, static_cast<std::size_t>(n));
                screen_.feed(std::string_view(buffer, static_cast<std::size_t>(n)));
            } else {
                // Every holder of the terminal's other side has closed it (EIO).
                master_open_ = false;
            }
        } else if (n > 0) {
            error_output_.append(buffer, static_cast<std::size_t>(n));
        } else {
            ::close(error_pipe_);
            error_pipe_ = -1;
        }
    }
    // True means that some source was ready, a status report or a closing included, not that the
    // screen changed.
    return true;
}

bool pty_session::wait_checking(const std::function<bool()>& condition, milliseconds timeout, milliseconds interval) {
    const auto deadline = steady::now() + timeout;
    for (;;) {
        if (condition()) return true;
        if (steady::now() >= deadline) return false;
        // A false from pump may only mean that the interval ran out. The wait is given up early
        // when all three sources are closed, since no more input can then change the state.
        if (!pump(std::min(deadline, steady::now() + interval)) && !master_open_ && status_pipe_ < 0 &&
            error_pipe_ < 0)
            return condition();
    }
}

bool pty_session::wait_until(const std::function<bool()>& condition, milliseconds timeout) {
    // The interval equals the timeout because these conditions change through what pump takes in,
    // and pump returns as soon as something arrives.
    return wait_checking(condition, timeout, timeout);
}

bool pty_session::wait_for_text(int row, int column, std::string_view text, milliseconds timeout) {
    // Counted in bytes, so a lone "ä" in UTF-8 gives 2; the text fetched may run past the wanted
    // one, and only its start is compared.
    const int length = static_cast<int>(text.size());
    return wait_until([&] { return screen_.text(row, column, length).starts_with(text); }, timeout);
}

bool pty_session::wait_for_bells(int count, milliseconds timeout) {
    return wait_until([&] { return screen_.bells() >= count; }, timeout);
}

bool pty_session::wait_quiet(milliseconds quiet, milliseconds timeout) {
    const auto deadline = steady::now() + timeout;
    // Each arrival starts the quiet time anew: with 50 ms asked and output at 30 ms, the earliest
    // return is at 80 ms.
    while (steady::now() < deadline)
        if (!pump(std::min(steady::now() + quiet, deadline))) return true;
    return false;
}

bool pty_session::wait_for_exit(milliseconds timeout) {
    // The end of the process is not enough: output may still be queued, so both the terminal and
    // the error pipe must have been read to their ends.
    return wait_until([this] { return ended_ && !master_open_ && error_pipe_ < 0; }, timeout);
}

bool pty_session::wait_for_stop(milliseconds timeout) {
    return wait_until([this] { return stopped_; }, timeout);
}

std::size_t pty_session::unread_input() const {
    // O_NOCTTY keeps the terminal from becoming this process's controlling terminal.
    int fd = ::open(slave_name_.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    // A terminal that cannot be opened counts as having no unread input, which also ends
    // wait_until_input_read().
    if (fd < 0) return 0;
    // A poll of the terminal first moves bytes still in the kernel's flip buffer to its queue.
    pollfd ready{fd, POLLIN, 0};
    poll(&ready, 1, 0);
    int queued = 0;
    ioctl(fd, FIONREAD, &queued);
    ::close(fd);
    return static_cast<std::size_t>(queued);
}

bool pty_session::wait_until_input_read(milliseconds timeout) {
    // Reading input shows in no output: look again and again.
    return wait_checking([this] { return unread_input() == 0; }, timeout, milliseconds{2});
}

void pty_session::send(std::string_view bytes) {
    if (send_not_before_) {
        // Keep reading the output while the Esc stands alone.
        while (steady::now() < *send_not_before_) pump(*send_not_before_);
        send_not_before_.reset();
    }
    while (!bytes.empty()) {
        // A write may take only part of the bytes; the rest goes in the next round.
        ssize_t n = ::write(master_, bytes.data(), bytes.size());
        if (n < 0 && errno == EINTR) continue;
        check(n > 0, "write to the terminal");
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
}

void pty_session::send_escape() {
    send("\x1b");
    // Set after send(), which clears it. The next send pays for the gap, so two calls in a row
    // also stand 60 ms apart.
    send_not_before_ = steady::now() + escape_gap;
}

void pty_session::resize(int rows, int columns) {
    // What was drawn for the old size is read at the old size.
    while (pump(steady::now())) {
    }
    screen_.resize(rows, columns);
    winsize size{static_cast<unsigned short>(rows), static_cast<unsigned short>(columns), 0, 0};
    // A changed size makes the kernel send SIGWINCH to the terminal's foreground process group.
    check(ioctl(master_, TIOCSWINSZ, &size) == 0, "TIOCSWINSZ");
}

// Reaches the program alone, whereas a key such as Ctrl-C signals its whole foreground group.
void pty_session::signal(int sig) { check(kill(pid_, sig) == 0, "kill"); }

termios pty_session::modes() const {
    termios now{};
    // On Linux the master side gives the modes of the slave, thus those the program has set.
    check(tcgetattr(master_, &now) == 0, "tcgetattr");
    return now;
}

} // namespace e2e
