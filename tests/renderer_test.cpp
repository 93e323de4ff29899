// The renderer's bytes: checked exactly for small cases, and by replaying them on a
// small terminal model for whole sequences of pages.

#include <gtest/gtest.h>

#include <optional>
#include <random>
#include <string>
#include <vector>

#include "console/model/cp437.hpp"
#include "console/model/renderer.hpp"

using console::colour_mode;
using console::line_end;
using console::renderer;
using console::screen;

namespace {

// What an erase (EL, ECH, ED) leaves in the cells it clears.
enum class erase_behaviour {
    whole_pen,       // colours and attributes: back-colour erase at its best
    background_only, // the background colour, never reverse video or bold (xterm)
    default_colours, // the terminal's own colours (no back-colour erase: GNU screen)
};

// Just enough of a terminal to run what the renderer sends: cursor moves, erases (EL, ECH, ED),
// SGR in the truecolour form or bold and reverse, glyphs in UTF-8 or, with `latin1`, in ISO
// 8859-1 with the DEC line-drawing set behind ESC ( 0; autowrap off.
struct mini_terminal {
    // The value -1 stands for the terminal's own colour. It differs from any packed colour, black
    // included, which packs to 0.
    struct cell {
        char32_t glyph = U' ';
        int fg = -1, bg = -1; // packed RGB
        bool bold = false, reverse = false;
    };
    int rows, columns;
    erase_behaviour erase;
    bool latin1;
    std::vector<cell> cells;
    // Position and pen carry over from one run to the next, as on a real terminal, so successive
    // frames can rely on what the previous one left. Rows and columns count from 0 here.
    int row = 0, column = 0, fg = -1, bg = -1;
    bool bold = false, reverse = false, line_drawing = false;
    bool cursor_visible = true;

    mini_terminal(int r, int c, erase_behaviour e = erase_behaviour::whole_pen, bool latin = false)
        : rows(r), columns(c), erase(e), latin1(latin), cells(static_cast<std::size_t>(r * c)) {}

    cell& at(int r, int c) { return cells[static_cast<std::size_t>(r * columns + c)]; }

    // The three cases differ only in how much of the current pen reaches an erased cell; the glyph
    // becomes a blank in each of them.
    cell erased() const {
        switch (erase) {
        case erase_behaviour::whole_pen: return cell{U' ', fg, bg, bold, reverse};
        case erase_behaviour::background_only: return cell{U' ', -1, bg, false, false};
        default: return cell{};
        }
    }

    // Parameters take effect from left to right, so a leading 0 clears the pen before the rest of
    // the same sequence sets it. Anything the renderer is not expected to send fails the test.
    void sgr(const std::vector<int>& p) {
        for (std::size_t i = 0; i < p.size(); ++i) {
            if (p[i] == 0) {
                fg = bg = -1;
                bold = reverse = false;
            } else if (p[i] == 1 || p[i] == 22) {
                bold = p[i] == 1;
            } else if (p[i] == 7) {
                reverse = true;
            } else if ((p[i] == 38 || p[i] == 48) && i + 4 < p.size() && p[i + 1] == 2) {
                // The three numbers after "38;2" or "48;2" are packed as red, green, blue: 255,
                // 255, 85 becomes 0xFFFF55. Skipping four more parameters keeps them from being
                // read as attributes.
                int v = (p[i + 2] << 16) | (p[i + 3] << 8) | p[i + 4];
                (p[i] == 38 ? fg : bg) = v;
                i += 4;
            } else {
                ADD_FAILURE() << "unexpected SGR parameter " << p[i];
            }
        }
    }

