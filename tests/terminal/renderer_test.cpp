// The renderer's bytes, on xterm-256color as the console drives it where the entry is missing:
// checked exactly for small cases, and by replaying them on a small terminal model for whole
// sequences of pages.

#include <gtest/gtest.h>

#include <optional>
#include <random>
#include <string>
#include <vector>

#include "console/model/cp437.hpp"
#include "console/model/renderer.hpp"
#include "console/model/xterm_fallback.hpp"
#include "tests/terminal/mini_terminal.hpp"
#include "tests/terminal/shows_page.hpp"

using console::colour_mode;
using console::line_end;
using console::renderer;
using console::screen;
using console::terminal_description;
using terminal_test::erase_behaviour;
using terminal_test::expect_shows;
using terminal_test::mini_terminal;
using terminal_test::shown_colour;

namespace {

// Feeds pages to the renderer and checks the bytes it returns, either against an exact string or
// by running them on mini_terminal and comparing its cells with the page. A renderer remembers
// what its last frame left on the terminal, so most exact tests draw one frame as a baseline, edit
// the page and look at the second. For the same reason a replaying test must give its model every
// frame, in order, from the same renderer. The random tests use fixed seeds, and tests for lesser
// terminals start from the xterm description and take abilities away.
terminal_description xterm(colour_mode mode = colour_mode::truecolour) {
    return console::xterm_256color_description(mode);
}

// The same terminal, but its description no longer promises that an erase fills cells with the
// pen's background, so the renderer has to write blanks instead.
terminal_description without_bce(colour_mode mode) {
    terminal_description d = xterm(mode);
    d.back_colour_erase = false;
    return d;
}

} // namespace

TEST(Renderer, UnchangedPageSendsNothing) {
    renderer r(xterm());
    screen page;
    page.write_text("hello", line_end::stay);
    // The first frame cannot be empty, because nothing is known yet of what the terminal shows;
    // the second call has the same page and size, so there is no difference to send.
    EXPECT_FALSE(r.frame(page, 25, 80).empty());
    EXPECT_EQ(r.frame(page, 25, 80), "");
}

TEST(Renderer, OneChangedCellIsOneMoveOneColourAndOneGlyph) {
    renderer r(xterm());
    screen page;
    page.set_cursor_visible(false);
    // The baseline frame's bytes are dropped; the call is needed so that the next frame holds the
    // difference alone.
    r.frame(page, 25, 80);
    page.set_foreground(14);
    page.set_background(1);
    page.move_cursor(3, 5);
    page.write_text("\xC9", line_end::stay);
    // The address is row then column, counted from 1. Colour 14 goes out as 255,255,85 and colour
    // 1 as 0,0,170, and byte 0xC9 as the three UTF-8 bytes of the double corner.
    EXPECT_EQ(r.frame(page, 25, 80), "\x1b[3;5H\x1b[38;2;255;255;85m\x1b[48;2;0;0;170m\xE2\x95\x94");
}

TEST(Renderer, BlankTailOfARowIsErased) {
    renderer r(xterm());
    screen page;
    page.set_cursor_visible(false);
    page.write_text(std::string(80, 'x'), line_end::stay);
    r.frame(page, 25, 80);
    page.clear();
    std::string bytes = r.frame(page, 25, 80);
    EXPECT_NE(bytes.find("\x1b[K"), std::string::npos);
    // Eighty blanks written out would break this limit by themselves, so the row must have been
    // cleared by the erase.
    EXPECT_LT(bytes.size(), 20u);
}

TEST(Renderer, CursorIsShownOnlyWhenThePageShowsIt) {
    renderer r(xterm());
    screen page;
    page.move_cursor(23, 15);
    std::string first = r.frame(page, 25, 80);
    // The cursor is put in its place before it is made visible, so it does not flash up where the
    // last glyph was written.
    EXPECT_NE(first.find("\x1b[23;15H\x1b[?12l\x1b[?25h"), std::string::npos);
    page.set_cursor_visible(false);
    // Hiding needs no move: the cursor's position does not matter once it cannot be seen.
    EXPECT_EQ(r.frame(page, 25, 80), "\x1b[?25l");
}

