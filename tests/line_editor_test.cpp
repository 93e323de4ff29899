// read_line's editing on the page.

#include <gtest/gtest.h>

#include <string>

#include "console/model/line_editor.hpp"

using console::line_editor;
using console::screen;

namespace {

void feed(line_editor& e, const std::string& keys) {
    // The result of feed is dropped, so keys the editor refuses pass silently; tests that care
    // about a refusal call feed themselves.
    for (char c : keys) e.feed(static_cast<console::key>(c));
}

std::string row_from(const screen& s, int row, int column, std::size_t length) {
    // Columns count from 1 and string positions from 0, hence the subtraction.
    return s.row_text(row).substr(static_cast<std::size_t>(column - 1), length);
}

} // namespace

TEST(LineEditor, EchoesInTheCurrentColoursAndEndsOnTheNextRow) {
    screen s;
    s.set_foreground(12);
    s.move_cursor(23, 1);
    line_editor e(s, "Enter choice: ");
    // The prompt has 14 characters, so the entry starts at column 15.
    EXPECT_EQ(s.column(), 15);
    feed(e, "15\r");
    EXPECT_TRUE(e.done());
    EXPECT_EQ(e.text(), "15");
    EXPECT_EQ(row_from(s, 23, 1, 17), "Enter choice: 15 ");
    EXPECT_EQ(s.at(23, 15).fg, 12);
    // Enter leaves the cursor at the start of the row below, not behind the entry.
    EXPECT_EQ(s.row(), 24);
    EXPECT_EQ(s.column(), 1);
}

TEST(LineEditor, BackspaceAndCtrlUErase) {
    screen s;
    line_editor e(s, "> ");
    feed(e, "abc\b");
    EXPECT_EQ(e.text(), "ab");
    EXPECT_EQ(row_from(s, 1, 1, 5), "> ab ");
    EXPECT_EQ(s.column(), 5);
    // Ctrl-U removes "ab" and the first backspace removes the x. The other two find an empty entry
    // and must not eat into the prompt.
    feed(e, "\x15"
            "x\b\b\b9\r");
    EXPECT_EQ(e.text(), "9");
    EXPECT_EQ(row_from(s, 1, 1, 5), "> 9  ");

    // Ctrl-U takes the whole entry, however long, in one key.
    s.move_cursor(3, 1);
    line_editor whole(s, "> ");
    feed(whole, "abcdef\x15\r");
    EXPECT_EQ(whole.text(), "");
    EXPECT_EQ(row_from(s, 3, 1, 9), ">        ");
}

TEST(LineEditor, BlanksAreKeptLikeAnyCharacter) {
    screen s;
    s.move_cursor(23, 1);
    line_editor e(s, "Enter choice: ");
    feed(e, " 7 \r");
    // The blanks come back with the text: the editor does not trim, so that is left to its caller.
    EXPECT_EQ(e.text(), " 7 ");
    EXPECT_EQ(row_from(s, 23, 15, 3), " 7 ");
}

TEST(LineEditor, NeverEchoesPastColumnSeventyNine) {
    screen s;
    s.move_cursor(5, 70);
    line_editor e(s, "> ");
    // The prompt takes columns 70 and 71, which leaves room for 8 of the 20 characters; the other
    // 12 are refused.
    feed(e, std::string(20, 'z'));
    EXPECT_EQ(e.text(), std::string(8, 'z')); // columns 72..79
    EXPECT_EQ(s.at(5, 79).ch, 'z');
    EXPECT_EQ(s.at(5, 80).ch, ' ');
    EXPECT_EQ(s.row(), 5);
}

TEST(LineEditor, RefusesKeysItCannotTakeAndLeavesTheLineAsItWas) {
    screen s;
    s.move_cursor(5, 70);
    line_editor e(s, "> ");
    // No character (an arrow, or a character code page 437 lacks), Esc, Tab, a control key.
    for (console::key k : {console::key_none, console::key_escape, console::key('\t'), console::key(1)})
        EXPECT_FALSE(e.feed(k)) << int(k);
    // Position 69 is column 70, so this covers the prompt and everything after it up to column 80.
    EXPECT_EQ(s.row_text(5).substr(69), ">          ");
    // Beyond ASCII a character shows as itself ("\x84" is "ä", "\x82" "é").
    for (console::key k : {console::key(0x84), console::key(0x82), console::key('7')}) EXPECT_TRUE(e.feed(k)) << int(k);
    EXPECT_EQ(e.text(), "\x84\x82"
                        "7");
    EXPECT_EQ(s.row_text(5).substr(69, 5), "> \x84\x82"
                                           "7");
    // Three characters already fill columns 72 to 74, so these five reach column 79 and the next
    // one has no place.
    for (int i = 0; i < 5; ++i) EXPECT_TRUE(e.feed('z'));
    EXPECT_FALSE(e.feed('z')) << "column 80";
    EXPECT_EQ(s.at(5, 80).ch, ' ');
    // Editing keys are taken even when there is nothing to erase.
    EXPECT_TRUE(e.feed(console::key_backspace));
    // Key 21 is Ctrl-U. The first one empties the entry, the second finds nothing and is still
    // accepted.
    EXPECT_TRUE(e.feed(21));
    EXPECT_TRUE(e.feed(21));
    EXPECT_TRUE(e.feed(console::key_backspace));
    EXPECT_TRUE(e.feed(console::key_enter));
    EXPECT_EQ(e.text(), "");
}

TEST(LineEditor, AskingAgainBlanksTheEarlierEntry) {
    screen s;
    s.move_cursor(23, 1);
    line_editor first(s, "Enter choice: ");
    feed(first, "17\r");
    s.move_cursor(23, 1);
    // Creating the editor is enough to blank the old "17"; no key has been fed yet.
    line_editor second(s, "Enter choice: ");
    EXPECT_EQ(row_from(s, 23, 1, 17), "Enter choice:    ");
    EXPECT_EQ(s.column(), 15);

    // The longest entry reaches column 79; asked again, all of it goes.
    s.move_cursor(23, 1);
    line_editor longest(s, "Enter choice: ");
    // 14 columns of prompt and 65 digits end exactly at column 79.
    feed(longest, std::string(65, '9') + "\r");
    ASSERT_EQ(s.at(23, 79).ch, '9');
    s.move_cursor(23, 1);
    line_editor again(s, "Enter choice: ");
    // 14 and 66 make the full 80 columns, so the comparison leaves no column of the row unchecked.
    EXPECT_EQ(s.row_text(23), "Enter choice: " + std::string(66, ' '));
    EXPECT_EQ(s.column(), 15);
}