    // Consumes the bytes from start to end and updates cells, cursor and pen. The ASSERT macros
    // return from this function only, so after a fatal failure the caller carries on with a partly
    // replayed frame.
    void run(const std::string& bytes) {
        std::size_t i = 0;
        while (i < bytes.size()) {
            unsigned char b = static_cast<unsigned char>(bytes[i]);
            // ESC ( selects a character set: 0 switches line drawing on, and any other letter
            // switches it off. It has to be tested before the general ESC branch, which insists on
            // a bracket.
            if (b == 0x1b && i + 2 < bytes.size() && bytes[i + 1] == '(') {
                line_drawing = bytes[i + 2] == '0';
                i += 3;
            } else if (b == 0x1b) {
                ASSERT_LT(i + 1, bytes.size());
                ASSERT_EQ(bytes[i + 1], '[');
                std::size_t j = i + 2;
                bool private_mode = j < bytes.size() && bytes[j] == '?';
                if (private_mode) ++j;
                std::vector<int> params;
                // The -1 means that no digit has been seen since the last separator, which tells
                // an omitted parameter from a written zero.
                int value = -1;
                while (j < bytes.size() && (std::isdigit(static_cast<unsigned char>(bytes[j])) || bytes[j] == ';')) {
                    if (bytes[j] == ';') {
                        params.push_back(value < 0 ? 0 : value);
                        value = -1;
                    } else {
                        value = (value < 0 ? 0 : value * 10) + (bytes[j] - '0');
                    }
                    ++j;
                }
                if (value >= 0) params.push_back(value);
                ASSERT_LT(j, bytes.size());
                char final = bytes[j];
                // A parameter that is absent or zero takes the default, so a bare ESC [ C moves by
                // one column.
                auto param = [&](std::size_t k, int dflt) {
                    return k < params.size() && params[k] > 0 ? params[k] : dflt;
                };
                if (private_mode) {
                    ASSERT_EQ(params.size(), 1u);
                    // Mode 25 is the cursor's visibility, with h to show it and l to hide it.
                    if (params[0] == 25) cursor_visible = final == 'h';
                } else if (final == 'H') {
                    // The sequence counts rows and columns from 1, the model from 0.
                    row = param(0, 1) - 1;
                    column = param(1, 1) - 1;
                } else if (final == 'C') {
                    column = std::min(columns - 1, column + param(0, 1));
                } else if (final == 'K') {
                    // Erases to the end of the row and leaves the cursor where it is, as the next
                    // branch does for a given number of cells.
                    for (int c = column; c < columns; ++c) at(row, c) = erased();
                } else if (final == 'X') {
                    for (int c = column; c < std::min(columns, column + param(0, 1)); ++c) at(row, c) = erased();
                } else if (final == 'J') {
                    // The whole screen is cleared whatever the parameter, and the cursor does not
                    // move, so a frame cannot count on being at the top afterwards.
                    for (auto& c : cells) c = erased();
                } else if (final == 'm') {
                    // An SGR without parameters is a full reset, the same as a single 0.
                    sgr(params.empty() ? std::vector<int>{0} : params);
                } else {
                    ADD_FAILURE() << "unexpected sequence ending " << final;
                }
                i = j + 1;
            } else if (b == '\r') {
                column = 0;
                ++i;
            } else if (b == '\n') {
                // A line feed keeps the column and stops at the last row without scrolling. The
                // renderer's moves by line feed are only right under this rule.
                row = std::min(rows - 1, row + 1);
                ++i;
            } else if (latin1) {
                // Besides the ASCII controls and Delete, bytes 0x80 to 0x9F are controls in ISO
                // 8859-1. The range also takes in 0xA0, the no-break space.
                ASSERT_FALSE(b < 0x20 || (b >= 0x7F && b <= 0xA0)) << "a control on a Latin-1 terminal: " << int(b);
                static const std::u32string drawing =
                    U"\u2518\u2510\u250C\u2514\u253C\u2500\u251C\u2524\u2534\u252C\u2502";
                // Each letter names the piece at the same position in the string above: l is third
                // and stands for U+250C, the upper left corner.
                const std::string letters = "jklmnqtuvwx";
                char32_t cp = b;
                if (line_drawing && letters.find(static_cast<char>(b)) != std::string::npos)
                    cp = drawing[letters.find(static_cast<char>(b))];
                at(row, column) = cell{cp, fg, bg, bold, reverse};
                // With autowrap off the cursor stays in the last column, and a further glyph would
                // overwrite the one there.
                if (column < columns - 1) ++column;
                ++i;
            } else {
                // The lead byte gives the length, and the mask below keeps its payload bits. E2 95
                // 94 has length 3 and mask 0x0F, which gives 2, 0x15 and 0x14, joined to U+2554.
                int length = b < 0x80 ? 1 : b < 0xE0 ? 2 : b < 0xF0 ? 3 : 4;
                char32_t cp = length == 1 ? b : b & (0x7F >> length);
                for (int k = 1; k < length; ++k) cp = (cp << 6) | (static_cast<unsigned char>(bytes[i + k]) & 0x3F);
                at(row, column) = cell{cp, fg, bg, bold, reverse};
                if (column < columns - 1) ++column;
                i += static_cast<std::size_t>(length);
            }
        }
    }
};

int packed(int pc_colour) {
    // Packs the same way as the SGR reader, so wanted and received colours compare as plain
    // numbers.
    console::rgb c = console::cga_colour(pc_colour);
    return (c.r << 16) | (c.g << 8) | c.b;
}

// Every page cell shows its glyph and colours (or, on a monochrome terminal, reverse video for a
// background and bold for a bright foreground); a blank's foreground and bold do not matter.
void expect_shows(mini_terminal& t, const screen& page, int top, int left, colour_mode mode = colour_mode::truecolour) {
    // The page may be taller than the terminal: with 24 rows the check stops before page row 25.
    // The offsets top and left count from 0, page rows and columns from 1.
    for (int r = 1; r <= console::page_rows && top + r - 1 < t.rows; ++r)
        for (int c = 1; c <= console::page_columns; ++c) {
            const auto& want = page.at(r, c);
            const auto& got = t.at(top + r - 1, left + c - 1);
            char32_t glyph = console::cp437_to_unicode(want.ch);
            ASSERT_EQ(got.glyph, glyph) << "row " << r << " column " << c;
            if (mode == colour_mode::monochrome) {
                // No colour may ever have been set on a monochrome terminal, so the background
                // must still be the terminal's own.
                ASSERT_EQ(got.bg, -1);
                ASSERT_EQ(got.reverse, want.bg != 0) << "row " << r << " column " << c;
                if (glyph != U' ') {
                    ASSERT_EQ(got.bold, want.fg >= 8) << "row " << r << " column " << c;
                }
                continue;
            }
            ASSERT_EQ(got.bg, packed(want.bg)) << "row " << r << " column " << c;
            if (glyph != U' ') {
                ASSERT_EQ(got.fg, packed(want.fg)) << "row " << r << " column " << c;
            }
        }
}

} // namespace

