#pragma once
// Whether a terminal model shows a page as the console means it, in each colour mode.

#include "console/model/palette.hpp"
#include "console/model/screen.hpp"
#include "tests/terminal/mini_terminal.hpp"

namespace terminal_test {

// How the terminal holds a PC colour in `mode` (not monochrome): 24-bit, the nearest of 256, or
// one of the ANSI colours (with eight, a bright colour as its dark twin).
int shown_colour(console::colour_mode mode, int pc_colour);

// Every page cell, from (top, left) of the terminal, shows its glyph and colours: with eight
// colours a bright foreground in bold, on a monochrome display reverse video for a background and
// bold for a bright foreground. A blank's foreground and bold do not matter.
void expect_shows(mini_terminal& t, const console::screen& page, int top, int left,
                  console::colour_mode mode = console::colour_mode::truecolour);

} // namespace terminal_test
