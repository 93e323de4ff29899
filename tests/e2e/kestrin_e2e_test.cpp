// kestrin's title and instruction screens as a terminal shows them, on every kind of display.

#include <gtest/gtest.h>

#include "testing/repeated.hpp"
#include "tests/e2e/binary_run.hpp"
#include "tests/e2e/sgr_scan.hpp"

namespace e2e {
namespace {

// Each row is 37 columns wide, with the name centred between 14 blanks on either side.
const std::string title_box[5] = {
    "╔" + repeated("═", 35) + "╗",
    "║" + std::string(35, ' ') + "║",
    "║" + std::string(14, ' ') + "Kestrin" + std::string(14, ' ') + "║",
    "║" + std::string(35, ' ') + "║",
    "╚" + repeated("═", 35) + "╝",
};

// Rows and columns count from 1. The 37 columns of the box run from 21 to 57, and the 31
// characters of the question from 24 to 54.
bool in_box(int row, int column) { return row >= 8 && row <= 12 && column >= 21 && column <= 57; }
bool in_question(int row, int column) { return row == 17 && column >= 24 && column <= 54; }
// The sentence on this row takes 30 columns with its leading blank, so the band ends in one
// coloured blank.
bool in_band(int row, int column) { return row == 4 && column <= 31; }

constexpr std::string_view first_page_prompt = "PRESS ANY KEY TO CONTINUE";
constexpr std::string_view second_page_prompt = "PRESS ANY KEY TO BEGIN";

TEST(KestrinTitle, BoxAndQuestionInTheCgaColoursOnABlackPage) {
    kestrin_run run;
    ASSERT_TRUE(wait_for_title(run.session)) << run.screen().dump();
    // The awaited text can be there while other parts are still being drawn, and the check of the
    // whole screen needs the finished page.
    ASSERT_TRUE(run.session.wait_quiet());
    const vterm_screen& s = run.screen();

    for (int i = 0; i < 5; ++i) EXPECT_EQ(s.text(8 + i, 21, 37), title_box[i]) << "row " << 8 + i;
    EXPECT_EQ(s.text(10, 36, 7), "Kestrin");
    EXPECT_EQ(s.trimmed_row(17), std::string(23, ' ') + "Do you need instructions? (Y/N)");

    // cells_failing describes the cells that the condition refuses, so the empty string means that
    // the whole screen passed.
    EXPECT_EQ(cells_failing(s,
                            [](int r, int c, const cell& x) {
                                if (x.bold || x.reverse) return false;
                                if (in_box(r, c)) return x.bg.is_rgb(cga::blue) && x.fg.is_rgb(cga::yellow);
                                // A blank shows no foreground, so its colour is left open here;
                                // inside the box it is checked even for blanks.
                                if (in_question(r, c))
                                    return x.bg.is_rgb(cga::black) && (x.glyph == " " || x.fg.is_rgb(cga::light_red));
                                // The rest of the page must be painted in explicit black; the
                                // terminal's default background would not pass.
                                return x.glyph == " " && x.bg.is_rgb(cga::black);
                            }),
              "");
    EXPECT_FALSE(s.cursor_visible());
    EXPECT_TRUE(s.alternate_screen());
}

TEST(KestrinTitle, RefusedKeysOnlyBeepThenYShowsBothInstructionPages) {
    kestrin_run run;
    pty_session& p = run.session;
    const vterm_screen& s = run.screen();
    ASSERT_TRUE(wait_for_title(p));
    ASSERT_TRUE(p.wait_quiet());
    expect_each_key_only_beeps(p, refused_keys);
    // A fatal failure inside the helper ends the helper alone, so the test has to stop itself
    // here.
    if (::testing::Test::HasFatalFailure()) return;

    p.send("y");
    ASSERT_TRUE(p.wait_for_text(24, 25, first_page_prompt)) << s.dump();
    EXPECT_EQ(s.bells(), 5) << "one beep for each refused key";
    EXPECT_EQ(s.trimmed_row(1), "");
    EXPECT_EQ(s.trimmed_row(2), "  This Kestrin will help you define the kinds of work");
    // This sentence fills all 80 columns and goes on in the next row, whose text therefore begins
    // with the blank between the words.
    EXPECT_EQ(s.row_text(15), "  If you are not familiar with an activity, try to determine your feelings based");
    EXPECT_EQ(s.trimmed_row(16), " upon what you do know.");
    EXPECT_EQ(s.trimmed_row(21), "in that activity, and type the proper response.");
    EXPECT_EQ(s.trimmed_row(24), std::string(24, ' ') + std::string(first_page_prompt));
    EXPECT_EQ(cells_failing(s,
                            [](int r, int, const cell& x) {
                                if (!x.bg.is_rgb(cga::black)) return false;
                                if (x.glyph == " ") return true;
                                return x.fg.is_rgb(r == 24 ? cga::light_red : cga::cyan);
                            }),
              "");

    p.send_escape(); // any key, Esc too
    ASSERT_TRUE(p.wait_for_text(20, 20, second_page_prompt)) << s.dump();
    EXPECT_EQ(s.trimmed_row(3), "  There is no time limit, but work rapidly.");
    EXPECT_EQ(s.trimmed_row(4), " Be sure to answer every item.");
    EXPECT_EQ(s.row_text(8), "  When you have completed all 168 items, you will be given further instructions.");
    EXPECT_EQ(s.trimmed_row(20), std::string(19, ' ') + std::string(second_page_prompt));
    EXPECT_EQ(cells_failing(s,
                            [](int r, int c, const cell& x) {
                                // The band swaps the page's colours: black letters on cyan.
                                if (in_band(r, c))
                                    return x.bg.is_rgb(cga::cyan) && (x.glyph == " " || x.fg.is_rgb(cga::black));
                                if (!x.bg.is_rgb(cga::black)) return false;
                                return x.glyph == " " || x.fg.is_rgb(r == 20 ? cga::light_red : cga::cyan);
                            }),
              "");

    p.send("q");
    EXPECT_TRUE(p.wait_until([&] { return shows_item(s, 1); })) << s.dump();
    // The count runs on from the title, so still 5 means that none of the accepted keys beeped.
    EXPECT_EQ(s.bells(), 5);
}

// A monochrome display gets no colour at all: reverse video for a non-black background.
TEST(KestrinMonochrome, SendsNoColourAndShowsBackgroundsAsReverseVideo) {
    // In the first case NO_COLOR has to win over a terminal that claims true colour; in the second
    // the terminal type alone rules colour out.
    const terminal_environment displays[] = {
        {"TERM=xterm-256color", "NO_COLOR=1", "COLORTERM=truecolor"},
        {"TERM=vt100"},
    };
    for (const terminal_environment& display : displays) {
        SCOPED_TRACE(display.back());
        kestrin_run run({.terminal = display});
        pty_session& p = run.session;
        const vterm_screen& s = run.screen();
        ASSERT_TRUE(wait_for_title(p)) << s.dump();
        ASSERT_TRUE(p.wait_quiet());
        EXPECT_EQ(s.text(10, 21, 37), title_box[2]);
        auto plain = [](const cell& x) { return x.fg.is_default && x.bg.is_default && !x.bold; };
        // The equality works both ways: cells in the box must be reversed and cells outside it
        // must not. The colours must be the terminal's defaults, so explicit black fails.
        EXPECT_EQ(cells_failing(s, [&](int r, int c, const cell& x) { return plain(x) && x.reverse == in_box(r, c); }),
                  "");

        p.send("Y");
        ASSERT_TRUE(p.wait_for_text(24, 25, first_page_prompt)) << s.dump();
        EXPECT_EQ(cells_failing(s, [&](int, int, const cell& x) { return plain(x) && !x.reverse; }), "");

        p.send(" ");
        ASSERT_TRUE(p.wait_for_text(20, 20, second_page_prompt)) << s.dump();
        EXPECT_EQ(cells_failing(s, [&](int r, int c, const cell& x) { return plain(x) && x.reverse == in_band(r, c); }),
                  "");

        p.send(" ");
        ASSERT_TRUE(p.wait_until([&] { return shows_item(s, 1); })) << s.dump();
        ASSERT_TRUE(p.wait_quiet());
        EXPECT_EQ(s.text(6, 28, 26), "  (1) DISLIKE VERY MUCH   ");
        EXPECT_EQ(cells_failing(s, [&](int, int, const cell& x) { return plain(x) && !x.reverse; }), "");

        // Looks through the raw output of the whole run, which also catches a colour that was set
        // and reset between two of the screens checked above.
        EXPECT_EQ(colour_sequences(p.output()), std::vector<std::string>{});
    }
}

// The same cells on terminals with fewer colours: the nearest palette entries.
TEST(KestrinColourDepth, PaletteEntriesForEachKindOfTerminal) {
    // The table fills these by position. As an example of the nearest entry, 227 is 16 + 36*5 +
    // 6*5 + 1, the cube's 255, 255, 95, which stands in for a yellow whose blue part is 0x55.
    struct depth {
        terminal_environment terminal;
        colour box_fg, box_bg;
        bool box_bold;
        colour question_fg, black;
        bool question_bold;
        colour text_cyan;
    };
    // clang-format off
    const depth depths[] = {
        // 256 colours: 0xAA and 0x55 go to the cube's 175 and 95.
        {{"TERM=xterm-256color"}, palette_colour(227), palette_colour(19), false, palette_colour(203), palette_colour(16),
         false, palette_colour(37)},
        // 8 colours: a bright foreground through bold.
        {{"TERM=xterm"}, palette_colour(3), palette_colour(4), true, palette_colour(1), palette_colour(0), true,
         palette_colour(6)},
        {{"TERM=screen"}, palette_colour(3), palette_colour(4), true, palette_colour(1), palette_colour(0), true,
         palette_colour(6)},
        {{"TERM=xterm-256color", "COLORTERM=24bit"}, rgb_colour(cga::yellow), rgb_colour(cga::blue), false,
         rgb_colour(cga::light_red), rgb_colour(cga::black), false, rgb_colour(cga::cyan)},
    };
    // clang-format on
    for (const depth& d : depths) {
        // The last variable names the case in failures, and it differs from row to row.
        SCOPED_TRACE(d.terminal.back());
        kestrin_run run({.terminal = d.terminal});
        pty_session& p = run.session;
        const vterm_screen& s = run.screen();
        ASSERT_TRUE(wait_for_title(p)) << s.dump();
        ASSERT_TRUE(p.wait_quiet());

        // A corner of the frame and the first letter of the name, which share their colours. The
        // blank inside the box is checked further down for its background alone.
        for (cell x : {s.at(8, 21), s.at(10, 36)}) {
            EXPECT_EQ(x.fg, d.box_fg) << x;
            EXPECT_EQ(x.bg, d.box_bg) << x;
            EXPECT_EQ(x.bold, d.box_bold) << x;
        }
        EXPECT_EQ(s.at(9, 30).bg, d.box_bg);
        cell question = s.at(17, 24);
        EXPECT_EQ(question.fg, d.question_fg) << question;
        EXPECT_EQ(question.bg, d.black) << question;
        EXPECT_EQ(question.bold, d.question_bold) << question;
        // Opposite corners of the page, to show that the black reaches its edges.
        EXPECT_EQ(s.at(1, 1).bg, d.black);
        EXPECT_EQ(s.at(25, 80).bg, d.black);

        p.send("y");
        ASSERT_TRUE(p.wait_for_text(24, 25, first_page_prompt)) << s.dump();
        // The T of "This", after two blanks.
        cell text = s.at(2, 3);
        EXPECT_EQ(text.fg, d.text_cyan) << text;
        EXPECT_EQ(text.bg, d.black) << text;
        // Plain cyan stays without bold even with 8 colours, where the box and the question need
        // bold for their bright foregrounds.
        EXPECT_FALSE(text.bold) << text;
    }
}

} // namespace
} // namespace e2e
