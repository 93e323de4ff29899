// PC colours on each kind of terminal.

#include <gtest/gtest.h>

#include "console/model/palette.hpp"
#include "console/model/xterm_fallback.hpp"

using console::colour_mode;

// Entries 16 to 231 are a colour cube, 16 + 36r + 6g + b, with levels 0, 95, 135, 175, 215 and
// 255; from 232 on come greys. PC blue, 170 of 255, is nearest to level 3 (175), so colour 1 gives
// 16 + 3 = 19. Light grey 7 lies closer to the grey 168, entry 248, than to the cube's 175.
TEST(Palette, NearestEntriesOfThe256ColourTable) {
    struct {
        int colour, index;
    } cases[] = {{0, 16}, {1, 19}, {2, 34}, {4, 124}, {6, 130}, {7, 248}, {8, 240}, {12, 203}, {14, 227}, {15, 231}};
    for (const auto& c : cases) EXPECT_EQ(console::nearest_256(c.colour), c.index) << "colour " << c.colour;
}

TEST(Palette, TerminalColourNumbersForEachMode) {
    // ANSI's order is red, green, blue in the bits; the PC's is blue, green, red.
    struct {
        colour_mode mode;
        // Colour 14 is 8 + 4 + 2, bright red and green; with red and blue swapped it is 8 + 2 + 1
        // = 11. Eight colours have no bright bit, so 14 and 6 both end as 3.
        int colour, number;
    } cases[] = {
        {colour_mode::indexed256, 1, 19}, {colour_mode::indexed256, 14, 227}, {colour_mode::ansi16, 1, 4},
        {colour_mode::ansi16, 14, 11},    {colour_mode::ansi16, 8, 8},        {colour_mode::ansi8, 14, 3},
        {colour_mode::ansi8, 6, 3},       {colour_mode::ansi8, 4, 1},
    };
    for (const auto& c : cases) EXPECT_EQ(console::terminal_colour(c.mode, c.colour), c.number) << c.colour;
}

TEST(Palette, XtermColoursAsItsSetafAndSetabSpellThem) {
    // xterm-256color's setaf: 0-7 as 3n, 8-15 as 9n, the rest as 38;5;n; setab alike. Black is
    // entry 16 of the 256, the first spelled by number.
    struct {
        // The mode's number is found first, then spelled: background 9 becomes 12 in ansi16, the
        // bright form of 4, hence 104.
        colour_mode mode;
        bool foreground;
        int colour;
        const char* sent;
    } cases[] = {
        {colour_mode::indexed256, true, 0, "\x1b[38;5;16m"},
        {colour_mode::indexed256, false, 0, "\x1b[48;5;16m"},
        {colour_mode::indexed256, true, 8, "\x1b[38;5;240m"},
        {colour_mode::indexed256, false, 15, "\x1b[48;5;231m"},
        {colour_mode::ansi16, true, 15, "\x1b[97m"},
        {colour_mode::ansi16, false, 9, "\x1b[104m"},
        {colour_mode::ansi16, true, 1, "\x1b[34m"},
        {colour_mode::ansi16, false, 0, "\x1b[40m"},
        {colour_mode::ansi8, false, 14, "\x1b[43m"},
        {colour_mode::truecolour, true, 14, "\x1b[38;2;255;255;85m"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(console::xterm_colour(c.mode, c.foreground, c.colour), c.sent)
            << c.colour << (c.foreground ? " foreground" : " background");
}

// A non-empty no_color wins over everything, an empty one counts as unset. Next, fewer than eight
// colours means monochrome whatever colorterm says; only then does colorterm outrank the count.
TEST(Palette, ColourModeFromTheTerminal) {
    struct {
        int colours;
        const char* colorterm;
        const char* no_color;
        colour_mode mode;
    } cases[] = {
        {256, "truecolor", nullptr, colour_mode::truecolour}, {256, "24bit", nullptr, colour_mode::truecolour},
        {8, "truecolor", nullptr, colour_mode::truecolour},   {256, nullptr, nullptr, colour_mode::indexed256},
        {16, nullptr, nullptr, colour_mode::ansi16},          {8, nullptr, nullptr, colour_mode::ansi8},
        {-1, "truecolor", nullptr, colour_mode::monochrome},  {2, nullptr, nullptr, colour_mode::monochrome},
        {256, "truecolor", "1", colour_mode::monochrome},     {256, nullptr, "", colour_mode::indexed256},
    };
    // A null char pointer must not be streamed, so the label shows a dash for it.
    for (const auto& c : cases)
        EXPECT_EQ(console::choose_colour_mode(c.colours, c.colorterm, c.no_color), c.mode)
            << c.colours << " " << (c.colorterm ? c.colorterm : "-") << " " << (c.no_color ? c.no_color : "-");
}
