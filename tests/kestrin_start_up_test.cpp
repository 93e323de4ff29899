// kestrin's title box, instructions question and instruction pages.

#include <gtest/gtest.h>

#include "kestrin_session.hpp"

namespace {

// The corner bytes and 35 fill bytes make 37 characters, the width every box row needs to match a
// read from column 21 to column 57.
const std::string box_top = "\xC9" + std::string(35, '\xCD') + "\xBB";
const std::string box_side = "\xBA" + std::string(35, ' ') + "\xBA";
// Blanks of 14 on either side of the 7-letter name give 35 again, so the title row is as wide as
// the others.
const std::string box_title = "\xBA" + std::string(14, ' ') + "Kestrin" + std::string(14, ' ') + "\xBA";
const std::string box_bottom = "\xC8" + std::string(35, '\xCD') + "\xBC";

} // namespace

TEST(KestrinTitle, BoxAndQuestionOnAColourDisplay) {
    kestrin_session s;
    // No keys are supplied, so the checks see the page as it stands when the question is waiting.
    s.run_program("");
    EXPECT_TRUE(s.k.colour_display);
    const std::string rows[] = {box_top, box_side, box_title, box_side, box_bottom};
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(s.text(8 + i, 21, 37), rows[i]) << "row " << 8 + i;
        EXPECT_TRUE(s.colours(8 + i, 21, 57, 14, 1)) << "row " << 8 + i;
        // The blue must stop at the box's edges: columns 1 to 20 and 58 to 80 stay black on the
        // same rows.
        EXPECT_TRUE(s.background(8 + i, 1, 20, 0));
        EXPECT_TRUE(s.background(8 + i, 58, 80, 0));
    }
    for (int r : {1, 7, 13, 14, 15, 16, 18, 25}) EXPECT_TRUE(s.row_blank(r)) << r;
    // The 23 blanks put the question at column 24; its 31 characters then end at column 54, the
    // range whose colours are checked next.
    EXPECT_EQ(s.row(17), std::string(23, ' ') + "Do you need instructions? (Y/N)");
    EXPECT_TRUE(s.colours(17, 24, 54, 12, 0));
    EXPECT_FALSE(s.page().cursor_visible());
    EXPECT_EQ(s.dev.beeps, 0);
}

TEST(KestrinTitle, TheDisplayKindChoosesTheColours) {
    for (bool colour : {true, false}) {
        kestrin_session s(colour ? console::display_kind::colour : console::display_kind::monochrome);
        s.run_program("");
        EXPECT_EQ(s.k.colour_display, colour);
        // Without colour the box is black on light grey (0 on 7) and the question plain 7, so
        // neither depends on a hue.
        EXPECT_TRUE(s.colours(10, 21, 57, colour ? 14 : 0, colour ? 1 : 7)) << colour;
        EXPECT_TRUE(s.colours(17, 24, 54, colour ? 12 : 7, 0)) << colour;
    }
}

TEST(KestrinTitle, OnlyYAndNAnswerTheQuestion) {
    kestrin_session s;
    s.run_program("");
    const console::screen before = s.page();
    // Six keys, each of them refused: a digit, Esc, Enter, two other letters and a blank. That is
    // where the count of six beeps comes from.
    s.dev.type("1\x1b\rxq ");
    s.run("", [&] { s.k.ask_instructions(); });
    EXPECT_EQ(s.dev.beeps, 6);
    // The page is captured at each beep, so this shows that a refused key is neither echoed nor
    // moves the text, even for a moment.
    for (const auto& at_beep : s.dev.pages_at_beeps)
        for (int r = 1; r <= 25; ++r) EXPECT_EQ(at_beep.row_text(r), before.row_text(r));

    for (auto [key, wants] : {std::pair{"y", true}, {"Y", true}, {"n", false}, {"N", false}}) {
        kestrin_session t;
        // Starting from the opposite answer makes the check fail if ask_instructions never
        // delivers a result.
        bool answer = !wants;
        t.run(key, [&] { answer = t.k.ask_instructions(); });
        EXPECT_EQ(answer, wants) << key;
        EXPECT_EQ(t.dev.beeps, 0) << key;
    }
}