TEST(Renderer, UnchangedPageSendsNothing) {
    renderer r(colour_mode::truecolour);
    screen page;
    page.write_text("hello", line_end::stay);
    // The first frame has to draw everything. The second finds neither cells nor cursor changed
    // and must be empty, not merely short.
    EXPECT_FALSE(r.frame(page, 25, 80).empty());
    EXPECT_EQ(r.frame(page, 25, 80), "");
}

TEST(Renderer, OneChangedCellIsOneMoveOneColourAndOneGlyph) {
    renderer r(colour_mode::truecolour);
    screen page;
    page.set_cursor_visible(false);
    // This frame's bytes are dropped: it only brings the renderer's record of the terminal up to
    // date, so that the next frame holds the difference.
    r.frame(page, 25, 80);
    page.set_foreground(14);
    page.set_background(1);
    page.move_cursor(3, 5);
    page.write_text("\xC9", line_end::stay);
    // One move to row 3, column 5, both colours in a single SGR, then the glyph as three bytes of
    // UTF-8.
    EXPECT_EQ(r.frame(page, 25, 80), "\x1b[3;5H\x1b[38;2;255;255;85;48;2;0;0;170m\xE2\x95\x94");
}

TEST(Renderer, BlankTailOfARowIsErased) {
    renderer r(colour_mode::truecolour);
    screen page;
    page.set_cursor_visible(false);
    page.write_text(std::string(80, 'x'), line_end::stay);
    r.frame(page, 25, 80);
    page.clear();
    std::string bytes = r.frame(page, 25, 80);
    EXPECT_NE(bytes.find("\x1b[K"), std::string::npos);
    // Writing out 80 blanks could not stay under this limit, so the row must have been cleared by
    // an erase.
    EXPECT_LT(bytes.size(), 20u);
}