TEST(Renderer, ACursorThatCannotBeHiddenWaitsWhereInputGoes) {
    // vt100's lot: no cursor visibility, and no erase that gives the page's cells, so every cell
    // is written and the last of them is the window's bottom right.
    terminal_description d = without_bce(colour_mode::ansi16);
    d.hide_cursor.clear();
    d.show_cursor.clear();
    struct {
        // Page offsets are half of the spare room: 30 x 90 leaves 5 rows and 10 columns, so the
        // page starts at 2 and 5. In 24 rows the page still fits, as its row 25 is empty.
        int rows, columns;
        int top, left; // where the page stands
    } windows[] = {{25, 80, 0, 0}, {24, 80, 0, 0}, {30, 90, 2, 5}};
    for (const auto& w : windows) {
        SCOPED_TRACE(testing::Message() << w.rows << " x " << w.columns);
        renderer r(d);
        mini_terminal t(w.rows, w.columns);
        screen page;
        // The page wants no cursor, but this terminal shows one anyway, so the page's cursor
        // position decides where it rests.
        page.set_cursor_visible(false);
        page.move_cursor(5, 28);
        page.write_text("ENTER YOUR RESPONSE: ", line_end::stay);
        page.move_cursor(13, 50);
        t.run(r.frame(page, w.rows, w.columns));
        // Page positions count from 1 and the model's from 0, so row 13, column 50 becomes 12 and
        // 49 plus the offsets.
        EXPECT_EQ(t.row, w.top + 12);
        EXPECT_EQ(t.column, w.left + 49);
        // Text written elsewhere, the prompt's cursor put back: it is where the frame leaves it.
        page.move_cursor(1, 1);
        page.write_text("An activity to rate", line_end::newline);
        page.move_cursor(13, 50);
        t.run(r.frame(page, w.rows, w.columns));
        EXPECT_EQ(t.row, w.top + 12);
        EXPECT_EQ(t.column, w.left + 49);
        // Parking the cursor must not cost bytes on every frame: with page and position unchanged,
        // nothing is sent.
        EXPECT_EQ(r.frame(page, w.rows, w.columns), "") << "already there";
    }
}

TEST(Renderer, OnceTheTakingSequenceHidTheCursorItIsHiddenNoSecondTime) {
    screen hidden;
    hidden.set_cursor_visible(false);
    screen shown;
    shown.move_cursor(17, 24);
    for (bool stopped_first : {false, true}) {
        SCOPED_TRACE(stopped_first ? "taken again after a stop" : "taken at start");
        renderer r(xterm());
        // Leaves the renderer believing that the cursor is visible, then makes it forget the
        // screen, as after a stop. terminal_taken must replace that belief.
        if (stopped_first) {
            r.frame(shown, 25, 80);
            r.invalidate();
        }
        // Tells the renderer that the taking sequence has gone out, which hid the cursor. It has
        // to come before the first frame, or that frame would hide the cursor again.
        r.terminal_taken();
        const std::string title = r.frame(hidden, 25, 80);
        EXPECT_EQ(title.find("\x1b[?25l"), std::string::npos);
        EXPECT_EQ(title.find("\x1b[?25h"), std::string::npos);
        EXPECT_EQ(r.frame(hidden, 31, 100).find("\x1b[?25l"), std::string::npos) << "a resize keeps the cursor hidden";
        // Being hidden by the taking sequence must not stick: the first page that wants a cursor
        // still gets the show sequence.
        EXPECT_NE(r.frame(shown, 31, 100).find("\x1b[?25h"), std::string::npos);
    }
    // A terminal that cannot hide its cursor never had it hidden.
    terminal_description no_civis = xterm();
    no_civis.hide_cursor.clear();
    no_civis.show_cursor.clear();
    renderer r(no_civis);
    r.terminal_taken();
    // The shorter search string covers both the show and the hide sequence.
    EXPECT_EQ(r.frame(hidden, 25, 80).find("\x1b[?25"), std::string::npos);
}

