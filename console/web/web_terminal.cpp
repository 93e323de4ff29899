#include "console/web/web_terminal.hpp"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <emscripten.h>

#include "console/web/host.hpp"

namespace console::web {
namespace {

// The display is exactly the page: 80 x 25, so nothing is centred inside it and no notice shows.
constexpr int display_rows = page_rows;
constexpr int display_columns = page_columns;

double milliseconds_until(time_point from, time_point to) {
    return std::chrono::duration<double, std::milli>(to - from).count();
}

} // namespace

web_terminal::web_terminal()
    : monochrome_(host_monochrome()), renderer_(monochrome_ ? colour_mode::monochrome : colour_mode::truecolour) {}

void web_terminal::present(const screen& page, bool bell) {
    std::string bytes = renderer_.frame(page, display_rows, display_columns);
    const int border = monochrome_ ? 0 : page.border();
    if (bytes.empty() && !bell && border == shown_border_) return;
    shown_border_ = border;
    host_show(bytes, border, bell);
}

void web_terminal::take_input() {
    std::string typed = host_take_input();
    if (!typed.empty()) decoder_.push(typed, now());
}

std::optional<key> web_terminal::next_key(bool wait) {
    for (;;) {
        take_input();
        if (std::optional<key> k = decoder_.next(now())) return k;
        if (!wait) return std::nullopt;
        // A lone ESC becomes Esc at its deadline unless the rest of a sequence comes first.
        std::optional<time_point> deadline = decoder_.deadline();
        host_wait_for_input(deadline ? std::max(0.0, milliseconds_until(now(), *deadline)) : -1.0);
    }
}

time_point web_terminal::now() {
    const std::chrono::duration<double, std::milli> since_start(emscripten_get_now());
    return time_point(std::chrono::duration_cast<time_point::duration>(since_start));
}

void web_terminal::sleep_until(time_point when) {
    // Keys typed meanwhile wait in the page's queue, in order.
    for (time_point t = now(); t < when; t = now())
        emscripten_sleep(static_cast<unsigned>(std::ceil(milliseconds_until(t, when))));
}

} // namespace console::web
