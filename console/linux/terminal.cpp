#include "console/linux/terminal.hpp"

#include <array>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/timerfd.h>
#include <termios.h>
#include <unistd.h>
#include <utility>

#include "console/linux/exit_note.hpp"
#include "console/linux/signals.hpp"
#include "console/linux/system_failure.hpp"
#include "console/linux/write_fully.hpp"

namespace console {
namespace {

// What the signal handlers need; set before they are installed.
struct shared_state {
    int in_fd = 0;
    int out_fd = 1;
    termios original{};
    termios raw{};
    // The terminal's own bytes for taking it and giving it back (terminal_description).
    std::string enter;
    std::string leave;
    volatile sig_atomic_t raw_active = 0;
    // The taking sequence goes out with the next frame, in the same write.
    volatile sig_atomic_t take_pending = 0;
    // The taking sequence has gone out: the giving-back one must follow.
    volatile sig_atomic_t screen_taken = 0;
};
shared_state state;

// Async-signal-safe: tcsetattr, again when a signal interrupts it.
bool set_modes(const termios& modes) {
    while (tcsetattr(state.in_fd, TCSADRAIN, &modes) != 0)
        if (errno != EINTR) return false;
    return true;
}

// Async-signal-safe: only write and tcsetattr. The page is cleared before the main screen comes
// back (the giving-back sequence), so a terminal that ignores the alternate screen is left clean.
void leave_raw_mode() {
    if (!state.raw_active) return;
    state.take_pending = 0;
    if (state.screen_taken) write_fully(state.out_fd, state.leave);
    state.screen_taken = 0;
    // Modes that cannot be set back belong to a terminal that has gone: nothing is left to mend.
    if (!set_modes(state.original)) return;
    state.raw_active = 0;
}

// Async-signal-safe: only tcsetattr; false when the terminal refuses raw modes. Marked taken
// first, so that a signal ending the program halfway still gives the terminal back. The
// terminal's own taking sequence waits for the next frame, which a taken terminal always gets
// at once.
bool take_raw_mode() {
    if (state.raw_active) return true;
    state.raw_active = 1;
    if (!set_modes(state.raw)) {
        state.raw_active = 0;
        return false;
    }
    state.take_pending = 1;
    return true;
}

void window_size(int& rows, int& columns) {
    winsize ws{};
    if (ioctl(state.out_fd, TIOCGWINSZ, &ws) == 0 && ws.ws_row > 0 && ws.ws_col > 0) {
        rows = ws.ws_row;
        columns = ws.ws_col;
    }
}

// The absolute timer that ends timed waits: ppoll's own timeout may end as much as 0.1% of its
// length late, which a melody slept in one wait would show. Made once, kept for the process.
int wait_timer = -1;

// Sets the wait timer to go off at `deadline` on the program's clock (CLOCK_MONOTONIC).
bool arm_wait_timer(time_point deadline) {
    const auto since = std::chrono::duration_cast<std::chrono::nanoseconds>(deadline.time_since_epoch());
    itimerspec when{};
    when.it_value.tv_sec = static_cast<time_t>(since.count() / 1000000000);
    when.it_value.tv_nsec = static_cast<long>(since.count() % 1000000000);
    return timerfd_settime(wait_timer, TFD_TIMER_ABSTIME, &when, nullptr) == 0;
}

// ppoll on two descriptors until `deadline` (forever when empty); the number of them ready, 0 on
// timeout. A deadline already past looks without waiting.
int poll_until(std::array<pollfd, 2>& fds, std::optional<time_point> deadline) {
    for (;;) {
        std::array<pollfd, 3> watched = {fds[0], fds[1], {wait_timer, POLLIN, 0}};
        timespec no_wait{};
        const bool due = deadline && *deadline <= std::chrono::steady_clock::now();
        // A timer that cannot be set is a clock gone wrong: the wait ends as if it had gone off.
        if (deadline && !due && !arm_wait_timer(*deadline)) return 0;
        const int n = ppoll(watched.data(), deadline && !due ? 3 : 2, due ? &no_wait : nullptr, nullptr);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return 0;
        fds[0].revents = watched[0].revents;
        fds[1].revents = watched[1].revents;
        return (fds[0].revents != 0) + (fds[1].revents != 0);
    }
}

} // namespace

terminal::terminal(terminal_description description)
    : description_(std::move(description)), renderer_(description_), decoder_(description_.keys) {}

result<std::unique_ptr<terminal>> terminal::take(terminal_description description) {
    if (tcgetattr(state.in_fd, &state.original) != 0) return system_failure("cannot read the terminal's modes");
    state.raw = state.original;
    state.raw.c_iflag &= ~static_cast<tcflag_t>(IXON | ICRNL | INLCR | IGNCR | ISTRIP);
    state.raw.c_oflag &= ~static_cast<tcflag_t>(OPOST);
    state.raw.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO | IEXTEN);
    state.raw.c_cc[VMIN] = 1;
    state.raw.c_cc[VTIME] = 0;
    if (wait_timer < 0 && (wait_timer = timerfd_create(CLOCK_MONOTONIC, TFD_CLOEXEC)) < 0)
        return system_failure("cannot make the timer that timed waits end by");
    state.enter = taking_sequence(description);
    state.leave = giving_back_sequence(description);
    std::unique_ptr<terminal> taken(new terminal(std::move(description)));
    if (const result<void> handled = install_signal_handlers({leave_raw_mode, take_raw_mode, write_exit_note});
        !handled)
        return failure{handled.error()};
    if (!take_raw_mode()) {
        failure why = system_failure("cannot set the terminal's modes");
        uninstall_signal_handlers();
        return why;
    }
    taken->active_ = true;
    window_size(taken->rows_, taken->columns_);
    return taken;
}