TEST(Renderer, ReplayedFramesShowEveryPage) {
    std::mt19937 random(7);
    // An exact fit, a window one row short, and one with margins: 31 x 101 puts the page at row 3,
    // column 10, with 11 columns left over on the right.
    for (auto [rows, columns] : {std::pair{25, 80}, std::pair{24, 80}, std::pair{31, 101}}) {
        renderer r(xterm());
        mini_terminal t(rows, columns);
        screen page;
        page.set_border(6);
        for (int step = 0; step < 200; ++step) {
            page.set_foreground(static_cast<int>(random() % 16));
            page.set_background(static_cast<int>(random() % 16));
            switch (random() % 5) {
            case 0: page.clear(); break;
            // Up to 119 blanks from wherever the cursor stands, more than one row can hold.
            case 1: page.write_text(std::string(random() % 120, ' '), line_end::stay); break;
            default:
                page.move_cursor(static_cast<int>(random() % 24) + 1, static_cast<int>(random() % 80) + 1);
                // The byte lies between 0xB0 and 0xD7, which in code page 437 are shades and
                // box-drawing glyphs.
                page.write_text(std::string(random() % 30, static_cast<char>(0xB0 + random() % 40)), line_end::stay);
            }
            page.set_cursor_visible(random() % 2);
            t.run(r.frame(page, rows, columns));
            // A cleared page in a coloured background needs row 25 too.
            if (!renderer::fits(page, rows, columns)) {
                EXPECT_FALSE(r.page_fits());
                continue;
            }
            // In 24 rows this is 24 and top comes to 0; without the minimum the offset would be
            // worked out from a page taller than the window.
            int shown = std::min(rows, console::page_rows);
            int top = (rows - shown) / 2, left = (columns - 80) / 2;
            SCOPED_TRACE("size " + std::to_string(rows) + "x" + std::to_string(columns) + " step " +
                         std::to_string(step));
            expect_shows(t, page, top, left);
            if (::testing::Test::HasFatalFailure()) return;
            if (left > 0) {
                EXPECT_EQ(t.at(0, 0).bg, shown_colour(colour_mode::truecolour, 6))
                    << "the margin shows the border colour";
            }
            EXPECT_EQ(t.cursor_visible, page.cursor_visible());
            if (page.cursor_visible()) {
                EXPECT_EQ(t.row, top + page.row() - 1);
                EXPECT_EQ(t.column, left + page.column() - 1);
            }
        }
    }
}

TEST(Renderer, TooSmallWindowGetsANoticeOnce) {
    renderer r(xterm());
    screen page;
    std::string notice = r.frame(page, 20, 70);
    // The notice names the smallest window, columns first: 80 x 24 serves while row 25 is empty.
    EXPECT_NE(notice.find("80 x 24"), std::string::npos);
    EXPECT_FALSE(r.page_fits());
    EXPECT_EQ(r.frame(page, 20, 70), "");
    // Back to a good size: the whole page is drawn again.
    EXPECT_NE(r.frame(page, 25, 80).find("\x1b[H\x1b[2J"), std::string::npos);
    EXPECT_TRUE(r.page_fits());
}

TEST(Renderer, TwentyFourRowsServeWhileRowTwentyFiveIsEmpty) {
    screen page;
    EXPECT_TRUE(renderer::fits(page, 24, 80));
    // Width has no such allowance: one column short and the page does not fit, even when it is
    // blank.
    EXPECT_FALSE(renderer::fits(page, 24, 79));
    page.move_cursor(25, 1);
    page.write_text("x", line_end::stay);
    EXPECT_FALSE(renderer::fits(page, 24, 80));
    EXPECT_TRUE(renderer::fits(page, 25, 80));
}

TEST(Renderer, MonochromeSendsNoColourAtAll) {
    renderer r(xterm(colour_mode::monochrome));
    screen page;
    page.set_foreground(14);
    // With no colours to send, a background other than 0 is shown as reverse video and a bright
    // foreground as bold, so colour 14 on 1 needs both.
    page.set_background(1);
    page.write_text("box", line_end::stay);
    page.set_background(0);
    page.set_foreground(12);
    page.write_text("bold", line_end::stay);
    page.set_foreground(2);
    page.write_text("plain", line_end::stay);
    std::string bytes = r.frame(page, 25, 80);
    EXPECT_NE(bytes.find("\x1b[1m\x1b[7mbox"), std::string::npos);
    // Reverse goes off through a full reset, which drops bold as well, so bold is sent again for
    // the bright colour 12.
    EXPECT_NE(bytes.find("\x1b(B\x1b[m\x1b[1mbold"), std::string::npos);
    EXPECT_NE(bytes.find("\x1b(B\x1b[mplain"), std::string::npos);
    // The pieces are the beginnings of colour sequences. They would also match a cursor address
    // such as row 3, so the page keeps to row 1.
    for (const char* colour : {"[3", "[4", "[9", "[10", ";3", ";4", "38;", "48;"})
        EXPECT_EQ(bytes.find(colour), std::string::npos) << colour;
}

