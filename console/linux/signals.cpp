#include "console/linux/signals.hpp"

#include <cerrno>
#include <fcntl.h>
#include <optional>
#include <pthread.h>
#include <unistd.h>
#include <utility>

#include "console/linux/system_failure.hpp"

namespace console {
namespace {

// Every signal whose default action ends the program, but SIGPIPE (below), SIGPROF and SIGIO: the
// profiling libraries that meet those set them up themselves.
constexpr int fatal_signals[] = {SIGINT,    SIGTERM, SIGHUP,    SIGQUIT, SIGSEGV, SIGABRT, SIGBUS,
                                 SIGFPE,    SIGILL,  SIGTRAP,   SIGSYS,  SIGUSR1, SIGUSR2, SIGALRM,
                                 SIGVTALRM, SIGXCPU, SIGSTKFLT, SIGPWR,  SIGXFSZ};
constexpr int job_control_signals[] = {SIGTSTP, SIGCONT, SIGWINCH};

// A fault goes to the thread that caused it, blocked or not; blocked, the kernel would end the
// program without running the handler, and the terminal would stay raw.
constexpr int fault_signals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGTRAP, SIGSYS};

// Set before the handlers are installed.
signal_hooks hooks{};
int wake_pipe[2] = {-1, -1};
volatile sig_atomic_t redraw_wanted = 0;
// What the program was started with, for the program it starts.
bool pipe_ignored_at_start = false;
std::optional<sigset_t> mask_at_start;

void wake() {
    char b = 1;
    // A pipe too full to take the byte wakes the loop already.
    [[maybe_unused]] ssize_t n = ::write(wake_pipe[1], &b, 1);
}

bool install(int sig, void (*handler)(int)) {
    struct sigaction action {};
    action.sa_handler = handler;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    return sigaction(sig, &action, nullptr) == 0;
}

// Async-signal-safe. Fails only for a signal that cannot be caught, which none here is.
void set_default(int sig) {
    struct sigaction action {};
    action.sa_handler = SIG_DFL;
    sigemptyset(&action.sa_mask);
    [[maybe_unused]] const int status = sigaction(sig, &action, nullptr);
}

// The handler in force; SIG_DFL when it cannot be read.
sighandler_t current_handler(int sig) {
    struct sigaction current {};
    if (sigaction(sig, nullptr, &current) != 0) return SIG_DFL;
    return current.sa_handler;
}

// Gives the terminal back, then lets `sig` do what it would have done had nothing caught it.
void release_and_raise(int sig) {
    hooks.release();
    set_default(sig);
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, sig);
    // Only an invalid request fails; the program must end all the same, as the signal would end it.
    if (pthread_sigmask(SIG_UNBLOCK, &set, nullptr) != 0 || raise(sig) != 0) _exit(128 + sig);
}

void on_fatal_signal(int sig) {
    int saved = errno;
    hooks.release();
    if (hooks.ending) hooks.ending();
    release_and_raise(sig);
    errno = saved;
}

// SIGPIPE sent from outside ends the program as SIGTERM does. The kernel's own, for a write to a
// pipe or socket nobody reads, names this process as its sender: it is passed over, and the write
// fails with EPIPE, as the print and audio libraries expect.
void on_broken_pipe(int sig, siginfo_t* info, void*) {
    if (info->si_code == SI_USER && info->si_pid == getpid()) return;
    on_fatal_signal(sig);
}

void on_continue(int) {
    int saved = errno;
    // A terminal that refuses raw modes has gone; the woken loop's next read finds that.
    if (hooks.reclaim()) redraw_wanted = 1;
    wake();
    errno = saved;
}

void on_stop(int sig) {
    int saved = errno;
    release_and_raise(sig);
    // Running again after `fg`; an orphaned process group is never stopped, and takes the terminal
    // back at once. The stop reset the handler to its default: the next Ctrl-Z needs it again.
    on_continue(SIGCONT);
    install(SIGTSTP, on_stop);
    errno = saved;
}

void on_resize(int) {
    int saved = errno;
    redraw_wanted = 1;
    wake();
    errno = saved;
}

bool is_fault(int sig) {
    for (int fault : fault_signals)
        if (sig == fault) return true;
    return false;
}

} // namespace

result<void> install_signal_handlers(signal_hooks given) {
    hooks = given;
    if (wake_pipe[0] < 0 && pipe2(wake_pipe, O_NONBLOCK | O_CLOEXEC) != 0)
        return system_failure("cannot make the pipe that signals wake the program by");
    sigset_t mask;
    if (pthread_sigmask(SIG_BLOCK, nullptr, &mask) == 0) mask_at_start = mask;
    pipe_ignored_at_start = current_handler(SIGPIPE) == SIG_IGN;
    for (int sig : fatal_signals)
        if (current_handler(sig) != SIG_IGN && !install(sig, on_fatal_signal))
            return system_failure("cannot handle a signal");
    if (!pipe_ignored_at_start) {
        struct sigaction action {};
        action.sa_sigaction = on_broken_pipe;
        sigemptyset(&action.sa_mask);
        action.sa_flags = SA_RESTART | SA_SIGINFO;
        if (sigaction(SIGPIPE, &action, nullptr) != 0) return system_failure("cannot handle a signal");
    }
    const std::pair<int, void (*)(int)> job_control[] = {
        {SIGTSTP, on_stop}, {SIGCONT, on_continue}, {SIGWINCH, on_resize}};
    for (auto [sig, handler] : job_control)
        if (!install(sig, handler)) return system_failure("cannot handle a signal");
    return {};
}

void uninstall_signal_handlers() {
    for (int sig : job_control_signals) set_default(sig);
    hooks.release();
    for (int sig : fatal_signals)
        if (current_handler(sig) == on_fatal_signal) set_default(sig);
    struct sigaction pipe {};
    if (sigaction(SIGPIPE, nullptr, &pipe) == 0 && (pipe.sa_flags & SA_SIGINFO) && pipe.sa_sigaction == on_broken_pipe)
        set_default(SIGPIPE);
}

// Neither call fails for a valid signal and mask.
void restore_inherited_signals() {
    install(SIGPIPE, pipe_ignored_at_start ? SIG_IGN : SIG_DFL);
    if (mask_at_start) {
        [[maybe_unused]] const int masked = pthread_sigmask(SIG_SETMASK, &*mask_at_start, nullptr);
    }
}

int signal_wake_fd() { return wake_pipe[0]; }

bool redraw_requested() { return redraw_wanted != 0; }

bool take_redraw_request() {
    char drain[64];
    while (::read(wake_pipe[0], drain, sizeof drain) > 0) {
    }
    if (!redraw_wanted) return false;
    redraw_wanted = 0;
    return true;
}

// pthread_sigmask fails only for an invalid request, and these are valid.
worker_signal_mask::worker_signal_mask() {
    sigset_t blocked;
    sigemptyset(&blocked);
    for (int sig : fatal_signals)
        if (!is_fault(sig)) sigaddset(&blocked, sig);
    for (int sig : job_control_signals) sigaddset(&blocked, sig);
    // A worker's own write to a closed socket still fails with EPIPE; its signal stays pending there.
    sigaddset(&blocked, SIGPIPE);
    [[maybe_unused]] const int status = pthread_sigmask(SIG_BLOCK, &blocked, &saved_);
}

worker_signal_mask::~worker_signal_mask() {
    [[maybe_unused]] const int status = pthread_sigmask(SIG_SETMASK, &saved_, nullptr);
}

} // namespace console
