#pragma once
// The page's side of the web edition: the calls the devices make into its script.

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace console::web {

// One frame of the display: each cell's glyph and attribute (foreground in the low four bits,
// background in the high four), row by row; the cursor, whose row is the prompt's even where it
// is hidden; the border colour around the page; and the rows as UTF-8 text, one line each.
struct host_frame {
    std::span<const std::uint8_t> cells;
    int cursor_row;
    int cursor_column;
    bool cursor_visible;
    int border;
    std::string_view text;
};

// Hands a frame to the display, then rings the bell if asked.
void host_show(const host_frame& frame, bool bell);
// Whatever the keyboard has typed since the last call, as UTF-8.
std::string host_take_input();
// Waits for typing, or for `milliseconds` when that is not negative.
void host_wait_for_input(double milliseconds);
// Whether the page was asked for the monochrome display.
bool host_monochrome();
void host_sound(double frequency_hz, double seconds);
// A finished report, as the printer would have printed it.
void host_report(std::string_view text);
// Shows the ending with what the terminal would keep, as UTF-8 lines, and never comes back:
// starting again is a fresh instance of the program.
[[noreturn]] void host_ending(std::string_view kept_text);

} // namespace console::web