TEST(Renderer, FirstFrameClearsInTheFirstGlyphsForeground) {
    renderer r(xterm());
    screen page;
    page.set_cursor_visible(false);
    page.set_foreground(14);
    page.set_background(1);
    page.move_cursor(3, 5);
    page.write_text("X", line_end::stay);
    // The clear needs a black background, since it fills the window with the pen's. A blank shows
    // no foreground, so the first glyph's is set beforehand and just the background changes before
    // the X.
    EXPECT_EQ(r.frame(page, 25, 80), "\x1b(B\x1b[m\x1b[38;2;255;255;85m\x1b[48;2;0;0;0m\x1b[H\x1b[2J\x1b[3;5H"
                                     "\x1b[48;2;0;0;170mX\x1b[?25l");
}

TEST(Renderer, ShortGapOfUnchangedCellsIsRewrittenNotSkipped) {
    renderer r(xterm());
    screen page;
    page.set_cursor_visible(false);
    page.write_text("a b", line_end::stay);
    r.frame(page, 25, 80);
    page.move_cursor(1, 1);
    page.write_text("c d", line_end::stay);
    // The cursor was left in column 4, so a carriage return goes back to column 1. Rewriting the
    // unchanged blank takes one byte where a move right takes three.
    EXPECT_EQ(r.frame(page, 25, 80), "\rc d");
}

TEST(Renderer, GapInOtherColoursOrLongerThanAMoveIsSkipped) {
    renderer r(xterm());
    screen page;
    page.set_cursor_visible(false);
    page.write_text("a", line_end::stay);
    page.set_foreground(12);
    page.write_text("b", line_end::stay);
    page.set_foreground(7);
    page.write_text("c      d", line_end::stay);
    r.frame(page, 25, 80);
    page.move_cursor(1, 1);
    page.write_text("x", line_end::stay);
    page.move_cursor(1, 3);
    page.write_text("y", line_end::stay);
    page.move_cursor(1, 10);
    page.write_text("z", line_end::stay);
    // "b" is red while the pen is white: a move, not a rewrite; six blanks cost more than CUF 6.
    EXPECT_EQ(r.frame(page, 25, 80), "\rx\x1b[Cy\x1b[6Cz");
}

TEST(Renderer, BlankRunInsideARowIsErasedWithEch) {
    renderer r(xterm());
    mini_terminal t(25, 80);
    screen page;
    page.set_cursor_visible(false);
    page.write_text("x" + std::string(20, 'y') + "z", line_end::stay);
    t.run(r.frame(page, 25, 80));
    page.move_cursor(1, 2);
    page.write_text(std::string(20, ' '), line_end::stay);
    const std::string bytes = r.frame(page, 25, 80);
    // The return and one step right lead to column 2, and the erase clears columns 2 to 21.
    // Erasing to the row's end would take the z in column 22 with it.
    EXPECT_EQ(bytes, "\r\x1b[C\x1b[20X");
    t.run(bytes);
    expect_shows(t, page, 0, 0);
}

TEST(Renderer, RowsBelowAreReachedByLineFeeds) {
    renderer r(xterm());
    screen page;
    page.set_cursor_visible(false);
    r.frame(page, 25, 80);
    page.move_cursor(3, 5);
    page.write_text("a", line_end::stay);
    page.move_cursor(5, 6);
    page.write_text("b", line_end::stay);
    // After the a the cursor is in column 6, just where b belongs two rows down. A line feed keeps
    // the column, so two of them replace a full address.
    EXPECT_EQ(r.frame(page, 25, 80), "\x1b[3;5Ha\n\nb");
}

