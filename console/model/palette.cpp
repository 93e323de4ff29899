/*
 * Maps the 16 PC colours to what a terminal can show. choose_colour_mode picks the mode;
 * terminal_colour then gives the number for it, from a table of nearest entries for 256 colours or
 * by reordering the bits for 16 and 8. The lookups mask their index, so a colour out of range
 * wraps round.
 */
#include "console/model/palette.hpp"

#include <array>
#include <cstring>

namespace console {
namespace {

constexpr std::array<rgb, 16> cga = {{
    {0x00, 0x00, 0x00},
    {0x00, 0x00, 0xAA},
    {0x00, 0xAA, 0x00},
    {0x00, 0xAA, 0xAA},
    {0xAA, 0x00, 0x00},
    {0xAA, 0x00, 0xAA},
    {0xAA, 0x55, 0x00},
    {0xAA, 0xAA, 0xAA},
    {0x55, 0x55, 0x55},
    {0x55, 0x55, 0xFF},
    {0x55, 0xFF, 0x55},
    {0x55, 0xFF, 0xFF},
    {0xFF, 0x55, 0x55},
    {0xFF, 0x55, 0xFF},
    {0xFF, 0xFF, 0x55},
    {0xFF, 0xFF, 0xFF},
}};

// PC colour order is blue-green-red in its bits; ANSI order is red-green-blue.
constexpr std::array<int, 8> ansi_of_pc = {0, 4, 2, 6, 1, 5, 3, 7};

// Takes 16 to 255 only, as a lower index would go negative in the cube. 196 gives i = 180, so
// levels 5, 0, 0: pure red.
constexpr rgb xterm_256(int index) {
    if (index >= 232) {
        auto v = static_cast<std::uint8_t>(8 + 10 * (index - 232));
        return {v, v, v};
    }
    constexpr std::array<std::uint8_t, 6> levels = {0, 95, 135, 175, 215, 255};
    int i = index - 16;
    return {levels[i / 36], levels[(i / 6) % 6], levels[i % 6]};
}

constexpr int distance(rgb a, rgb b) {
    int dr = a.r - b.r, dg = a.g - b.g, db = a.b - b.b;
    return dr * dr + dg * dg + db * db;
}

} // namespace

colour_mode choose_colour_mode(int terminfo_colours, const char* colorterm, const char* no_color) {
    // Tested first, so it wins even over COLORTERM; an empty NO_COLOR does not count.
    if ((no_color && *no_color) || terminfo_colours < 8) return colour_mode::monochrome;
    if (colorterm && (std::strcmp(colorterm, "truecolor") == 0 || std::strcmp(colorterm, "24bit") == 0))
        return colour_mode::truecolour;
    if (terminfo_colours >= 256) return colour_mode::indexed256;
    if (terminfo_colours >= 16) return colour_mode::ansi16;
    return colour_mode::ansi8;
}

rgb cga_colour(int colour) { return cga[colour & 15]; }

// Found when the program is compiled: searched at start-up, it cost more than the rest of the
// terminal's description.
constexpr std::array<std::uint8_t, 16> nearest_of_pc = [] {
    std::array<std::uint8_t, 16> nearest{};
    for (int colour = 0; colour < 16; ++colour) {
        // Starts at the first entry xterm_256 covers; the strict comparison keeps the lowest index
        // on a tie. Light grey, 170 in each part, ends at 248, which is 168.
        int best = 16;
        for (int i = 16; i < 256; ++i)
            if (distance(xterm_256(i), cga[colour]) < distance(xterm_256(best), cga[colour])) best = i;
        nearest[colour] = static_cast<std::uint8_t>(best);
    }
    return nearest;
}();

int nearest_256(int colour) { return nearest_of_pc[colour & 15]; }

int terminal_colour(colour_mode mode, int colour) {
    switch (mode) {
    case colour_mode::indexed256: return nearest_256(colour);
    // Bright blue, 9, gives 4 + 8 = 12; with eight colours it drops to 4.
    case colour_mode::ansi16: return ansi_of_pc[colour & 7] + (colour & 8);
    default: return ansi_of_pc[colour & 7];
    }
}

} // namespace console
