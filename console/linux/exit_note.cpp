#include "console/linux/exit_note.hpp"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <mutex>
#include <unistd.h>

namespace console {
namespace {

// Two buffers: a setter fills the one not shown, then shows it, so that a signal handler never
// reads a line half written.
struct note_buffer {
    char text[512];
    std::size_t length;
};
note_buffer buffers[2];
std::atomic<int> shown{-1};
std::mutex setting;

} // namespace

void set_exit_note(std::string_view line) {
    std::lock_guard held(setting);
    if (line.empty()) {
        shown.store(-1);
        return;
    }
    const int next = shown.load() == 0 ? 1 : 0;
    note_buffer& b = buffers[next];
    b.length = std::min(line.size(), sizeof b.text - 1);
    std::memcpy(b.text, line.data(), b.length);
    b.text[b.length++] = '\n';
    shown.store(next);
}

void write_exit_note() {
    const int index = shown.load();
    if (index < 0) return;
    const note_buffer& b = buffers[index];
    // A standard error that takes nothing (closed, or the terminal gone) leaves no one to tell.
    [[maybe_unused]] ssize_t n = ::write(2, b.text, b.length);
}

} // namespace console