TEST(Renderer, CursorIsShownOnlyWhenThePageShowsIt) {
    renderer r(colour_mode::truecolour);
    screen page;
    page.move_cursor(23, 15);
    std::string first = r.frame(page, 25, 80);
    // The cursor is put in place before it is shown.
    EXPECT_NE(first.find("\x1b[23;15H\x1b[?25h"), std::string::npos);
    page.set_cursor_visible(false);
    // Hiding it needs no move, so this is the entire frame.
    EXPECT_EQ(r.frame(page, 25, 80), "\x1b[?25l");
}

TEST(Renderer, ReplayedFramesShowEveryPage) {
    // A fixed seed repeats the same pages on every run, so a failing step can be reproduced.
    std::mt19937 random(7);
    // An exact fit, a terminal one row short, and a larger one. At 31x101 the page starts 3 rows
    // down and 10 columns in, with an extra column of margin on the right.
    for (auto [rows, columns] : {std::pair{25, 80}, std::pair{24, 80}, std::pair{31, 101}}) {
        renderer r(colour_mode::truecolour);
        mini_terminal t(rows, columns);
        screen page;
        page.set_border(6);
        for (int step = 0; step < 200; ++step) {
            page.set_foreground(static_cast<int>(random() % 16));
            page.set_background(static_cast<int>(random() % 16));
            switch (random() % 5) {
            case 0: page.clear(); break;
            case 1: page.write_text(std::string(random() % 120, ' '), line_end::stay); break;
            default:
                page.move_cursor(static_cast<int>(random() % 24) + 1, static_cast<int>(random() % 80) + 1);
                page.write_text(std::string(random() % 30, static_cast<char>(0xB0 + random() % 40)), line_end::stay);
            }
            page.set_cursor_visible(random() % 2);
            // The frame is replayed even when the page does not fit. The notice then really covers
            // the model's screen, and the next page that fits must be drawn over it.
            t.run(r.frame(page, rows, columns));
            // A cleared page in a coloured background needs row 25 too.
            if (!renderer::fits(page, rows, columns)) {
                EXPECT_FALSE(r.page_fits());
                continue;
            }
            int shown = std::min(rows, console::page_rows);
            int top = (rows - shown) / 2, left = (columns - 80) / 2;
            SCOPED_TRACE("size " + std::to_string(rows) + "x" + std::to_string(columns) + " step " +
                         std::to_string(step));
            expect_shows(t, page, top, left);
            // A fatal failure inside expect_shows ends only that function; without this return the
            // remaining steps would repeat the same error.
            if (::testing::Test::HasFatalFailure()) return;
            if (left > 0) {
                EXPECT_EQ(t.at(0, 0).bg, packed(6)) << "the margin shows the border colour";
            }
            EXPECT_EQ(t.cursor_visible, page.cursor_visible());
            if (page.cursor_visible()) {
                // Page rows count from 1 and the model's from 0: with top at 3, page row 1 is the
                // model's row 3.
                EXPECT_EQ(t.row, top + page.row() - 1);
                EXPECT_EQ(t.column, left + page.column() - 1);
            }
        }
    }
}