TEST(KestrinInstructions, FirstPageRowsAndPrompt) {
    kestrin_session s;
    s.run_program("y");
    EXPECT_TRUE(s.row_blank(1));
    EXPECT_EQ(s.row(2), "  This Kestrin will help you define the kinds of work");
    EXPECT_EQ(s.row(3), "you are interested in doing.");
    EXPECT_EQ(s.row(12), "  You may not be too familiar with all of the activities, some of which require");
    EXPECT_EQ(s.row(13), "training you may not have had.");
    // This line fills all 80 columns exactly, which is why the next row starts with the blank that
    // followed "based".
    EXPECT_EQ(s.page().row_text(15),
              "  If you are not familiar with an activity, try to determine your feelings based");
    EXPECT_EQ(s.row(16), " upon what you do know.");
    EXPECT_EQ(s.row(21), "in that activity, and type the proper response.");
    for (int r : {4, 6, 9, 11, 14, 17, 19, 22, 23, 25}) EXPECT_TRUE(s.row_blank(r)) << r;
    EXPECT_TRUE(s.colours(15, 1, 80, 3, 0));
    EXPECT_EQ(s.row(24), std::string(24, ' ') + "PRESS ANY KEY TO CONTINUE");
    EXPECT_TRUE(s.colours(24, 25, 49, 12, 0));
    // The prompt's 25 characters occupy columns 25 to 49, and the cursor is left just behind them.
    EXPECT_EQ(s.page().row(), 24);
    EXPECT_EQ(s.page().column(), 50);
}

TEST(KestrinInstructions, SecondPageAndItsColours) {
    for (console::display_kind display : {console::display_kind::colour, console::display_kind::monochrome}) {
        bool colour = display == console::display_kind::colour;
        kestrin_session s(display);
        // The first key answers the question and Esc turns the first page, so Esc counts as a key
        // like any other here.
        s.run_program("y\x1b");
        EXPECT_TRUE(s.row_blank(1));
        EXPECT_TRUE(s.row_blank(2));
        EXPECT_EQ(s.row(3), "  There is no time limit, but work rapidly.");
        EXPECT_TRUE(s.colours(3, 1, 43, colour ? 3 : 7, 0));
        EXPECT_EQ(s.row(4), " Be sure to answer every item.");
        // The band is black on cyan on both kinds of display. The text ends at column 30, and the
        // band runs one blank further.
        EXPECT_TRUE(s.colours(4, 1, 31, 0, 3));
        EXPECT_TRUE(s.background(4, 32, 80, 0));
        EXPECT_EQ(s.page().row_text(8),
                  "  When you have completed all 168 items, you will be given further instructions.");
        EXPECT_TRUE(s.colours(8, 1, 80, 3, 0));
        EXPECT_EQ(s.row(20), std::string(19, ' ') + "PRESS ANY KEY TO BEGIN");
        EXPECT_TRUE(s.colours(20, 20, 41, colour ? 12 : 7, 0));
        for (int r : {5, 6, 7, 9, 19, 21}) EXPECT_TRUE(s.row_blank(r)) << r;
    }
}

TEST(KestrinInstructions, AnyKeyGoesOnToTheQuestionnaire) {
    // With "y" two more keys pass the two pages; with "n" the first item comes up at once.
    for (const char* keys : {"y\x1b\x1b", "yab", "n"}) {
        kestrin_session s;
        s.run_program(keys);
        EXPECT_EQ(s.row(1), "1. Plan laboratory experiments with viruses or other micro-organisms") << keys;
        EXPECT_EQ(s.dev.beeps, 0);
    }
}
