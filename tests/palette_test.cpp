// PC colours on each kind of terminal.

#include <gtest/gtest.h>

#include "console/model/palette.hpp"

using console::cell_style;
using console::colour_mode;
using console::style_change;

TEST(Palette, NearestEntriesOfThe256ColourTable) {
    struct {
        int colour, index;
    } cases[] = {{0, 16}, {1, 19}, {2, 34}, {4, 124}, {6, 130}, {7, 248}, {8, 240}, {12, 203}, {14, 227}, {15, 231}};
    for (const auto& c : cases) EXPECT_EQ(console::nearest_256(c.colour), c.index) << "colour " << c.colour;
}

TEST(Palette, StyleChangesForEachMode) {
    const cell_style yellow_on_blue{14, 1}, red_on_black{12, 0}, cyan_on_black{3, 0};
    struct {
        const char* name;
        colour_mode mode;
        const cell_style* from;
        cell_style to;
        const char* bytes;
    } cases[] = {
        {"truecolour from unknown", colour_mode::truecolour, nullptr, yellow_on_blue,
         "\x1b[0;38;2;255;255;85;48;2;0;0;170m"},
        {"truecolour, foreground only", colour_mode::truecolour, &red_on_black, cyan_on_black, "\x1b[38;2;0;170;170m"},
        {"same style", colour_mode::truecolour, &red_on_black, red_on_black, ""},
        {"256 colours", colour_mode::indexed256, nullptr, yellow_on_blue, "\x1b[0;38;5;227;48;5;19m"},
        {"16 colours", colour_mode::ansi16, nullptr, yellow_on_blue, "\x1b[0;93;44m"},
        {"16 colours, bright background", colour_mode::ansi16, &red_on_black, cell_style{0, 11}, "\x1b[30;106m"},
        {"16 colours: 8 is bright black", colour_mode::ansi16, nullptr, cell_style{8, 8}, "\x1b[0;90;100m"},
        {"8 colours: bright is bold", colour_mode::ansi8, nullptr, yellow_on_blue, "\x1b[0;1;33;44m"},
        {"8 colours: bold off", colour_mode::ansi8, &red_on_black, cyan_on_black, "\x1b[22;36m"},
        {"8 colours: bright background as its dark twin", colour_mode::ansi8, &cyan_on_black, cell_style{3, 11},
         "\x1b[46m"},
        {"monochrome: reverse for a background", colour_mode::monochrome, nullptr, cell_style{0, 7}, "\x1b[0;7m"},
        {"monochrome: bold for a bright foreground", colour_mode::monochrome, nullptr, red_on_black, "\x1b[0;1m"},
        {"monochrome: colour change alone shows nothing", colour_mode::monochrome, &cyan_on_black, cell_style{2, 0},
         ""},
    };
    for (const auto& c : cases) EXPECT_EQ(style_change(c.mode, c.from, c.to), c.bytes) << c.name;
}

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
    for (const auto& c : cases)
        EXPECT_EQ(console::choose_colour_mode(c.colours, c.colorterm, c.no_color), c.mode)
            << c.colours << " " << (c.colorterm ? c.colorterm : "-") << " " << (c.no_color ? c.no_color : "-");
}
