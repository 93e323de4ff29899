// The page model's writing rules.

#include <gtest/gtest.h>

#include <string>

#include "console/model/screen.hpp"

using console::line_end;
using console::screen;

namespace {

std::string trimmed(const screen& s, int row) {
    std::string text = s.row_text(row);
    return text.substr(0, text.find_last_not_of(' ') + 1);
}

} // namespace

TEST(Screen, StartsBlankInWhiteOnBlackWithTheCursorHome) {
    screen s;
    EXPECT_EQ(s.row(), 1);
    EXPECT_EQ(s.column(), 1);
    EXPECT_EQ(s.foreground(), 7);
    EXPECT_EQ(s.background(), 0);
    EXPECT_EQ(s.border(), 0);
    EXPECT_EQ(s.at(25, 80), (console::cell{' ', 7, 0}));
}

TEST(Screen, ClearFillsInTheCurrentBackgroundAndHomesTheCursor) {
    screen s;
    s.move_cursor(10, 10);
    s.set_background(3);
    s.clear();
    EXPECT_EQ(s.at(1, 1).bg, 3);
    EXPECT_EQ(s.at(25, 80).bg, 3);
    EXPECT_EQ(s.row(), 1);
    EXPECT_EQ(s.column(), 1);
}

TEST(Screen, ShortTextThatDoesNotFitStartsOnTheNextRow) {
    struct {
        int column;
        std::size_t length;
        int row_after;
        int column_after;
    } cases[] = {
        {1, 80, 2, 1},   // fills the row: the cursor moves on at once
        {2, 79, 2, 1},   // ends exactly at column 80
        {2, 80, 3, 1},   // does not fit: moved to row 2, then fills it
        {70, 20, 2, 21}, // moved to column 1 of row 2
        {70, 11, 2, 1},  // fits exactly
        {1, 81, 2, 2},   // longer than a row: written where it stands
        {70, 81, 2, 71}, // longer than a row: never moved
    };
    for (const auto& c : cases) {
        screen s;
        s.move_cursor(1, c.column);
        s.write_text(std::string(c.length, 'x'), line_end::stay);
        EXPECT_EQ(s.row(), c.row_after) << c.column << "+" << c.length;
        EXPECT_EQ(s.column(), c.column_after) << c.column << "+" << c.length;
    }
}

TEST(Screen, NewlineAfterColumnEightyLeavesAnEmptyRow) {
    screen s;
    s.write_text(std::string(80, 'a'), line_end::newline);
    s.write_text("b", line_end::newline);
    EXPECT_EQ(trimmed(s, 2), "");
    EXPECT_EQ(trimmed(s, 3), "b");
    EXPECT_EQ(s.row(), 4);
}

TEST(Screen, WriteNumberHasASignPlaceAndATrailingBlank) {
    struct {
        long value;
        const char* text;
    } cases[] = {{0, " 0 "}, {7, " 7 "}, {32, " 32 "}, {-3, "-3 "}, {-2147483648L, "-2147483648 "}};
    for (const auto& c : cases) {
        screen s;
        s.write_number(c.value, line_end::stay);
        EXPECT_EQ(s.row_text(1).substr(0, std::string(c.text).size()), c.text);
        EXPECT_EQ(s.column(), static_cast<int>(std::string(c.text).size()) + 1);
    }
}

TEST(Screen, ZoneMovesToTheNextPrintZone) {
    struct {
        int from;
        int row_after;
        int column_after;
    } cases[] = {{1, 1, 15}, {14, 1, 15}, {15, 1, 29}, {28, 1, 29}, {56, 1, 57}, {57, 2, 1}, {80, 2, 1}};
    for (const auto& c : cases) {
        screen s;
        s.move_cursor(1, c.from);
        s.end_line(line_end::zone);
        EXPECT_EQ(s.row(), c.row_after) << "from " << c.from;
        EXPECT_EQ(s.column(), c.column_after) << "from " << c.from;
    }
}

