/*
 * Works out how a PC colour should appear in a given colour mode and compares a console page with
 * a terminal model cell by cell. For each cell expect_shows turns the page's CP437 byte into
 * Unicode, then passes its two colour numbers through shown_colour to get the values the model
 * must hold. Monochrome takes a separate path through reverse video and bold. The first mismatch
 * ends the comparison, because the ASSERT macros return from the function they stand in.
 */
#include "tests/terminal/shows_page.hpp"

#include <gtest/gtest.h>

#include "console/model/cp437.hpp"

namespace terminal_test {

using console::colour_mode;

int shown_colour(colour_mode mode, int c) {
    // The CGA's colours, the xterm 256-colour entries nearest to them, and ANSI's order (red,
    // green, blue in the bits) for the PC's (blue, green, red).
    static constexpr int cga[16][3] = {{0x00, 0x00, 0x00}, {0x00, 0x00, 0xAA}, {0x00, 0xAA, 0x00}, {0x00, 0xAA, 0xAA},
                                       {0xAA, 0x00, 0x00}, {0xAA, 0x00, 0xAA}, {0xAA, 0x55, 0x00}, {0xAA, 0xAA, 0xAA},
                                       {0x55, 0x55, 0x55}, {0x55, 0x55, 0xFF}, {0x55, 0xFF, 0x55}, {0x55, 0xFF, 0xFF},
                                       {0xFF, 0x55, 0x55}, {0xFF, 0x55, 0xFF}, {0xFF, 0xFF, 0x55}, {0xFF, 0xFF, 0xFF}};
    static constexpr int nearest[16] = {16, 19, 34, 37, 124, 127, 130, 248, 240, 63, 83, 87, 203, 207, 227, 231};
    // Swaps the red and blue bits: PC blue, 1, becomes ANSI 4, and PC red, 4, becomes ANSI 1.
    static constexpr int ansi[8] = {0, 4, 2, 6, 1, 5, 3, 7};
    switch (mode) {
    case colour_mode::truecolour: return direct(cga[c][0], cga[c][1], cga[c][2]);
    case colour_mode::indexed256: return nearest[c];
    // The bright bit, 8, is kept apart from the three swapped ones: PC bright red, 12, gives
    // ansi[4] + 8 = 9.
    case colour_mode::ansi16: return ansi[c & 7] + (c & 8);
    default: return ansi[c & 7];
    }
}

void expect_shows(mini_terminal& t, const console::screen& page, int top, int left, colour_mode mode) {
    // Page rows count from 1 and terminal rows from 0. Rows below the terminal's bottom are
    // skipped: with top 0 and 24 terminal rows, r = 25 fails at 24 < 24. Columns have no such
    // limit, so the page's full width must fit from `left`.
    for (int r = 1; r <= console::page_rows && top + r - 1 < t.rows; ++r)
        for (int c = 1; c <= console::page_columns; ++c) {
            const auto& want = page.at(r, c);
            const auto& got = t.at(top + r - 1, left + c - 1);
            const char32_t glyph = console::cp437_to_unicode(want.ch);
            ASSERT_EQ(got.glyph, glyph) << "row " << r << " column " << c;
            const bool blank = glyph == U' ';
            if (mode == colour_mode::monochrome) {
                ASSERT_EQ(got.bg, -1);
                ASSERT_EQ(got.reverse, want.bg != 0) << "row " << r << " column " << c;
                if (!blank) {
                    ASSERT_EQ(got.bold, want.fg >= 8) << "row " << r << " column " << c;
                }
                continue;
            }
            // With colours, reverse video would swap the two values compared below, so it must be
            // off.
            ASSERT_FALSE(got.reverse) << "row " << r << " column " << c;
            ASSERT_EQ(got.bg, shown_colour(mode, want.bg)) << "row " << r << " column " << c;
            if (blank) continue;
            ASSERT_EQ(got.fg, shown_colour(mode, want.fg)) << "row " << r << " column " << c;
            if (mode == colour_mode::ansi8) {
                ASSERT_EQ(got.bold, want.fg >= 8) << "row " << r << " column " << c;
            }
        }
}

} // namespace terminal_test