TEST(Renderer, TooSmallWindowGetsANoticeOnce) {
    renderer r(colour_mode::truecolour);
    screen page;
    std::string notice = r.frame(page, 20, 70);
    EXPECT_NE(notice.find("80 x 24"), std::string::npos);
    EXPECT_FALSE(r.page_fits());
    // The notice is not sent again while the size stays the same.
    EXPECT_EQ(r.frame(page, 20, 70), "");
    // Back to a good size: the whole page is drawn again.
    EXPECT_NE(r.frame(page, 25, 80).find("\x1b[2J"), std::string::npos);
    EXPECT_TRUE(r.page_fits());
}

TEST(Renderer, TwentyFourRowsServeWhileRowTwentyFiveIsEmpty) {
    screen page;
    EXPECT_TRUE(renderer::fits(page, 24, 80));
    // Width has no such leeway: one column short and even an empty page does not fit.
    EXPECT_FALSE(renderer::fits(page, 24, 79));
    page.move_cursor(25, 1);
    // One glyph on row 25 is enough to make the 24-row window too small.
    page.write_text("x", line_end::stay);
    EXPECT_FALSE(renderer::fits(page, 24, 80));
    EXPECT_TRUE(renderer::fits(page, 25, 80));
}

TEST(Renderer, MonochromeSendsNoColourAtAll) {
    renderer r(colour_mode::monochrome);
    screen page;
    page.set_foreground(14);
    page.set_background(1);
    page.write_text("box", line_end::stay);
    page.set_background(0);
    page.set_foreground(12);
    page.write_text("bold", line_end::stay);
    page.set_foreground(2);
    page.write_text("plain", line_end::stay);
    std::string bytes = r.frame(page, 25, 80);
    // Foreground 14 is bright and becomes bold, and background 1 becomes reverse video. Each
    // change of pen starts from 0, so attributes of the text before do not linger.
    EXPECT_NE(bytes.find("\x1b[0;1;7mbox"), std::string::npos);
    EXPECT_NE(bytes.find("\x1b[0;1mbold"), std::string::npos);
    EXPECT_NE(bytes.find("\x1b[0mplain"), std::string::npos);
    // These fragments cover the codes 30 to 49, 90 to 97 and 100 to 107, first in a sequence or
    // after a separator. The first two would also match a move to row 3 or 4, so the text stays on
    // row 1.
    for (const char* colour : {"[3", "[4", "[9", "[10", ";3", ";4", "38;", "48;"})
        EXPECT_EQ(bytes.find(colour), std::string::npos) << colour;
}

TEST(Renderer, FirstFrameErasesInTheFirstGlyphsForegroundWithoutHoming) {
    renderer r(colour_mode::truecolour);
    screen page;
    page.set_cursor_visible(false);
    page.set_foreground(14);
    page.set_background(1);
    page.move_cursor(3, 5);
    page.write_text("X", line_end::stay);
    // The clear uses the page's black background but already sets the foreground of the first
    // glyph, so before the X only the background has to change. No move to the top is sent, since
    // the clear does not need one.
    EXPECT_EQ(r.frame(page, 25, 80), "\x1b[0;38;2;255;255;85;48;2;0;0;0m\x1b[2J\x1b[3;5H\x1b[48;2;0;0;170mX\x1b[?25l");
}

TEST(Renderer, ShortGapOfUnchangedCellsIsRewrittenNotSkipped) {
    renderer r(colour_mode::truecolour);
    screen page;
    page.set_cursor_visible(false);
    page.write_text("a b", line_end::stay);
    r.frame(page, 25, 80);
    page.move_cursor(1, 1);
    page.write_text("c d", line_end::stay);
    // A carriage return reaches column 1 in one byte. The unchanged blank between the letters
    // costs one byte too, where skipping it with ESC [ C would cost three.
    EXPECT_EQ(r.frame(page, 25, 80), "\rc d");
}

