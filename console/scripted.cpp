/*
 * Stands in for the terminal, the clock and program start with scripted keys and counters. Keys
 * typed ahead wait in their own queue and are handed out before the others.
 */
#include "console/scripted.hpp"

namespace console {

void scripted_devices::type(std::string_view keys) {
    for (char c : keys) keys_.push_back(static_cast<key>(c));
}

void scripted_devices::type_ahead(std::string_view keys) {
    for (char c : keys) ahead_.push_back(static_cast<key>(c));
}

void scripted_devices::present(const screen& page, bool bell) {
    ++frames;
    if (bell) {
        ++beeps;
        pages_at_beeps.push_back(page);
    }
}

std::optional<key> scripted_devices::next_key(bool wait) {
    std::deque<key>& source = !ahead_.empty() ? ahead_ : keys_;
    // A poll sees only keys typed ahead; it returns nothing rather than running the script dry.
    if (!wait && &source == &keys_) return std::nullopt;
    if (source.empty()) throw script_exhausted();
    key k = source.front();
    source.pop_front();
    return k;
}

void scripted_devices::sleep_until(time_point when) {
    // A moment already past leaves the clock and the slept total alone.
    if (when > clock_) {
        slept += when - clock_;
        clock_ = when;
    }
}

void scripted_devices::replace_process(std::string_view name, const screen&, const std::optional<std::string>&) {
    // The exception carries control back to the caller, as a replaced process would not return.
    throw program_started{std::string(name)};
}

} // namespace console
