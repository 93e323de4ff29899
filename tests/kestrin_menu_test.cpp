// The explanations menu, its entry rule, the explanation screens and the closing screen.

#include <gtest/gtest.h>

#include "kestrin/area_explanations.hpp"
#include "kestrin/menu_entry.hpp"
#include "kestrin_session.hpp"

namespace {

struct menu_run : kestrin_session {
    // The whole dialogue runs inside the constructor, so a test inspects the page as it stood when
    // the keys ran out or the program ended. Empty keys leave the menu waiting at its first
    // prompt.
    explicit menu_run(const std::string& keys, console::display_kind display = console::display_kind::colour)
        : kestrin_session(display) {
        // Set before the menu is drawn, so that it starts from known colours: the tests expect
        // plain text in 2 on 0, or in 7 on a monochrome display.
        con.set_colours(display == console::display_kind::monochrome ? 7 : 2, 0);
        run(keys, [&] { k.area_menu(); });
    }
    std::string row_at(std::size_t wait, int r) const {
        std::string t = dev.pages_at_keys.at(wait).row_text(r);
        std::size_t last = t.find_last_not_of(' ');
        return last == std::string::npos ? "" : t.substr(0, last + 1);
    }
};

// Entry i stands on row 5 + i and is chosen by typing i + 1.
const char* menu_lines[] = {
    "(1)  Science Professional",
    "(2)  Science Skilled",
    "(3)  Technical Professional",
    "(4)  Technical Skilled",
    "(5)  Outdoor",
    "(6)  Business Professional",
    "(7)  Business Skilled",
    "(8)  Clerical",
    "(9)  Linguistic Professional",
    "(10) Linguistic Skilled",
    "(11) Aesthetic Professional",
    "(12) Aesthetic Skilled",
    "(13) Service Professional",
    "(14) Service Skilled",
};

} // namespace

TEST(MenuEntry, OnlyWholeNumbersOneToSixteenInTwoCharacters) {
    // clang-format off
    struct {
        const char* entry;
        // Empty braces stand for no choice, that is, a refused entry.
        std::optional<int> choice;
    } cases[] = {
        {"7", 7},      {"07", 7},           {"+7", 7},         {"7.", 7},         {"7x", 7},
        {" 7", 7},     {"1", 1},            {"16", 16},        {"15", 15},        {"9 ", 9},
        {"0", {}},     {"17", {}},          {"99", {}},        {"", {}},          {"-3", {}},
        {".5", {}},    {"x7", {}},          {".", {}},         {"  ", {}},        {"100", {}},
        {"1.5", {}},   {"abc", {}},         {"007", {}},       {"7  ", {}},       {"-0", {}},
    };
    // clang-format on
    for (const auto& c : cases) EXPECT_EQ(kestrin::menu_choice_of(c.entry), c.choice) << '"' << c.entry << '"';
    // The plain value has neither the range nor the whole-number rule: fractions and negative
    // numbers come through, and only the text after the number is dropped.
    EXPECT_EQ(kestrin::entry_value("3.25"), 3.25);
    EXPECT_EQ(kestrin::entry_value("-12x"), -12);
}

TEST(KestrinMenu, DrawnInFull) {
    menu_run m("");
    EXPECT_EQ(m.row(1), "   For a brief explanation of your interest areas and a few samples of");
    EXPECT_EQ(m.row(2), "occupations in that area, type the number of your choice.");
    EXPECT_TRUE(m.colours(1, 1, 80, 15, 1));
    EXPECT_TRUE(m.colours(2, 1, 80, 15, 1));
    EXPECT_TRUE(m.row_blank(3));
    EXPECT_TRUE(m.row_blank(4));
    // The heading's background must end with row 2 and not spill into the blank rows below it.
    EXPECT_TRUE(m.background(3, 1, 80, 0));
    for (int i = 0; i < 14; ++i) EXPECT_EQ(m.row(5 + i), menu_lines[i]);
    EXPECT_TRUE(m.row_blank(19));
    EXPECT_EQ(m.row(20), "(15) Review interest areas");
    EXPECT_EQ(m.row(21), "(16) End program");
    EXPECT_TRUE(m.row_blank(22));
    EXPECT_TRUE(m.colours(5, 1, 25, 2, 0));
    EXPECT_EQ(m.row(23), "Enter choice:");
    EXPECT_TRUE(m.colours(23, 1, 14, 12, 0));
    EXPECT_EQ(m.page().row(), 23);
    // The prompt has 13 characters and a blank after it, so typing starts in column 15.
    EXPECT_EQ(m.page().column(), 15);
}