TEST(Renderer, GapInOtherColoursOrLongerThanAMoveIsSkipped) {
    renderer r(colour_mode::truecolour);
    screen page;
    page.set_cursor_visible(false);
    page.write_text("a", line_end::stay);
    page.set_foreground(12);
    page.write_text("b", line_end::stay);
    page.set_foreground(7);
    // The c lands in column 3, the six blanks in columns 4 to 9 and the d in column 10. The edits
    // below change columns 1, 3 and 10.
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
    renderer r(colour_mode::truecolour);
    mini_terminal t(25, 80);
    screen page;
    page.set_cursor_visible(false);
    page.write_text("x" + std::string(20, 'y') + "z", line_end::stay);
    t.run(r.frame(page, 25, 80));
    page.move_cursor(1, 2);
    page.write_text(std::string(20, ' '), line_end::stay);
    const std::string bytes = r.frame(page, 25, 80);
    // Back to column 1, one step right over the unchanged x, then 20 cells erased in place. The z
    // in column 22 is not touched, and no cursor move follows because the cursor is hidden.
    EXPECT_EQ(bytes, "\r\x1b[C\x1b[20X");
    t.run(bytes);
    expect_shows(t, page, 0, 0);
}

TEST(Renderer, RowsBelowAreReachedByLineFeeds) {
    renderer r(colour_mode::truecolour);
    screen page;
    page.set_cursor_visible(false);
    r.frame(page, 25, 80);
    page.move_cursor(3, 5);
    page.write_text("a", line_end::stay);
    page.move_cursor(5, 6);
    page.write_text("b", line_end::stay);
    // After the a the cursor stands in column 6, just where the b belongs two rows down, so two
    // line feeds replace a full move.
    EXPECT_EQ(r.frame(page, 25, 80), "\x1b[3;5Ha\n\nb");
}

