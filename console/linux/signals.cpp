#include "console/linux/signals.hpp"

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <pthread.h>
#include <unistd.h>

namespace console {
namespace {

// Every signal whose default action ends the program, but SIGPIPE, SIGPROF and SIGIO: the print,
// audio and profiling libraries that meet those set them up themselves.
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

void wake() {
    char b = 1;
    [[maybe_unused]] ssize_t n = ::write(wake_pipe[1], &b, 1);
}

void install(int sig, void (*handler)(int)) {
    struct sigaction action {};
    action.sa_handler = handler;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    sigaction(sig, &action, nullptr);
}

bool was_ignored(int sig) {
    struct sigaction current {};
    sigaction(sig, nullptr, &current);
    return current.sa_handler == SIG_IGN;
}

// Gives the terminal back, then lets `sig` do what it would have done had nothing caught it.
void release_and_raise(int sig) {
    hooks.release();
    signal(sig, SIG_DFL);
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, sig);
    pthread_sigmask(SIG_UNBLOCK, &set, nullptr);
    raise(sig);
}

void on_fatal_signal(int sig) {
    int saved = errno;
    hooks.release();
    if (hooks.ending) hooks.ending();
    release_and_raise(sig);
    errno = saved;
}

void on_continue(int) {
    int saved = errno;
    hooks.reclaim();
    redraw_wanted = 1;
    wake();
    errno = saved;
}

void on_stop(int sig) {
    int saved = errno;
    release_and_raise(sig);
    // Running again after `fg`; an orphaned process group is never stopped, and takes the terminal
    // back at once.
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

void install_signal_handlers(signal_hooks given) {
    hooks = given;
    if (wake_pipe[0] < 0 && pipe2(wake_pipe, O_NONBLOCK | O_CLOEXEC) != 0) std::abort();
    for (int sig : fatal_signals)
        if (!was_ignored(sig)) install(sig, on_fatal_signal);
    install(SIGTSTP, on_stop);
    install(SIGCONT, on_continue);
    install(SIGWINCH, on_resize);
}

void uninstall_signal_handlers() {
    for (int sig : job_control_signals) signal(sig, SIG_DFL);
    hooks.release();
    for (int sig : fatal_signals) {
        struct sigaction current {};
        sigaction(sig, nullptr, &current);
        if (current.sa_handler == on_fatal_signal) signal(sig, SIG_DFL);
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

worker_signal_mask::worker_signal_mask() {
    sigset_t blocked;
    sigemptyset(&blocked);
    for (int sig : fatal_signals)
        if (!is_fault(sig)) sigaddset(&blocked, sig);
    for (int sig : job_control_signals) sigaddset(&blocked, sig);
    pthread_sigmask(SIG_BLOCK, &blocked, &saved_);
}

worker_signal_mask::~worker_signal_mask() { pthread_sigmask(SIG_SETMASK, &saved_, nullptr); }

} // namespace console
