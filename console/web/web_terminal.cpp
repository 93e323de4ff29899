#include "console/web/web_terminal.hpp"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <emscripten.h>
#include <string>

#include "console/model/cp437.hpp"
#include "console/web/host.hpp"

namespace console::web {
namespace {

double milliseconds_until(time_point from, time_point to) {
    return std::chrono::duration<double, std::milli>(to - from).count();
}

// The rows as UTF-8 text, one line each.
std::string page_text(const screen& page) {
    std::string text;
    for (int row = 1; row <= page_rows; ++row) {
        if (row > 1) text += '\n';
        text += cp437_to_utf8(page.row_text(row));
    }
    return text;
}

// What the display shows of a cell: on a monochrome display no colour at all, a non-black
// background as reverse video and a bright foreground as bright.
cell displayed_cell(const cell& c, bool monochrome) {
    if (!monochrome) return c;
    if (c.bg != 0) return {c.ch, 0, 7};
    return {c.ch, static_cast<std::uint8_t>(c.fg >= 8 ? 15 : 7), 0};
}

} // namespace

web_terminal::web_terminal() : monochrome_(host_monochrome()) {}

void web_terminal::present(const screen& page, bool bell) {
    shown now;
    for (int row = 1; row <= page_rows; ++row) {
        for (int column = 1; column <= page_columns; ++column) {
            const cell c = displayed_cell(page.at(row, column), monochrome_);
            const auto at = static_cast<std::size_t>(2 * ((row - 1) * page_columns + column - 1));
            now.cells[at] = c.ch;
            now.cells[at + 1] = static_cast<std::uint8_t>(c.fg | c.bg << 4);
        }
    }
    now.cursor_row = page.row();
    now.cursor_column = page.column();
    now.cursor_visible = page.cursor_visible();
    now.border = monochrome_ ? 0 : page.border();
    if (now == shown_ && !bell) return;
    shown_ = now;
    const std::string text = page_text(page);
    host_show({now.cells, now.cursor_row, now.cursor_column, now.cursor_visible, now.border, text}, bell);
}

void web_terminal::take_input() {
    std::string typed = host_take_input();
    decoder_.push(typed);
}

std::optional<key> web_terminal::next_key(bool wait) {
    for (;;) {
        // The page hands over everything typed so far: nothing more is waiting.
        take_input();
        if (std::optional<key> k = decoder_.next_when_idle(now())) return k;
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
    // Keys typed meanwhile are taken as they come, kept in order up to the decoder's bound.
    for (time_point t = now(); t < when; t = now()) {
        emscripten_sleep(static_cast<unsigned>(std::ceil(milliseconds_until(t, when))));
        take_input();
    }
}

} // namespace console::web
