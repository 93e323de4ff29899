/*
 * Plays a program's devices from one queue of keys, each marked as typed ahead or not, and records
 * pages, beeps and sleep. Time moves only through sleep_until.
 */
#include "console/scripted/scripted.hpp"

namespace console {

void scripted_devices::type(std::string_view keys) {
    for (char c : keys) keys_.push_back({static_cast<key>(c), false});
}

void scripted_devices::type_ahead(std::string_view keys) {
    for (char c : keys) keys_.push_back({static_cast<key>(c), true});
}

void scripted_devices::present(const screen& page, bool bell) {
    ++frames;
    // Kept because next_key is given no page but must record the one on show.
    last_page_ = page;
    if (bell) {
        ++beeps;
        pages_at_beeps.push_back(page);
    }
}

std::optional<key> scripted_devices::next_key(bool wait) {
    // Only the front key counts: one typed ahead stays hidden from a poll while a plain key stands
    // before it.
    if (!wait && (keys_.empty() || !keys_.front().ahead)) return std::nullopt;
    // Recorded before the empty check, so the wait that exhausts the script leaves its page too.
    if (wait) pages_at_keys.push_back(last_page_);
    if (keys_.empty()) throw script_exhausted();
    key k = keys_.front().k;
    keys_.pop_front();
    return k;
}

void scripted_devices::sleep_until(time_point when) {
    if (when > clock_) {
        slept += when - clock_;
        clock_ = when;
    }
}

void scripted_devices::replace_process(std::string_view name, std::string_view kept_text,
                                       const std::optional<std::string>&) {
    // The views are copied into strings, which outlive the unwinding of the caller's text.
    throw program_started{std::string(name), std::string(kept_text)};
}

} // namespace console