TEST(Renderer, ReplayedWordEditsShowEveryPage) {
    // Words and blanks in few colours, so that gaps, erases and line feeds all get used.
    std::mt19937 random(11);
    const std::vector<std::string> words = {"the", "a", "kestrin", "item", "\xCD\xCD\xCD", "LIKE", "x"};
    for (auto [rows, columns] : {std::pair{25, 80}, std::pair{27, 84}}) {
        renderer r(xterm());
        mini_terminal t(rows, columns);
        screen page;
        page.set_cursor_visible(false);
        for (int step = 0; step < 300; ++step) {
            page.set_foreground(random() % 3 == 0 ? 12 : 2);
            page.set_background(random() % 4 == 0 ? 1 : 0);
            page.move_cursor(static_cast<int>(random() % 24) + 1, static_cast<int>(random() % 60) + 1);
            if (random() % 3 == 0) {
                page.write_text(std::string(random() % 40, ' '), line_end::stay);
            } else {
                std::string text;
                // The loop runs down to 0 inclusive, so a step writes one to six words, each
                // followed by one to three blanks.
                for (int w = static_cast<int>(random() % 6); w >= 0; --w)
                    text += words[random() % words.size()] + std::string(1 + random() % 3, ' ');
                // Cuts the text at the row's end: from column 60 there is room for 80 - 60 + 1 =
                // 21 characters.
                page.write_text(text.substr(0, 80 - static_cast<std::size_t>(page.column()) + 1), line_end::stay);
            }
            t.run(r.frame(page, rows, columns));
            SCOPED_TRACE("size " + std::to_string(rows) + "x" + std::to_string(columns) + " step " +
                         std::to_string(step));
            expect_shows(t, page, (rows - 25) / 2, (columns - 80) / 2);
            if (::testing::Test::HasFatalFailure()) return;
        }
    }
}

TEST(Renderer, BorderChangeRepaintsTheMarginOfUnchangedRows) {
    renderer r(xterm());
    mini_terminal t(27, 84);
    screen page;
    page.set_cursor_visible(false);
    page.set_border(1);
    page.move_cursor(5, 3);
    page.write_text("unchanged", line_end::stay);
    t.run(r.frame(page, 27, 84));
    page.set_border(4);
    // No cell of the page differs here, so a renderer that compared the page's cells alone would
    // send nothing and leave the old border.
    t.run(r.frame(page, 27, 84));
    expect_shows(t, page, 1, 2);
    // Rows 0 and 26 lie above and below the page; row 5 holds the unchanged text, with margin in
    // columns 0, 1, 82 and 83.
    for (int row : {0, 5, 26})
        for (int column : {0, 1, 82, 83})
            EXPECT_EQ(t.at(row, column).bg, shown_colour(colour_mode::truecolour, 4)) << row << ',' << column;
}

TEST(Renderer, ReplayedFramesShowEveryPageWhateverTheTerminalsEraseLeaves) {
    struct terminal_case {
        const char* name;
        colour_mode mode;
        // The renderer is told this through its description, while the model acts on the field
        // below it. In the third case the entry promises back-colour erase, yet an erase leaves no
        // reverse video.
        bool bce; // what the terminfo entry says
        erase_behaviour erase;
    } cases[] = {
        {"back-colour erase", colour_mode::truecolour, true, erase_behaviour::whole_pen},
        {"no back-colour erase", colour_mode::truecolour, false, erase_behaviour::default_colours},
        {"monochrome, erase keeps the background only", colour_mode::monochrome, true,
         erase_behaviour::background_only},
        {"monochrome without back-colour erase", colour_mode::monochrome, false, erase_behaviour::default_colours},
    };
    for (const terminal_case& tc : cases) {
        // Boxes and bands in few colours, bright and dark, so that runs of blanks inside and at the
        // end of rows come in every pen.
        std::mt19937 random(5);
        renderer r(tc.bce ? xterm(tc.mode) : without_bce(tc.mode));
        mini_terminal t(27, 84, tc.erase);
        screen page;
        page.set_cursor_visible(false);
        for (int step = 0; step < 300; ++step) {
            page.set_foreground(random() % 2 ? 15 : 2);
            page.set_background(random() % 3 == 0 ? 0 : 1);
            if (random() % 40 == 0) page.clear();
            page.move_cursor(static_cast<int>(random() % 24) + 1, static_cast<int>(random() % 60) + 1);
            std::string text(random() % 30, ' ');
            // The check for empty text comes first, because a remainder by a size of 0 is
            // undefined.
            if (!text.empty() && random() % 2) text[random() % text.size()] = 'x';
            page.write_text(text, random() % 4 == 0 ? line_end::newline : line_end::stay);
            if (random() % 5 == 0) page.tab_to(80);
            const std::string bytes = r.frame(page, 27, 84);
            if (!tc.bce) {
                // A bare capital X is enough to find the character erase, as the pages here
                // contain nothing but blanks and the small x.
                for (const char* erase : {"\x1b[K", "X", "\x1b[2J"}) EXPECT_EQ(bytes.find(erase), std::string::npos);
            }
            t.run(bytes);
            SCOPED_TRACE(std::string(tc.name) + ", step " + std::to_string(step));
            expect_shows(t, page, 1, 2, tc.mode);
            if (::testing::Test::HasFatalFailure()) return;
        }
    }
}

