#pragma once
// The page's side of the web edition: the calls the devices make into its script.

#include <string>
#include <string_view>

namespace console::web {

// Hands a frame of terminal bytes to the display, with the border colour around the page.
void host_show(std::string_view bytes, int border, bool bell);
// Whatever the keyboard has typed since the last call, as UTF-8.
std::string host_take_input();
// Waits for typing, or for `milliseconds` when that is not negative.
void host_wait_for_input(double milliseconds);
// Whether the page was asked for the monochrome display.
bool host_monochrome();
void host_sound(double frequency_hz, double seconds);
// A finished report, as the printer would have printed it.
void host_report(std::string_view text);
// Shows the ending and never comes back: starting again is a fresh instance of the program.
[[noreturn]] void host_ending();

} // namespace console::web