TEST(KestrinMenu, RefusedEntriesBeepAndAskAgainAtRowTwentyThree) {
    for (console::display_kind display : {console::display_kind::colour, console::display_kind::monochrome}) {
        menu_run m("0\r17\r99\r100\r\r-3\rabc\r", display);
        // Seven entries, one beep each; the empty one between "100" and "-3" counts too.
        EXPECT_EQ(m.dev.beeps, 7);
        EXPECT_EQ(m.row(23), "Enter choice:");
        EXPECT_EQ(m.page().column(), 15);
        for (int i = 0; i < 14; ++i) EXPECT_EQ(m.row(5 + i), menu_lines[i]);
        // The prompt and the next entry are in the prompt colour again.
        const auto& last = m.page().at(23, 1);
        EXPECT_EQ(last.fg, display == console::display_kind::monochrome ? 7 : 12);
        // Checks the colour that the next typed character will take, not just that of the prompt
        // already on the page.
        EXPECT_EQ(m.page().foreground(), display == console::display_kind::monochrome ? 7 : 12);
    }
}

TEST(KestrinMenu, TheEntryShowsCodePageCharactersAsTypedAndBeepsAtKeysWithoutOne) {
    // 0x84 is "ä": shown as typed, and the entry is then refused as a whole. Key 0 (an arrow, or a
    // character code page 437 lacks, such as "€") shows nothing and beeps at once.
    menu_run m(std::string("\x84") + '\0' + "\r" + '\0' + "7\r");
    ASSERT_EQ(m.dev.pages_at_beeps.size(), 3u);
    // The blank after the typed character shows that the zero key left no mark on the row.
    EXPECT_EQ(m.dev.pages_at_beeps[0].row_text(23).substr(0, 16), "Enter choice: \x84 ");
    EXPECT_EQ(m.dev.pages_at_beeps[1].row_text(23).substr(0, 16), "Enter choice: \x84 ") << "the refused entry";
    EXPECT_EQ(m.dev.pages_at_beeps[2].row_text(23).substr(0, 15), "Enter choice:  ") << "asked again, nothing shown";
    EXPECT_EQ(m.row(3), "  " + std::string(kestrin::area_explanations[6].heading)) << "then 7 is taken";
}

TEST(KestrinMenu, ExplanationScreensHaveTheirShape) {
    for (int area = 1; area <= 14; ++area) {
        menu_run m(std::to_string(area) + "\r");
        const auto& e = kestrin::area_explanations[static_cast<std::size_t>(area - 1)];
        EXPECT_TRUE(m.row_blank(1)) << area;
        EXPECT_TRUE(m.row_blank(2)) << area;
        EXPECT_EQ(m.row(3), "  " + std::string(e.heading)) << area;
        EXPECT_TRUE(m.row_blank(4)) << area;
        // `row` walks down the page with the data: the description from row 5, one blank row, the
        // samples, then everything down to row 25. A description or sample list that grows moves
        // all the checks after it.
        int row = 5;
        for (auto text : e.description_rows) {
            std::string t(text);
            // Trailing blanks are cut to match what row() returns. For a row of nothing but
            // blanks, npos + 1 wraps round to 0 and the expected text is empty.
            EXPECT_EQ(m.row(row), t.substr(0, t.find_last_not_of(' ') + 1)) << area << " row " << row;
            ++row;
        }
        EXPECT_TRUE(m.row_blank(row++)) << area;
        for (const auto& sample : e.sample_rows) {
            // Compares only as many characters as the name has, because a second name may share
            // the row.
            EXPECT_EQ(m.text(row, 1, sample.left_name.size()), sample.left_name) << area << " row " << row;
            if (!sample.right_name.empty()) {
                EXPECT_EQ(m.text(row, 29, sample.right_name.size()), sample.right_name) << area << " row " << row;
                // A left name that reached column 28 would run into the right one at column 29.
                EXPECT_EQ(m.page().at(row, 28).ch, ' ');
            }
            ++row;
        }
        for (; row <= 25; ++row) {
            EXPECT_TRUE(row == e.key_prompt_row || m.row_blank(row)) << area << " row " << row;
        }
        EXPECT_EQ(m.row(e.key_prompt_row), e.key_prompt_text) << area;
        EXPECT_TRUE(m.colours(3, 3, 10, 2, 0)) << area;
        // Nothing below row 24, so nothing scrolls.
        const int after = e.key_prompt_row == 24 ? static_cast<int>(e.key_prompt_text.size()) + 1 : 1;
        EXPECT_EQ(m.page().row(), 24) << area;
        EXPECT_EQ(m.page().column(), after) << area;
    }
}