TEST(Renderer, EraseIsKeptWhereItGivesTheCellsWanted) {
    // A blue band to the row's end: erased on a terminal with bce, in monochrome too, since a
    // background there is reverse video, which an erase does not give.
    screen page;
    page.set_cursor_visible(false);
    page.set_background(1);
    page.write_text("band", line_end::stay);
    // The tab and the blank after it carry the band through column 80, so the whole tail of the
    // row has background 1.
    page.tab_to(80);
    page.write_text(" ", line_end::stay);
    renderer colour(xterm());
    EXPECT_NE(colour.frame(page, 25, 80).find("\x1b[K"), std::string::npos);
    renderer mono(xterm(colour_mode::monochrome));
    const std::string bytes = mono.frame(page, 25, 80);
    EXPECT_EQ(bytes.find("\x1b[K"), std::string::npos);
    // The blanks are written out in reverse video: 80 columns less the four letters of the word
    // leaves 76.
    EXPECT_NE(bytes.find("\x1b[7mband" + std::string(76, ' ')), std::string::npos);
}

TEST(Renderer, LatinOneTerminalGetsItsOwnBytesAndLineDrawing) {
    // Stands in for a locale's encoder: one byte for a character from 0xA0 to 0xFF, nothing for
    // any other. Box drawing therefore has to come from the line-drawing set.
    const auto latin1 = [](char32_t cp) -> std::optional<std::string> {
        if (cp >= 0xA0 && cp <= 0xFF) return std::string(1, static_cast<char>(cp));
        return std::nullopt;
    };
    terminal_description d = xterm();
    d.glyphs = console::codeset_glyphs(latin1, d.line_drawing_pairs);
    renderer r(d);
    // The last argument makes the model read each high byte as one Latin-1 character; as UTF-8
    // these bytes would not decode.
    mini_terminal t(25, 80, erase_behaviour::whole_pen, true);
    screen page;
    page.set_cursor_visible(false);
    // A double box around an accented word, and a smiley, which Latin-1 has not.
    page.write_text("\xC9\xCD\xCD\xBB", line_end::newline);
    // Bytes 0x82, 0x81 and 0x90 are é, ü and É in code page 437 and have Latin-1 bytes of their
    // own; 0x01 is the smiley, which ends up as a question mark.
    page.write_text("\xBA\x82\x81\xBA \x01 \x90", line_end::newline);
    page.write_text("\xC8\xCD\xCD\xBC", line_end::newline);
    const std::string bytes = r.frame(page, 25, 80);
    t.run(bytes);
    const std::u32string rows[] = {U"\u250C\u2500\u2500\u2510", U"\u2502\u00E9\u00FC\u2502 ? \u00C9",
                                   U"\u2514\u2500\u2500\u2518"};
    for (int row = 0; row < 3; ++row)
        for (std::size_t c = 0; c < rows[row].size(); ++c)
            EXPECT_EQ(t.at(row, static_cast<int>(c)).glyph, rows[row][c]) << "row " << row + 1 << " column " << c + 1;
    // The frame leaves the line-drawing set off.
    EXPECT_FALSE(t.line_drawing());
}

