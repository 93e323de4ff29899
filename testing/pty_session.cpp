/*
 * Runs a program on a pseudo-terminal and follows its output, its states and its end. The
 * constructor forks either a supervisor, which starts the program and reports over the status
 * pipe, or the program itself as session leader, watched through a pidfd. Later events come in
 * through pump, which polls the open descriptors, feeds the screen and updates the state; the
 * waiting functions call it until their condition holds. On request a second thread reads the
 * terminal and queues time-stamped reads under stamped_lock_, which pump then takes. The recorded
 * state moves on only while something pumps.
 */
#include "testing/pty_session.hpp"
#include "testing/c_strings.hpp"
#include "testing/inherited_descriptors.hpp"
#include "testing/proc_figures.hpp"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdint>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <stdexcept>
#include <sys/ioctl.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <system_error>
#include <unistd.h>
#include <utility>
#include <utmp.h>

namespace e2e {
namespace {

using steady = std::chrono::steady_clock;

// What reaches this process over the status pipe: the program's pid and each wait status from
// the supervisor, the moment of exec from the program itself.
struct report {
    // A report crosses the pipe as raw bytes. It is far smaller than PIPE_BUF, so a write goes in
    // whole and reports from the supervisor and the program cannot mix.
    enum kind : std::int32_t { pid, wait_status, exec_time } tag;
    std::int64_t value;
};

// An Esc must stand alone longer than the program's sequence wait (about 100 ms once it has
// nothing more to read).
constexpr milliseconds escape_gap{250};

void check(bool ok, const char* what) {
    if (!ok) throw std::system_error(errno, std::generic_category(), what);
}

void write_report(int fd, report::kind tag, std::int64_t value) {
    report r{tag, value};
    while (::write(fd, &r, sizeof r) < 0 && errno == EINTR) {
    }
}

// The program's side of the fork: default signals, the error pipe, the moment of exec reported,
// and nothing else open.
[[noreturn]] void exec_program(int status_fd, int error_fd, char* const* argv, char* const* envp) {
    // An ignored signal stays ignored across exec, so those the supervisor ignores must go back to
    // their defaults here. The blocked mask survives exec too and is emptied next.
    for (int sig = 1; sig < NSIG; ++sig) ::signal(sig, SIG_DFL);
    sigset_t none;
    sigemptyset(&none);
    sigprocmask(SIG_SETMASK, &none, nullptr);
    // The copy at descriptor 2 does not inherit close-on-exec, so it outlives execve while the
    // original does not.
    if (error_fd >= 0) dup2(error_fd, 2);
    // On Linux steady_clock reads this same clock, so read_status can turn the value into a time
    // point comparable with its own.
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    write_report(status_fd, report::exec_time, std::int64_t{now.tv_sec} * 1000000000 + now.tv_nsec);
    // This closes status_fd as well, so the report has to be written before it.
    close_inherited_descriptors();
    execve(argv[0], argv, envp);
    // The exec time is already reported, so a failed execve shows up as exit status 127. _exit
    // skips the exit handlers and buffered output copied from the parent.
    _exit(127);
}

// The session leader of the terminal, which reports the program's states. With job control it
// acts as a shell would: it starts the program in a process group of its own and gives it the
// terminal; the program's group is then not orphaned, so stop signals really stop it.
[[noreturn]] void run_supervisor(int master, int slave, int status_fd, int error_fd, bool job_control,
                                 char* const* argv, char* const* envp) {
    ::close(master);
    // login_tty starts a new session with slave as its controlling terminal and as descriptors 0
    // to 2, which is why 0 names the terminal below.
    if (login_tty(slave) != 0) _exit(126);
    close_inherited_descriptors({status_fd, error_fd});
    ::signal(SIGTTOU, SIG_IGN);
    if (!job_control)
        // Keys sent to the program's group reach this process as well.
        for (int sig : {SIGINT, SIGQUIT, SIGTSTP}) ::signal(sig, SIG_IGN);
    pid_t child = fork();
    if (child == 0) {
        if (job_control) {
            setpgid(0, 0);
            // Calling this from a background group would raise SIGTTOU and stop the process; the
            // supervisor has ignored that signal since before the fork.
            tcsetpgrp(0, getpid());
        }
        exec_program(status_fd, error_fd, argv, envp);
    }
    if (child < 0) _exit(126);
    if (job_control) {
        // Parent and child both set the group and the terminal, because either may run first after
        // the fork. The later call changes nothing, and its failure is ignored.
        setpgid(child, child);
        tcsetpgrp(0, child);
    }
    // The program may report its exec time before this is written, so the reader must accept the
    // two in either order.
    write_report(status_fd, report::pid, child);
    for (;;) {
        int status = 0;
        if (waitpid(child, &status, WUNTRACED | WCONTINUED) < 0) {
            if (errno == EINTR) continue;
            _exit(1);
        }
        write_report(status_fd, report::wait_status, status);
        // Until it leaves, the supervisor itself holds the terminal and the error pipe open, so
        // the session sees them close only after this exit.
        if (WIFEXITED(status) || WIFSIGNALED(status)) _exit(0);
    }
}

} // namespace

bool same_modes(const termios& a, const termios& b) {
    return a.c_iflag == b.c_iflag && a.c_oflag == b.c_oflag && a.c_cflag == b.c_cflag && a.c_lflag == b.c_lflag &&
           std::memcmp(a.c_cc, b.c_cc, sizeof a.c_cc) == 0 && cfgetispeed(&a) == cfgetispeed(&b) &&
           cfgetospeed(&a) == cfgetospeed(&b);
}

pty_session::pty_session(const session_options& options)
    : screen_(options.rows, options.columns), leads_session_(options.leads_session) {
    winsize size{static_cast<unsigned short>(options.rows), static_cast<unsigned short>(options.columns), 0, 0};
    int slave = -1;
    check(openpty(&master_, &slave, nullptr, nullptr, &size) == 0, "openpty");
    char name[256];
    check(ttyname_r(slave, name, sizeof name) == 0, "ttyname_r");
    // This process closes slave after the fork, since the master would report no end while it
    // stayed open here. The name lets unread_input open it again for a moment.
    slave_name_ = name;
    check(tcgetattr(master_, &initial_modes_) == 0, "tcgetattr");
    fcntl(master_, F_SETFD, FD_CLOEXEC);

    int status[2];
    check(pipe2(status, O_CLOEXEC) == 0, "pipe2");
    int error[2] = {-1, -1};
    if (options.stderr_to_pipe) check(pipe2(error, O_CLOEXEC) == 0, "pipe2");

    // Both lists are built before the fork: in the child, allocating memory could block on a lock
    // that another thread held at that moment.
    std::vector<char*> argv = c_strings(options.argv);
    std::vector<char*> envp = c_strings(options.environment);
    const pid_t child = fork();
    check(child >= 0, "fork");
    if (child == 0) {
        if (!options.leads_session)
            run_supervisor(master_, slave, status[1], error[1], options.job_control, argv.data(), envp.data());
        ::close(master_);
        if (login_tty(slave) != 0) _exit(126);
        exec_program(status[1], error[1], argv.data(), envp.data());
    }
    if (options.leads_session) {
        pid_ = child;
        // With no supervisor to report the end, a pidfd does so by becoming readable when the
        // child ends. Stops and continues are not reported this way.
        exit_watch_ = static_cast<int>(syscall(SYS_pidfd_open, child, 0));
        check(exit_watch_ >= 0, "pidfd_open");
    } else {
        supervisor_ = child;
    }

    ::close(slave);
    ::close(status[1]);
    // The parent's copies of the write ends must go, or its reads would never see the end of these
    // pipes.
    if (error[1] >= 0) ::close(error[1]);
    status_pipe_ = status[0];
    error_pipe_ = error[0];
    if (options.stamp_reads_apart) {
        // The wake pipe is non-blocking at both ends: pump drains it until a read fails, and a
        // full pipe must not hold up the stamping thread.
        check(pipe2(stamper_wake_, O_CLOEXEC | O_NONBLOCK) == 0, "pipe2");
        check(pipe2(stamper_stop_, O_CLOEXEC) == 0, "pipe2");
        stamper_ = std::thread([this] { stamp_reads(); });
    }
    // A session leader's pid_ is set above while a supervised one arrives over the pipe, so both
    // it and the exec time are awaited.
    if (!wait_until([this] { return (pid_ > 0 && exec_time_known_) || ended_; }) || pid_ <= 0) {
        // A constructor that throws runs no destructor: the stamping thread is stopped here.
        stop_stamping();
        throw std::runtime_error("the program was not started: " + options.argv.front());
    }
}

pty_session::~pty_session() {
    if (pid_ > 0 && !ended_) {
        // A session leader's process group holds what it started too.
        kill(leads_session_ ? -pid_ : pid_, SIGKILL);
        if (leads_session_) waitpid(pid_, nullptr, 0);
    }
    // The supervisor leaves once it has reaped the program, so this wait has to follow the kill.
    if (supervisor_ > 0) waitpid(supervisor_, nullptr, 0);
    // The thread polls master_, so it must be gone before that descriptor is closed.
    stop_stamping();
    for (int fd : {master_, status_pipe_, error_pipe_, exit_watch_})
        if (fd >= 0) ::close(fd);
}

void pty_session::read_status() {
    report r{};
    ssize_t n = ::read(status_pipe_, &r, sizeof r);
    if (n < 0 && errno == EINTR) return;
    if (n != static_cast<ssize_t>(sizeof r)) {
        // Every writer has gone: the supervisor leaves only after the program has ended.
        ::close(status_pipe_);
        status_pipe_ = -1;
        if (supervisor_ > 0) waitpid(supervisor_, nullptr, 0);
        supervisor_ = -1;
        return;
    }
    if (r.tag == report::pid) {
        pid_ = static_cast<pid_t>(r.value);
    } else if (r.tag == report::exec_time) {
        exec_time_ = steady::time_point(
            std::chrono::duration_cast<steady::duration>(std::chrono::nanoseconds(r.value)));
        exec_time_known_ = true;
    } else if (WIFSTOPPED(r.value)) {
        stopped_ = true;
    } else if (WIFCONTINUED(r.value)) {
        stopped_ = false;
    } else {
        stopped_ = false;
        ended_ = true;
        status_ = static_cast<int>(r.value);
    }
}

void pty_session::read_exit() {
    int status = 0;
    // WNOHANG keeps this from blocking if the child has not ended yet. wait4 reaps it and also
    // fills in its resource usage, which waitpid does not offer.
    if (wait4(pid_, &status, WNOHANG, &usage_) != pid_) return;
    ended_ = true;
    status_ = status;
    ::close(exit_watch_);
    exit_watch_ = -1;
}

// Both ways of reading meet here, and an empty string means the end in each. For a stamped read,
// arrived lies before this call.
void pty_session::take_output(steady::time_point arrived, std::string_view bytes) {
    if (bytes.empty()) {
        // Every holder of the terminal's other side has closed it (EIO).
        master_open_ = false;
        return;
    }
    last_output_time_ = arrived;
    ++reads_;
    output_ += bytes;
    screen_.feed(bytes);
}

void pty_session::stamp_reads() {
    char buffer[65536];
    for (;;) {
        pollfd fds[2] = {{master_, POLLIN, 0}, {stamper_stop_[0], POLLIN, 0}};
        if (poll(fds, 2, -1) < 0 && errno != EINTR) return;
        // The stop pipe is looked at before the terminal, so steady output cannot delay the stop.
        // After an interrupted poll both revents are still zero and the loop goes round.
        if (fds[1].revents) return;
        if (!fds[0].revents) continue;
        ssize_t n = ::read(master_, buffer, sizeof buffer);
        if (n < 0 && (errno == EINTR || errno == EAGAIN)) continue;
        // The time is taken before the lock, so waiting for the lock does not shift it.
        stamped_read read{steady::now(), n > 0 ? std::string(buffer, static_cast<std::size_t>(n)) : std::string()};
        {
            std::lock_guard held(stamped_lock_);
            stamped_.push_back(std::move(read));
        }
        char b = 1;
        // The read is queued before the byte is sent, so a woken pump finds it. If the pipe is
        // full the byte is lost, but the pipe is readable anyway.
        [[maybe_unused]] ssize_t woke = ::write(stamper_wake_[1], &b, 1);
        if (n <= 0) return;
    }
}

void pty_session::stop_stamping() {
    // Without a running thread there is nothing to do, so hang_up and the destructor can both call
    // this.
    if (!stamper_.joinable()) return;
    char b = 1;
    [[maybe_unused]] ssize_t told = ::write(stamper_stop_[1], &b, 1);
    stamper_.join();
    for (int* pipe : {stamper_wake_, stamper_stop_})
        for (int i = 0; i < 2; ++i) ::close(std::exchange(pipe[i], -1));
}

bool pty_session::take_stamped_read() {
    std::unique_lock held(stamped_lock_);
    if (stamped_.empty()) return false;
    const stamped_read read = std::move(stamped_.front());
    stamped_.pop_front();
    // The lock is dropped before the bytes are handled, so the thread can go on queueing while the
    // screen works through them.
    held.unlock();
    take_output(read.arrived, read.bytes);
    return true;
}

// Handles one round of events, waiting no longer than the deadline. False means that nothing came
// in time, the poll failed or was interrupted, or no descriptor is left.
bool pty_session::pump(steady::time_point deadline) {
    const bool stamped = stamper_wake_[0] >= 0;
    // One stamped read at a time, so a condition is looked at after each.
    if (stamped && take_stamped_read()) return true;
    pollfd fds[4];
    nfds_t count = 0;
    if (master_open_) fds[count++] = {stamped ? stamper_wake_[0] : master_, POLLIN, 0};
    if (status_pipe_ >= 0) fds[count++] = {status_pipe_, POLLIN, 0};
    if (error_pipe_ >= 0) fds[count++] = {error_pipe_, POLLIN, 0};
    if (exit_watch_ >= 0) fds[count++] = {exit_watch_, POLLIN, 0};
    if (count == 0) return false;

    // Rounding up matters: 0.4 ms cut to 0 would make callers spin until the deadline. A deadline
    // already past gives 0, a poll that only looks.
    auto left = std::chrono::ceil<milliseconds>(deadline - steady::now()).count();
    int ready = poll(fds, count, static_cast<int>(std::max<long>(left, 0)));
    if (ready <= 0) return false;

    char buffer[65536];
    for (nfds_t i = 0; i < count; ++i) {
        // A closed pipe may show POLLHUP without POLLIN; it still has to be read for its end to be
        // noticed.
        if (!(fds[i].revents & (POLLIN | POLLHUP | POLLERR))) continue;
        if (fds[i].fd == status_pipe_) {
            read_status();
            continue;
        }
        if (fds[i].fd == exit_watch_) {
            read_exit();
            continue;
        }
        if (stamped && fds[i].fd == stamper_wake_[0]) {
            while (::read(stamper_wake_[0], buffer, sizeof buffer) > 0) {
            }
            // Several wake bytes may have been drained for this one read; the other reads stay
            // queued and are taken at the start of later calls.
            take_stamped_read();
            continue;
        }
        ssize_t n = ::read(fds[i].fd, buffer, sizeof buffer);
        if (n < 0 && (errno == EINTR || errno == EAGAIN)) continue;
        if (fds[i].fd == master_) {
            take_output(steady::now(), std::string_view(buffer, n > 0 ? static_cast<std::size_t>(n) : 0));
        } else if (n > 0) {
            error_output_.append(buffer, static_cast<std::size_t>(n));
        } else {
            ::close(error_pipe_);
            error_pipe_ = -1;
        }
    }
    return true;
}

bool pty_session::nothing_left_to_read() const {
    return !master_open_ && status_pipe_ < 0 && error_pipe_ < 0 && exit_watch_ < 0;
}

bool pty_session::wait_until(const std::function<bool()>& condition, milliseconds timeout) {
    const auto deadline = steady::now() + timeout;
    for (;;) {
        if (condition()) return true;
        if (steady::now() >= deadline) return false;
        // A false pump may be just a timeout or an interrupted poll, so waiting ends here only
        // when no source is open. The last events may have met the condition, hence the final
        // look.
        if (!pump(deadline) && nothing_left_to_read()) return condition();
    }
}

bool pty_session::wait_for_text(int row, int column, std::string_view text, milliseconds timeout) {
    const int length = static_cast<int>(text.size());
    return wait_until([&] { return screen_.text(row, column, length).starts_with(text); }, timeout);
}

bool pty_session::wait_for_bells(int count, milliseconds timeout) {
    return wait_until([&] { return screen_.bells() >= count; }, timeout);
}

bool pty_session::wait_quiet(milliseconds quiet, milliseconds timeout) {
    const auto deadline = steady::now() + timeout;
    // Every event starts the quiet time again: with quiet at 100 ms and output at 0, 60 and 120
    // ms, the result is true at about 220 ms.
    while (steady::now() < deadline)
        if (!pump(std::min(steady::now() + quiet, deadline))) return true;
    return false;
}

bool pty_session::wait_for_exit(milliseconds timeout) {
    // The program's last output may still be unread when its end is reported, so both the terminal
    // and the error pipe must have closed as well.
    return wait_until([this] { return ended_ && !master_open_ && error_pipe_ < 0; }, timeout);
}

bool pty_session::wait_for_stop(milliseconds timeout) {
    return wait_until([this] { return stopped_; }, timeout);
}

std::size_t pty_session::unread_input() const {
    // Without O_NOCTTY, a session leader that has no terminal could acquire this one as its own by
    // opening it.
    int fd = ::open(slave_name_.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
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
    // Reading input shows in no output: look again and again, counting only the time the program
    // could have read.
    steady::duration idle{};
    for (steady::time_point last = steady::now();;) {
        if (unread_input() == 0) return true;
        const steady::time_point now = steady::now();
        // Time seen in state R does not count: 500 ms there and 20 ms asleep add only 20 ms to
        // idle. A process that is gone counts as idle, so the loop still ends.
        if (proc::state(pid_) != 'R') idle += now - last;
        if (idle >= timeout) return false;
        last = now;
        // Output is read between looks, since a program blocked on writing to a full terminal
        // would never get to its input.
        if (!pump(now + milliseconds{2}) && nothing_left_to_read()) return unread_input() == 0;
    }
}

void pty_session::send(std::string_view bytes) {
    if (send_not_before_) {
        // Keep reading the output while the Esc stands alone.
        while (steady::now() < *send_not_before_) pump(*send_not_before_);
        send_not_before_.reset();
    }
    // A write may take only part of the bytes; the rest goes round again.
    while (!bytes.empty()) {
        ssize_t n = ::write(master_, bytes.data(), bytes.size());
        if (n < 0 && errno == EINTR) continue;
        check(n > 0, "write to the terminal");
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
}

void pty_session::send_escape() {
    send("\x1b");
    // Only the time is noted here. The next send does the waiting, so an Esc sent last costs no
    // delay.
    send_not_before_ = steady::now() + escape_gap;
}

void pty_session::resize(int rows, int columns) {
    // What was drawn for the old size is read at the old size.
    while (pump(steady::now())) {
    }
    // The screen takes the new size first, because the ioctl below signals the change and the
    // program may redraw at once.
    screen_.resize(rows, columns);
    winsize size{static_cast<unsigned short>(rows), static_cast<unsigned short>(columns), 0, 0};
    check(ioctl(master_, TIOCSWINSZ, &size) == 0, "TIOCSWINSZ");
}

void pty_session::signal(int sig) { check(kill(pid_, sig) == 0, "kill"); }

void pty_session::hang_up() {
    // The thread must stop before the close, or it could poll a descriptor number that has since
    // been given to another file.
    stop_stamping();
    ::close(master_);
    master_ = -1;
    master_open_ = false;
}

termios pty_session::modes() const {
    termios now{};
    // The modes are read through the master, so after hang_up this throws.
    check(tcgetattr(master_, &now) == 0, "tcgetattr");
    return now;
}

} // namespace e2e
