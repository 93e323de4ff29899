#include "console/terminal.hpp"

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include "console/terminfo.hpp"

namespace console {
namespace {

constexpr char enter_sequence[] = "\x1b[?1049h\x1b[?7l\x1b[?25l\x1b[H";
constexpr char leave_sequence[] = "\x1b[0m\x1b[?25h\x1b[?7h\x1b[?1049l";

// What the signal handlers need; set before they are installed.
struct shared_state {
    int in_fd = 0;
    int out_fd = 1;
    termios original{};
    termios raw{};
    int wake_pipe[2] = {-1, -1};
    volatile sig_atomic_t raw_active = 0;
    volatile sig_atomic_t resized = 0;
    volatile sig_atomic_t continued = 0;
};
shared_state state;

void write_raw(const char* bytes, std::size_t length) {
    while (length > 0) {
        ssize_t n = ::write(state.out_fd, bytes, length);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return;
        bytes += n;
        length -= static_cast<std::size_t>(n);
    }
}

// Async-signal-safe: only write and tcsetattr.
void leave_raw_mode() {
    if (!state.raw_active) return;
    write_raw(leave_sequence, sizeof leave_sequence - 1);
    tcsetattr(state.in_fd, TCSADRAIN, &state.original);
    state.raw_active = 0;
}

void enter_raw_mode() {
    tcsetattr(state.in_fd, TCSADRAIN, &state.raw);
    write_raw(enter_sequence, sizeof enter_sequence - 1);
    state.raw_active = 1;
}

void wake() {
    char b = 1;
    [[maybe_unused]] ssize_t n = ::write(state.wake_pipe[1], &b, 1);
}

// Give the terminal back, then die of the same signal as if nothing had caught it.
void on_fatal_signal(int sig) {
    int saved = errno;
    leave_raw_mode();
    signal(sig, SIG_DFL);
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, sig);
    sigprocmask(SIG_UNBLOCK, &set, nullptr);
    raise(sig);
    errno = saved;
}

void install(int sig, void (*handler)(int)) {
    struct sigaction action {};
    action.sa_handler = handler;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    sigaction(sig, &action, nullptr);
}

void on_stop(int) {
    int saved = errno;
    leave_raw_mode();
    signal(SIGTSTP, SIG_DFL);
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, SIGTSTP);
    sigprocmask(SIG_UNBLOCK, &set, nullptr);
    raise(SIGTSTP);
    // An orphaned process group is never stopped: take the terminal back at once.
    if (!state.raw_active) {
        enter_raw_mode();
        state.continued = 1;
        wake();
    }
    // Running again after `fg`.
    install(SIGTSTP, on_stop);
    errno = saved;
}

void on_continue(int) {
    int saved = errno;
    if (!state.raw_active) enter_raw_mode();
    state.continued = 1;
    wake();
    errno = saved;
}

void on_resize(int) {
    int saved = errno;
    state.resized = 1;
    wake();
    errno = saved;
}

// Every signal whose default action ends the program, but SIGPIPE, SIGPROF and SIGIO: the print,
// audio and profiling libraries that meet those set them up themselves.
constexpr int fatal_signals[] = {SIGINT,  SIGTERM, SIGHUP,  SIGQUIT, SIGSEGV,   SIGABRT, SIGBUS,    SIGFPE, SIGILL, SIGTRAP,
                                 SIGSYS,  SIGUSR1, SIGUSR2, SIGALRM, SIGVTALRM, SIGXCPU, SIGSTKFLT, SIGPWR, SIGXFSZ};

// A signal ignored when the program started (nohup, say) stays ignored.
bool was_ignored(int sig) {
    struct sigaction current {};
    sigaction(sig, nullptr, &current);
    return current.sa_handler == SIG_IGN;
}

void window_size(int& rows, int& columns) {
    winsize ws{};
    if (ioctl(state.out_fd, TIOCGWINSZ, &ws) == 0 && ws.ws_row > 0 && ws.ws_col > 0) {
        rows = ws.ws_row;
        columns = ws.ws_col;
    }
}

bool env_set(const char* value) { return value && *value; }

// ppoll until `deadline` (forever when empty); the number of ready descriptors, 0 on timeout.
int poll_until(pollfd* fds, nfds_t count, std::optional<time_point> deadline) {
    for (;;) {
        timespec ts{};
        timespec* timeout = nullptr;
        if (deadline) {
            auto left = std::chrono::duration_cast<std::chrono::nanoseconds>(*deadline - std::chrono::steady_clock::now());
            if (left.count() < 0) left = std::chrono::nanoseconds::zero();
            ts.tv_sec = static_cast<time_t>(left.count() / 1000000000);
            ts.tv_nsec = static_cast<long>(left.count() % 1000000000);
            timeout = &ts;
        }
        int n = ppoll(fds, count, timeout, nullptr);
        if (n >= 0) return n;
        if (errno != EINTR) return 0;
    }
}

} // namespace