TEST(Screen, TabToWritesBlanksInTheCurrentColours) {
    screen s;
    s.set_background(1);
    s.move_cursor(3, 5);
    s.tab_to(20);
    EXPECT_EQ(s.column(), 20);
    EXPECT_EQ(s.at(3, 4).bg, 0);
    for (int c = 5; c < 20; ++c) EXPECT_EQ(s.at(3, c).bg, 1) << c;
    EXPECT_EQ(s.at(3, 20).bg, 0);

    s.tab_to(20); // already there: nothing
    EXPECT_EQ(s.row(), 3);
    EXPECT_EQ(s.column(), 20);
}

TEST(Screen, TabToPastItsColumnGoesToTheNextRowFirst) {
    screen s;
    s.set_background(2);
    s.move_cursor(3, 30);
    s.tab_to(10);
    EXPECT_EQ(s.row(), 4);
    EXPECT_EQ(s.column(), 10);
    EXPECT_EQ(s.at(4, 1).bg, 2);
    EXPECT_EQ(s.at(3, 30).bg, 0);
}

// The heading bands rely on this: text, tab_to(80), one blank and a line end fill two rows.
TEST(Screen, HeadingBandFillsTwoRowsAndLeavesTheNextEmpty) {
    screen s;
    s.set_foreground(15);
    s.set_background(1);
    s.write_text("", line_end::newline);
    s.write_text(std::string(96, 'h'), line_end::stay);
    s.tab_to(80);
    s.write_text(" ", line_end::newline);
    for (int c = 1; c <= 80; ++c) {
        EXPECT_EQ(s.at(2, c).bg, 1);
        EXPECT_EQ(s.at(3, c).bg, 1);
        EXPECT_EQ(s.at(4, c).bg, 0);
    }
    EXPECT_EQ(s.row(), 5);
    EXPECT_EQ(s.column(), 1);
}

TEST(Screen, OnlyRowsOneToTwentyFourScroll) {
    screen s;
    s.move_cursor(25, 1);
    s.write_text("status", line_end::stay);
    s.move_cursor(1, 1);
    for (int i = 1; i <= 24; ++i) s.write_text("line " + std::to_string(i), line_end::newline);
    // The 24th line end scrolled once; the filled-in row takes the current background.
    s.set_background(4);
    s.write_text("line 25", line_end::newline);
    EXPECT_EQ(trimmed(s, 1), "line 3");
    EXPECT_EQ(trimmed(s, 23), "line 25");
    EXPECT_EQ(trimmed(s, 24), "");
    EXPECT_EQ(s.at(24, 1).bg, 4);
    EXPECT_EQ(trimmed(s, 25), "status");
    EXPECT_EQ(s.row(), 24);
}

TEST(Screen, RowTwentyFiveIsReachedOnlyByMovingThere) {
    screen s;
    s.move_cursor(25, 75);
    s.write_text("abcdefgh", line_end::stay); // does not fit: wraps, but row 25 never scrolls
    EXPECT_EQ(trimmed(s, 24), "");
    EXPECT_EQ(s.row(), 25);
    EXPECT_FALSE(s.last_row_empty());

    // Below a full page: a text that does not fit, one past column 80 and a line end all stay on
    // row 25, and the rows above stay as they were.
    screen full;
    for (int r = 1; r <= 24; ++r) {
        full.move_cursor(r, 1);
        full.write_text("row " + std::to_string(r), line_end::stay);
    }
    full.move_cursor(25, 75);
    full.write_text("abcdefgh", line_end::stay);
    EXPECT_EQ(trimmed(full, 25), "abcdefgh");
    EXPECT_EQ(full.column(), 9);
    full.move_cursor(25, 79);
    full.write_text(std::string(82, 'z'), line_end::newline);
    EXPECT_EQ(trimmed(full, 25), std::string(80, 'z'));
    EXPECT_EQ(full.row(), 25);
    EXPECT_EQ(full.column(), 1);
    for (int r = 1; r <= 24; ++r) EXPECT_EQ(trimmed(full, r), "row " + std::to_string(r));

    screen t;
    t.move_cursor(30, 90);
    EXPECT_EQ(t.row(), 25);
    EXPECT_EQ(t.column(), 80);
    EXPECT_TRUE(t.last_row_empty());
}