// After a stop or on a new window size the terminal may hold anything: the next frame draws the
// whole page and margin, the rows that did not change since the last frame included.
TEST(Renderer, FrameAfterAResizeOrInvalidateIsComplete) {
    screen page;
    page.set_border(3);
    page.set_cursor_visible(false);
    // Each row gets its own text, colours and starting column, so a row left out or drawn in the
    // wrong place cannot pass for another. Row 25 stays blank and must be drawn all the same.
    for (int r = 1; r <= 24; ++r) {
        page.set_foreground(r % 15 + 1);
        page.set_background(r % 8);
        page.move_cursor(r, 1 + r % 7);
        page.write_text("row " + std::to_string(r), line_end::stay);
    }
    // A terminal whose cells and pen are left over from something else.
    auto scribbled = [](int rows, int columns, erase_behaviour erase) {
        mini_terminal t(rows, columns, erase);
        // No page here uses this glyph or these colours, so a cell the frame fails to repaint
        // stands out. The pen is spoilt as well, to catch a frame that relies on the colours it
        // last set.
        for (auto& c : t.cells) c = mini_terminal::cell{U'#', 123, 45, true, true};
        t.fg = 123;
        t.bg = 45;
        t.bold = t.reverse = true;
        return t;
    };
    auto expect_complete = [&](mini_terminal& t) {
        const int top = (t.rows - console::page_rows) / 2, left = (t.columns - console::page_columns) / 2;
        expect_shows(t, page, top, left);
        for (int r = 0; r < t.rows; ++r)
            for (int c = 0; c < t.columns; ++c) {
                const bool in_page = r >= top && r < top + console::page_rows && c >= left &&
                                     c < left + console::page_columns;
                if (!in_page) {
                    ASSERT_EQ(t.at(r, c).bg, shown_colour(colour_mode::truecolour, 3)) << "margin " << r << "," << c;
                }
            }
    };
    for (bool bce : {true, false}) {
        SCOPED_TRACE(bce ? "back-colour erase" : "no back-colour erase");
        const erase_behaviour erase = bce ? erase_behaviour::whole_pen : erase_behaviour::default_colours;
        renderer r(bce ? xterm() : without_bce(colour_mode::truecolour));
        mini_terminal first(25, 80, erase);
        first.run(r.frame(page, 25, 80));
        expect_complete(first);

        // Without this call the same page at the same size would give an empty frame, and the
        // scribbled terminal would stay as it is.
        r.invalidate();
        mini_terminal stopped = scribbled(25, 80, erase);
        stopped.run(r.frame(page, 25, 80));
        expect_complete(stopped);

        // Here the change of size alone must bring the full redraw. Going back to 25 x 80 checks
        // that the earlier picture of that size is not taken up again.
        for (auto [rows, columns] : {std::pair{31, 101}, std::pair{25, 80}}) {
            SCOPED_TRACE(std::to_string(rows) + "x" + std::to_string(columns));
            mini_terminal resized = scribbled(rows, columns, erase);
            resized.run(r.frame(page, rows, columns));
            expect_complete(resized);
        }
    }
}

TEST(Renderer, PenChangesInEachColourMode) {
    using console::cell_style;
    struct {
        const char* name;
        colour_mode mode;
        // Page colours from 0 to 15, foreground then background. Their order is not the
        // terminal's: colour 3 is sent as 36 and colour 4 as 31. Those from 8 up are the bright
        // ones, so 14 on eight colours is bold with 33.
        cell_style from, to;
        const char* bytes; // after the move back to the cell
    } cases[] = {
        {"truecolour, foreground only", colour_mode::truecolour, {12, 0}, {3, 0}, "\x1b[38;2;0;170;170m"},
        {"256 colours, both", colour_mode::indexed256, {12, 0}, {14, 1}, "\x1b[38;5;227m\x1b[48;5;19m"},
        {"16 colours, bright background", colour_mode::ansi16, {12, 0}, {0, 11}, "\x1b[30m\x1b[106m"},
        {"8 colours: bright is bold", colour_mode::ansi8, {3, 0}, {14, 1}, "\x1b[1m\x1b[33m\x1b[44m"},
        {"8 colours: bold off is a reset, then both colours",
         colour_mode::ansi8,
         {12, 0},
         {3, 0},
         "\x1b(B\x1b[m\x1b[36m\x1b[40m"},
        {"8 colours: a bright background as its dark twin", colour_mode::ansi8, {3, 0}, {3, 11}, "\x1b[46m"},
        {"8 colours: a bright colour and its twin look the same",
         colour_mode::ansi8,
         {12, 0},
         {4, 0},
         "\x1b(B\x1b[m\x1b[31m\x1b[40m"},
        {"monochrome: reverse for a background", colour_mode::monochrome, {3, 0}, {3, 7}, "\x1b[7m"},
        {"monochrome: bold off is a reset", colour_mode::monochrome, {12, 0}, {2, 0}, "\x1b(B\x1b[m"},
        {"monochrome: a colour change alone shows nothing", colour_mode::monochrome, {3, 0}, {2, 0}, ""},
    };
    for (const auto& c : cases) {
        renderer r(xterm(c.mode));
        screen page;
        page.set_cursor_visible(false);
        page.set_foreground(c.from.fg);
        page.set_background(c.from.bg);
        page.write_text("x", line_end::stay);
        // Leaves the pen in the first style, which the second frame starts from; what it sends
        // before the y is the change between the two styles.
        r.frame(page, 25, 80);
        page.move_cursor(1, 1);
        page.set_foreground(c.to.fg);
        page.set_background(c.to.bg);
        page.write_text("y", line_end::stay);
        // The carriage return is there because the cursor stands in column 2 after the x.
        EXPECT_EQ(r.frame(page, 25, 80), std::string("\r") + c.bytes + "y") << c.name;
    }
}