terminal::~terminal() { restore(); }

void terminal::restore() {
    if (!active_) return;
    active_ = false;
    uninstall_signal_handlers();
}

void terminal::write_all(const std::string& bytes) { write_fully(state.out_fd, bytes); }

void terminal::present(const screen& page, bool bell) {
    last_page_ = &page;
    const bool notice_shown = !renderer_.page_fits();
    std::string out;
    if (state.take_pending) {
        // Marked first: a signal from here on gives the terminal back whole.
        state.screen_taken = 1;
        state.take_pending = 0;
        out = state.enter;
        renderer_.terminal_taken();
    }
    out += renderer_.frame(page, rows_, columns_);
    if (bell) out += description_.bell;
    if (!out.empty()) write_all(out);
    // The page is back: keys typed under the notice and still unread (during a pause) answer nothing.
    if (notice_shown && renderer_.page_fits()) {
        decoder_.clear();
        // Only a terminal that has gone cannot be flushed; the next read finds that.
        if (tcflush(state.in_fd, TCIFLUSH) != 0) return;
    }
}

void terminal::redraw() {
    renderer_.invalidate();
    if (last_page_) present(*last_page_, false);
}

void terminal::handle_signals() {
    // A new size, or the terminal back after a stop: measure it and draw everything again.
    if (take_redraw_request()) {
        window_size(rows_, columns_);
        redraw();
    }
}

time_point terminal::now() { return std::chrono::steady_clock::now(); }

bool terminal::wait_for_input(std::optional<time_point> deadline) {
    for (;;) {
        std::array<pollfd, 2> fds = {{{state.in_fd, POLLIN, 0}, {signal_wake_fd(), POLLIN, 0}}};
        if (poll_until(fds, deadline) == 0) return false;
        // A signal that came with the input has run its handler but may be missing from revents:
        // the flags tell. A redraw may have discarded the waiting input: look again before reading.
        if (fds[1].revents || redraw_requested()) {
            handle_signals();
            continue;
        }
        if (fds[0].revents) return true;
    }
}

void terminal::sleep_until(time_point when) {
    // Keys typed meanwhile are read as they come and kept (up to the decoder's bound), so the
    // terminal's own queue never fills and a signal key behind a paste acts at once.
    while (now() < when)
        if (wait_for_input(when)) read_input();
}

void terminal::end_without_terminal() {
    restore();
    // A report the print service has not had is said to be lost, as at any other ending.
    write_exit_note();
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
    decoder_.push(std::string_view(buffer, static_cast<std::size_t>(n)));
}

std::optional<key> terminal::next_key(bool wait) {
    for (;;) {
        if (auto k = decoder_.next()) return k;
        if (!renderer_.page_fits()) decoder_.clear();
        // What the terminal holds comes first: the rest of a sequence cut by a read, or by slow
        // handling of the keys before it, may be waiting there.
        if (wait_for_input(now())) {
            read_input();
            continue;
        }
        if (auto k = decoder_.next_when_idle(now())) return k;
        const std::optional<time_point> deadline = decoder_.deadline();
        if (!wait && !deadline) return std::nullopt;
        if (wait_for_input(deadline)) read_input();
    }
}

} // namespace console