TEST(KestrinMenu, AreaScreensAtTheirFixedRows) {
    menu_run outdoor("5\r");
    EXPECT_EQ(outdoor.row(3), "  OUTDOOR");
    menu_run business(" 7\r"); // the entry as typed, its blank kept
    EXPECT_EQ(business.row(3), "  BUSINESS SKILLED:");
    menu_run science("1\r");
    EXPECT_EQ(science.page().row_text(5).size(), 80u);
    // This row is filled to its last column, and the check of row 6 shows that the full width did
    // not push an empty row in between.
    EXPECT_NE(science.page().at(5, 80).ch, ' ');
    EXPECT_FALSE(science.row_blank(6));
    EXPECT_TRUE(science.row_blank(8));
    EXPECT_FALSE(science.row_blank(9));
    EXPECT_FALSE(science.row_blank(17));
    EXPECT_TRUE(science.row_blank(18));
    menu_run technical("3\r");
    EXPECT_EQ(technical.row(24), std::string(11, ' ') + "PRESS ANY KEY");
    EXPECT_TRUE(technical.row_blank(1));
    EXPECT_EQ(technical.row(3), "  TECHNICAL PROFESSIONAL:");
    EXPECT_FALSE(technical.row_blank(20));
    menu_run aesthetic("12\r");
    EXPECT_EQ(aesthetic.row(5), "   Includes occupations involving the application of a natural, artistic");
    EXPECT_EQ(aesthetic.row(8), "CAMERAMAN                   LAY-OUT MAN");
    EXPECT_EQ(aesthetic.row(13), "FLORAL DESIGNER             TAXIDERMIST");
    EXPECT_EQ(aesthetic.row(23), "            PRESS ANY KEY");
}

TEST(KestrinMenu, AnyKeyAtAnExplanationRedrawsTheMenu) {
    for (const char* key : {"\x1b", " ", "q", "\r"}) {
        // "7." is accepted as 7, so the key after Return is read by the explanation screen. Escape
        // and Return serve there as well as a letter does, and none of them beeps.
        menu_run m(std::string("7.\r") + key);
        EXPECT_EQ(m.dev.beeps, 0);
        EXPECT_EQ(m.row(5), menu_lines[0]) << int(key[0]);
        EXPECT_EQ(m.row(23), "Enter choice:");
    }
}

TEST(KestrinMenu, ReviewRunsTheWholeResultsAgainThenTheMenu) {
    kestrin_session s;
    // The menu is entered directly, with no items answered, so the totals are filled in by hand.
    s.k.area_totals.fill(30);
    // These are the colours the sex question is expected to appear in further down.
    s.con.set_colours(2, 0);
    s.run("15\rfycc", [&] { s.k.area_menu(); });
    EXPECT_EQ(s.row(1), "   For a brief explanation of your interest areas and a few samples of");
    EXPECT_EQ(s.row(23), "Enter choice:");
    EXPECT_EQ(s.printed().back(), '\f');
    // The sex question came first, on a cleared screen in the after-entry colours.
    const auto& sex_page = s.dev.pages_at_keys.at(3);
    EXPECT_EQ(sex_page.row_text(9).substr(0, 35), "      PLEASE ENTER YOUR SEX: (M/F):");
    EXPECT_EQ(sex_page.at(5, 1).fg, 2);
    // The menu's prompt stood on this row; blanks here show that the screen was cleared before the
    // question.
    EXPECT_EQ(sex_page.row_text(23).substr(0, 5), "     ");
}

TEST(KestrinClosing, EndProgramShowsTheClosingScreenThenRETURN) {
    for (console::display_kind display : {console::display_kind::colour, console::display_kind::monochrome}) {
        // No key follows the choice, so the run stops while the closing screen waits and nothing
        // has been started yet; the second loop supplies that key.
        menu_run m("16\r", display);
        EXPECT_EQ(m.row(5), "    Additional sample occupations can be found by turning to the reference");
        EXPECT_EQ(m.row(6), "pages of the 'Dictionary of Occupational Titles' (DOT).");
        EXPECT_TRUE(m.row_blank(7));
        EXPECT_TRUE(m.row_blank(8));
        EXPECT_EQ(m.row(9), "     With the aid of your parents and guidance counselors, investigate those");
        EXPECT_EQ(m.row(10), "occupations which are of interest to you. then, plan your program of");
        EXPECT_EQ(m.row(11), "studies to provide as much background and experience as is possible in");
        EXPECT_EQ(m.row(12), "preparation for your future.");
        for (int r : {1, 2, 3, 4, 13, 21, 23, 24, 25}) EXPECT_TRUE(m.row_blank(r)) << r;
        EXPECT_EQ(m.row(22), "         <PRESS SPACE TO EXIT>");
        const bool mono = display == console::display_kind::monochrome;
        int text_fg = mono ? 7 : 2, prompt_fg = mono ? 7 : 12;
        EXPECT_TRUE(m.colours(5, 5, 20, text_fg, 0));
        // Nine blanks come before the prompt and its 21 characters fill columns 10 to 30.
        EXPECT_TRUE(m.colours(22, 10, 30, prompt_fg, 0));
        EXPECT_FALSE(m.started);
    }
    // Although the prompt asks for the space bar, other keys end the program too.
    for (const char* key : {" ", "\r", "\x1b", "a", "5"}) {
        menu_run m(std::string("16\r") + key);
        EXPECT_EQ(m.started, "RETURN") << int(key[0]);
        // Exactly one of each: the speaker is closed and the restore made on the way out, and
        // neither is repeated.
        EXPECT_EQ(m.dev.speaker_closes, 1);
        EXPECT_EQ(m.dev.restores, 1);
    }
}