terminal_probe probe_terminal() {
    if (!isatty(0) || !isatty(1)) return {std::nullopt, "standard input and output must be a terminal"};
    const char* term = std::getenv("TERM");
    if (!env_set(term)) return {std::nullopt, "TERM is not set"};
    if (std::strcmp(term, "dumb") == 0) return {std::nullopt, "the terminal type \"dumb\" cannot show a full screen"};
    std::optional<int> colours = terminfo_colours(term);
    if (!colours) return {std::nullopt, std::string("the terminal type \"") + term + "\" is unknown"};
    colour_mode mode = choose_colour_mode(*colours, std::getenv("COLORTERM"), std::getenv("NO_COLOR"));
    return {terminal_facts{mode, mode == colour_mode::monochrome}, {}};
}

terminal::terminal(terminal_facts facts) : facts_(facts), renderer_(facts.mode) {
    tcgetattr(state.in_fd, &state.original);
    state.raw = state.original;
    state.raw.c_iflag &= ~static_cast<tcflag_t>(IXON | ICRNL | INLCR | IGNCR | ISTRIP);
    state.raw.c_oflag &= ~static_cast<tcflag_t>(OPOST);
    state.raw.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO | IEXTEN);
    state.raw.c_cc[VMIN] = 1;
    state.raw.c_cc[VTIME] = 0;
    if (pipe2(state.wake_pipe, O_NONBLOCK | O_CLOEXEC) != 0) std::abort();
    for (int sig : fatal_signals)
        if (!was_ignored(sig)) install(sig, on_fatal_signal);
    install(SIGTSTP, on_stop);
    install(SIGCONT, on_continue);
    install(SIGWINCH, on_resize);
    enter_raw_mode();
    active_ = true;
    window_size(rows_, columns_);
}

terminal::~terminal() { restore(); }

void terminal::restore() {
    if (!active_) return;
    active_ = false;
    for (int sig : {SIGTSTP, SIGCONT, SIGWINCH}) signal(sig, SIG_DFL);
    leave_raw_mode();
    for (int sig : fatal_signals) {
        struct sigaction current {};
        sigaction(sig, nullptr, &current);
        if (current.sa_handler == on_fatal_signal) signal(sig, SIG_DFL);
    }
}

void terminal::write_all(const std::string& bytes) { write_raw(bytes.data(), bytes.size()); }

void terminal::present(const screen& page, bool bell) {
    last_page_ = &page;
    const bool notice_shown = !renderer_.page_fits();
    std::string out = renderer_.frame(page, rows_, columns_);
    if (bell) out += '\a';
    if (!out.empty()) write_all(out);
    // The page is back: keys typed under the notice and still unread (during a pause) answer nothing.
    if (notice_shown && renderer_.page_fits()) {
        tcflush(state.in_fd, TCIFLUSH);
        decoder_.clear();
    }
}

void terminal::redraw() {
    renderer_.invalidate();
    if (last_page_) present(*last_page_, false);
}

void terminal::handle_signals() {
    char drain[64];
    while (::read(state.wake_pipe[0], drain, sizeof drain) > 0) {
    }
    // A new size, or the terminal back after a stop: measure it and draw everything again.
    if (state.resized || state.continued) {
        state.resized = 0;
        state.continued = 0;
        window_size(rows_, columns_);
        redraw();
    }
}

time_point terminal::now() { return std::chrono::steady_clock::now(); }

bool terminal::wait_for_input(std::optional<time_point> deadline) {
    for (;;) {
        pollfd fds[2] = {{state.in_fd, POLLIN, 0}, {state.wake_pipe[0], POLLIN, 0}};
        if (poll_until(fds, 2, deadline) == 0) return false;
        // A signal that came with the input has run its handler but may be missing from revents:
        // the flags tell. A redraw may have discarded the waiting input: look again before reading.
        if (fds[1].revents || state.resized || state.continued) {
            handle_signals();
            continue;
        }
        if (fds[0].revents) return true;
    }
}

void terminal::sleep_until(time_point when) {
    // Only signals and a hangup end the wait early; typed keys stay queued in the terminal, so
    // the terminal is watched for nothing but its hangup (reported whatever the events asked).
    while (now() < when) {
        pollfd fds[2] = {{state.wake_pipe[0], POLLIN, 0}, {state.in_fd, 0, 0}};
        if (poll_until(fds, 2, when) == 0) continue;
        if (fds[1].revents) end_without_terminal();
        if (fds[0].revents) handle_signals();
    }
}

void terminal::end_without_terminal() {
    restore();
    std::_Exit(1);
}

void terminal::read_input() {
    char buffer[256];
    ssize_t n = ::read(state.in_fd, buffer, sizeof buffer);
    if (n < 0 && (errno == EINTR || errno == EAGAIN)) return;
    // The terminal has gone (hung up or closed): nothing more can happen.
    if (n <= 0) end_without_terminal();
    // Keys typed while the size notice shows are dropped, so nothing is answered unseen.
    if (!renderer_.page_fits()) return;
    decoder_.push(std::string_view(buffer, static_cast<std::size_t>(n)), now());
}

std::optional<key> terminal::next_key(bool wait) {
    for (;;) {
        if (auto k = decoder_.next(now())) return k;
        if (!renderer_.page_fits()) decoder_.clear();
        std::optional<time_point> deadline = decoder_.deadline();
        if (!wait && !deadline) deadline = now();
        if (wait_for_input(deadline)) {
            read_input();
        } else if (!wait && decoder_.empty()) {
            return std::nullopt;
        }
    }
}

} // namespace console