TEST(Renderer, ReplayedWordEditsShowEveryPage) {
    // Words and blanks in few colours, so that gaps, erases and line feeds all get used.
    std::mt19937 random(11);
    const std::vector<std::string> words = {"the", "a", "kestrin", "item", "\xCD\xCD\xCD", "LIKE", "x"};
    for (auto [rows, columns] : {std::pair{25, 80}, std::pair{27, 84}}) {
        renderer r(colour_mode::truecolour);
        mini_terminal t(rows, columns);
        screen page;
        page.set_cursor_visible(false);
        for (int step = 0; step < 300; ++step) {
            page.set_foreground(random() % 3 == 0 ? 12 : 2);
            page.set_background(random() % 4 == 0 ? 1 : 0);
            // Words can start in any of the columns 1 to 60, often on top of earlier ones, which
            // leaves changed and unchanged stretches mixed within a row.
            page.move_cursor(static_cast<int>(random() % 24) + 1, static_cast<int>(random() % 60) + 1);
            if (random() % 3 == 0) {
                page.write_text(std::string(random() % 40, ' '), line_end::stay);
            } else {
                std::string text;
                for (int w = static_cast<int>(random() % 6); w >= 0; --w)
                    text += words[random() % words.size()] + std::string(1 + random() % 3, ' ');
                // The text is cut to the columns that remain: at column 60 that is 80 - 60 + 1 =
                // 21 characters, ending exactly at column 80.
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
    renderer r(colour_mode::truecolour);
    mini_terminal t(27, 84);
    screen page;
    page.set_cursor_visible(false);
    page.set_border(1);
    page.move_cursor(5, 3);
    page.write_text("unchanged", line_end::stay);
    t.run(r.frame(page, 27, 84));
    // Only the border differs from the last frame. A renderer that compared page cells alone would
    // leave the old colour standing at the sides.
    page.set_border(4);
    t.run(r.frame(page, 27, 84));
    expect_shows(t, page, 1, 2);
    // Rows 0 and 26 lie wholly in the margin. Row 5 is the page row with the text, whose two
    // columns on each side must change as well.
    for (int row : {0, 5, 26})
        for (int column : {0, 1, 82, 83}) EXPECT_EQ(t.at(row, column).bg, packed(4)) << row << ',' << column;
}

TEST(Renderer, ReplayedFramesShowEveryPageWhateverTheTerminalsEraseLeaves) {
    struct terminal_case {
        const char* name;
        colour_mode mode;
        // The flag and the model's erase have to agree: a renderer told of back-colour erase
        // relies on it, and one told otherwise may not erase at all.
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
        renderer r(console::terminal_capabilities{.colours = tc.mode, .back_colour_erase = tc.bce});
        mini_terminal t(27, 84, tc.erase);
        screen page;
        page.set_cursor_visible(false);
        for (int step = 0; step < 300; ++step) {
            page.set_foreground(random() % 2 ? 15 : 2);
            page.set_background(random() % 3 == 0 ? 0 : 1);
            if (random() % 40 == 0) page.clear();
            page.move_cursor(static_cast<int>(random() % 24) + 1, static_cast<int>(random() % 60) + 1);
            std::string text(random() % 30, ' ');
            // About half of the non-empty runs get a single x, so blanks occur before it, after it
            // and on their own.
            if (!text.empty() && random() % 2) text[random() % text.size()] = 'x';
            page.write_text(text, random() % 4 == 0 ? line_end::newline : line_end::stay);
            if (random() % 5 == 0) page.tab_to(80);
            const std::string bytes = r.frame(page, 27, 84);
            if (!tc.bce) {
                // A plain X is enough to find ECH here, because the text on the page is made of
                // blanks and small x only.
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
    page.tab_to(80);
    page.write_text(" ", line_end::stay);
    renderer colour(console::terminal_capabilities{.colours = colour_mode::truecolour});
    // The fill after "band" has the band's own background, so an erase gives the wanted cells in
    // fewer bytes.
    EXPECT_NE(colour.frame(page, 25, 80).find("\x1b[K"), std::string::npos);
    renderer mono(console::terminal_capabilities{.colours = colour_mode::monochrome});
    const std::string bytes = mono.frame(page, 25, 80);
    EXPECT_EQ(bytes.find("\x1b[K"), std::string::npos);
    // The 4 letters and 76 blanks make up the 80 columns: the reverse band is written out cell by
    // cell.
    EXPECT_NE(bytes.find("\x1b[0;7mband" + std::string(76, ' ')), std::string::npos);
}

TEST(Renderer, LatinOneTerminalGetsItsOwnBytesAndLineDrawing) {
    const auto latin1 = [](char32_t cp) -> std::optional<std::string> {
        // Characters from 0xA0 to 0xFF are their own byte in ISO 8859-1; for others the empty
        // result says that the character set has none.
        if (cp >= 0xA0 && cp <= 0xFF) return std::string(1, static_cast<char>(cp));
        return std::nullopt;
    };
    // This string holds pairs: the line-drawing name of a glyph and the byte that shows it. Here
    // the two are the same in each pair.
    const std::string acsc = "``aaffggjjkkllmmnnooppqqrrssttuuvvwwxxyyzz{{||}}~~";
    renderer r(console::terminal_capabilities{
        .colours = colour_mode::truecolour,
        .glyphs = console::codeset_glyphs(latin1, acsc, "\x1b(0", "\x1b(B"),
    });
    mini_terminal t(25, 80, erase_behaviour::whole_pen, true);
    screen page;
    page.set_cursor_visible(false);
    // A double box around an accented word, and a smiley, which Latin-1 has not.
    page.write_text("\xC9\xCD\xCD\xBB", line_end::newline);
    // Bytes 0x82, 0x81 and 0x90 are é, ü and É in code page 437 and have Latin-1 codes. Byte 0x01
    // is the smiley, which must come out as a question mark.
    page.write_text("\xBA\x82\x81\xBA \x01 \x90", line_end::newline);
    page.write_text("\xC8\xCD\xCD\xBC", line_end::newline);
    const std::string bytes = r.frame(page, 25, 80);
    t.run(bytes);
    // The line-drawing set has only single lines, so the double corners and sides are expected as
    // their single counterparts.
    const std::u32string rows[] = {U"\u250C\u2500\u2500\u2510", U"\u2502\u00E9\u00FC\u2502 ? \u00C9",
                                   U"\u2514\u2500\u2500\u2518"};
    for (int row = 0; row < 3; ++row)
        for (std::size_t c = 0; c < rows[row].size(); ++c)
            EXPECT_EQ(t.at(row, static_cast<int>(c)).glyph, rows[row][c]) << "row " << row + 1 << " column " << c + 1;
    // The frame leaves the line-drawing set off.
    EXPECT_FALSE(t.line_drawing);
}

// After a stop or on a new window size the terminal may hold anything: the next frame draws the
// whole page and margin, the rows that did not change since the last frame included.
TEST(Renderer, FrameAfterAResizeOrInvalidateIsComplete) {
    screen page;
    page.set_border(3);
    page.set_cursor_visible(false);
    for (int r = 1; r <= 24; ++r) {
        // Colours and starting columns vary from row to row, so a row that was left out or drawn
        // in its neighbour's pen does not pass by chance.
        page.set_foreground(r % 15 + 1);
        page.set_background(r % 8);
        page.move_cursor(r, 1 + r % 7);
        page.write_text("row " + std::to_string(r), line_end::stay);
    }
    // A terminal whose cells and pen are left over from something else.
    auto scribbled = [](int rows, int columns, erase_behaviour erase) {
        mini_terminal t(rows, columns, erase);
        // Each cell starts with a glyph and colours that the page never uses, so any cell the
        // frame leaves out is noticed.
        for (auto& c : t.cells) c = mini_terminal::cell{U'#', 0x123456, 0x654321, true, true};
        // The pen is foreign as well: a frame that trusted the colours it set last would paint
        // with these.
        t.fg = 0x123456;
        t.bg = 0x654321;
        t.bold = t.reverse = true;
        return t;
    };
    auto expect_complete = [&](mini_terminal& t) {
        // The page is centred, with the odd row or column going to the bottom or right. The sizes
        // used here are at least 25x80, so neither offset is negative.
        const int top = (t.rows - console::page_rows) / 2, left = (t.columns - console::page_columns) / 2;
        expect_shows(t, page, top, left);
        for (int r = 0; r < t.rows; ++r)
            for (int c = 0; c < t.columns; ++c) {
                // Rows and columns run from the offset up to, but not including, the offset plus
                // the page's size; all other cells are margin.
                const bool in_page = r >= top && r < top + console::page_rows && c >= left &&
                                     c < left + console::page_columns;
                if (!in_page) {
                    ASSERT_EQ(t.at(r, c).bg, packed(3)) << "margin " << r << "," << c;
                }
            }
    };
    // Margins and blank tails may be painted by erases in one case and must be written as blanks
    // in the other, so completeness is checked for both.
    for (bool bce : {true, false}) {
        SCOPED_TRACE(bce ? "back-colour erase" : "no back-colour erase");
        const erase_behaviour erase = bce ? erase_behaviour::whole_pen : erase_behaviour::default_colours;
        renderer r(console::terminal_capabilities{.colours = colour_mode::truecolour, .back_colour_erase = bce});
        mini_terminal first(25, 80, erase);
        first.run(r.frame(page, 25, 80));
        expect_complete(first);

        // Page and size are the same as before, so without this call the next frame would be
        // empty.
        r.invalidate();
        mini_terminal stopped = scribbled(25, 80, erase);
        stopped.run(r.frame(page, 25, 80));
        expect_complete(stopped);

        // The renderer last drew at 25x80, so both entries change the size, the second one back to
        // the first. No invalidate is called: the new size alone must bring the full redraw.
        for (auto [rows, columns] : {std::pair{31, 101}, std::pair{25, 80}}) {
            SCOPED_TRACE(std::to_string(rows) + "x" + std::to_string(columns));
            mini_terminal resized = scribbled(rows, columns, erase);
            resized.run(r.frame(page, rows, columns));
            expect_complete(resized);
        }
    }
}
