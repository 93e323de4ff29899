#pragma once
// The signals the terminal handles: a fatal one gives the terminal back and then ends the program
// as it would have, Ctrl-Z gives it back and stops, SIGCONT takes it again, SIGWINCH asks for a
// redraw. Worker threads are created with these signals blocked, so a signal from outside (kill,
// the terminal, a timer) is handled on the main thread; only a fault is handled where it happens.

#include <csignal>

#include "console/model/result.hpp"

namespace console {

// What the handlers do to the terminal; all must be async-signal-safe.
struct signal_hooks {
    void (*release)();          // back to cooked mode and the main screen; nothing when already released
    bool (*reclaim)();          // raw mode and the alternate screen again (false: the terminal refused)
    void (*ending)() = nullptr; // once released, when a signal ends the program: what must still be said
};

// Installs the handlers, or says why it could not. A signal ignored when the program started
// (nohup, say) stays ignored.
result<void> install_signal_handlers(signal_hooks hooks);

// Restores the default actions, releasing the terminal while a fatal signal would still restore it.
void uninstall_signal_handlers();

// Before another program starts in this one's place: SIGPIPE as this program found it, whatever
// the libraries made of it (CUPS ignores it), and the signal mask it started with.
void restore_inherited_signals();

// Becomes readable when a handled signal asks the main loop to look at the terminal.
int signal_wake_fd();

// Whether a resize or a continue is waiting to be handled.
bool redraw_requested();

// Empties the wake descriptor; whether a redraw was requested since the last call.
bool take_redraw_request();

// While it lives, the calling thread blocks every handled signal a thread does not raise on
// itself; a thread created meanwhile inherits that mask.
class worker_signal_mask {
public:
    worker_signal_mask();
    ~worker_signal_mask();
    worker_signal_mask(const worker_signal_mask&) = delete;
    worker_signal_mask& operator=(const worker_signal_mask&) = delete;

private:
    sigset_t saved_;
};

} // namespace console
