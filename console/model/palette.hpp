#pragma once
// The 16 PC colours and the colours a terminal has for them.

#include <cstdint>

namespace console {

enum class colour_mode { truecolour, indexed256, ansi16, ansi8, monochrome };

struct rgb {
    std::uint8_t r, g, b;
};

// Chooses how colours are sent from the terminal's colour count and COLORTERM / NO_COLOR.
colour_mode choose_colour_mode(int terminfo_colours, const char* colorterm, const char* no_color);

rgb cga_colour(int colour);

// The xterm 256-colour entry nearest to a PC colour.
int nearest_256(int colour);

// The terminal's colour number (setaf / setab) for a PC colour: the nearest of 256, one of the 16
// ANSI colours, or with eight its dark twin. Not for truecolour or monochrome.
int terminal_colour(colour_mode mode, int colour);

// One cell's colours as the page holds them.
struct cell_style {
    std::uint8_t fg;
    std::uint8_t bg;
    bool operator==(const cell_style&) const = default;
};

} // namespace console
