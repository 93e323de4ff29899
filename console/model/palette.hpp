#pragma once
// The 16 PC colours as terminal colour codes, for each kind of terminal.

#include <cstdint>
#include <string>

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

// What one cell's colours look like on the terminal, as SGR parameters.
struct cell_style {
    std::uint8_t fg;
    std::uint8_t bg;
    bool operator==(const cell_style&) const = default;
};

// SGR sequence that takes the terminal from `from` (or from an unknown state) to `to`.
std::string style_change(colour_mode mode, const cell_style* from, const cell_style& to);

} // namespace console