TEST(Renderer, WhatTheEntryLacksIsNeverSent) {
    // An xterm without ECH, EL, home, relative moves or cursor visibility: the same pages, from
    // cursor addresses and blanks alone.
    terminal_description d = xterm();
    // What stays is the cursor address, the colours, the reset and the clear, so each move has to
    // be an address and each later blank a written character.
    d.erase_characters = {};
    d.erase_to_end_of_line.clear();
    d.cursor_home.clear();
    d.cursor_down.clear();
    d.carriage_return.clear();
    d.cursor_right.clear();
    d.cursor_right_by = {};
    d.show_cursor.clear();
    d.hide_cursor.clear();
    renderer r(d);
    mini_terminal t(25, 80);
    std::mt19937 random(3);
    screen page;
    for (int step = 0; step < 200; ++step) {
        page.set_foreground(static_cast<int>(random() % 16));
        page.set_background(random() % 3 == 0 ? 1 : 0);
        page.move_cursor(static_cast<int>(random() % 24) + 1, static_cast<int>(random() % 60) + 1);
        page.write_text(random() % 2 ? std::string(random() % 20, ' ') : "word  word", line_end::stay);
        page.set_cursor_visible(random() % 2);
        const std::string bytes = r.frame(page, 25, 80);
        // Every control sequence is a cursor address, a colour, the reset or the clear.
        for (std::size_t i = bytes.find("\x1b["); i != std::string::npos; i = bytes.find("\x1b[", i + 1)) {
            // Skips the two opening characters and the parameters to reach the letter that ends
            // the sequence and says what it does. None found would mean a sequence cut short at
            // the frame's end.
            const std::size_t end = bytes.find_first_not_of("0123456789;?", i + 2);
            ASSERT_NE(end, std::string::npos);
            const std::string sequence = bytes.substr(i, end - i + 1);
            // The question mark marks a private mode such as cursor visibility. H, m and J are the
            // address, the colours or reset, and the clear.
            EXPECT_TRUE(sequence.find('?') == std::string::npos &&
                        std::string("HmJ").find(bytes[end]) != std::string::npos)
                << sequence;
        }
        EXPECT_EQ(bytes.find_first_of("\r\n"), std::string::npos);
        t.run(bytes);
        SCOPED_TRACE("step " + std::to_string(step));
        expect_shows(t, page, 0, 0);
        if (::testing::Test::HasFatalFailure()) return;
    }
}

TEST(Renderer, WithAutowrapOnTheLastCellIsSafeOnlyWhereTheWrapWaits) {
    // A page full of glyphs on a window its size, autowrap left on (no rmam): a terminal that
    // wraps at once would scroll on the bottom-right glyph, so it never gets one.
    screen page;
    page.set_cursor_visible(false);
    for (int r = 1; r <= 25; ++r) {
        page.move_cursor(r, 1);
        // Row 25 is filled with z, as 'a' + 25, which is the letter looked for in the corner
        // below.
        page.write_text(std::string(80, static_cast<char>('a' + r % 26)), line_end::stay);
    }
    for (bool deferred : {true, false}) {
        SCOPED_TRACE(deferred ? "the wrap waits for the next glyph" : "the wrap comes at once");
        terminal_description d = xterm();
        // With no string to switch autowrap off, the renderer has wrap_deferred alone to tell it
        // whether the corner can be written.
        d.autowrap_off.clear();
        d.autowrap_on.clear();
        d.wrap_deferred = deferred;
        renderer r(d);
        mini_terminal t(25, 80);
        // Model and description must agree, or the test would try a terminal other than the one
        // described.
        t.wrap_at_once = !deferred;
        t.run(r.frame(page, 25, 80));
        page.move_cursor(5, 7);
        page.write_text("changed", line_end::stay);
        t.run(r.frame(page, 25, 80));
        EXPECT_EQ(t.scrolled, 0);
        EXPECT_EQ(t.at(24, 79).glyph, deferred ? U'z' : U' ');
        // Fills in by hand the one glyph that is held back when the wrap comes at once, so that
        // the rest of the page can be compared as a whole. In the deferred case it changes
        // nothing.
        t.at(24, 79).glyph = U'z';
        expect_shows(t, page, 0, 0);
    }
}
