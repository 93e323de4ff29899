// The renderer's bytes: checked exactly for small cases, and by replaying them on a
// small terminal model for whole sequences of pages.

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "console/cp437.hpp"
#include "console/renderer.hpp"

using console::colour_mode;
using console::line_end;
using console::renderer;
using console::screen;

namespace {

// Just enough of a terminal to run what the renderer sends: cursor moves, erases (EL, ECH, ED),
// SGR in the truecolour form, glyphs, with autowrap off.
struct mini_terminal {
    struct cell {
        char32_t glyph = U' ';
        int fg = -1, bg = -1; // packed RGB
    };
    int rows, columns;
    std::vector<cell> cells;
    int row = 0, column = 0, fg = -1, bg = -1;
    bool cursor_visible = true;

    mini_terminal(int r, int c) : rows(r), columns(c), cells(static_cast<std::size_t>(r * c)) {}

    cell& at(int r, int c) { return cells[static_cast<std::size_t>(r * columns + c)]; }

    void sgr(const std::vector<int>& p) {
        for (std::size_t i = 0; i < p.size(); ++i) {
            if (p[i] == 0) {
                fg = bg = -1;
            } else if ((p[i] == 38 || p[i] == 48) && i + 4 < p.size() && p[i + 1] == 2) {
                int v = (p[i + 2] << 16) | (p[i + 3] << 8) | p[i + 4];
                (p[i] == 38 ? fg : bg) = v;
                i += 4;
            } else {
                ADD_FAILURE() << "unexpected SGR parameter " << p[i];
            }
        }
    }

    void run(const std::string& bytes) {
        std::size_t i = 0;
        while (i < bytes.size()) {
            unsigned char b = static_cast<unsigned char>(bytes[i]);
            if (b == 0x1b) {
                ASSERT_LT(i + 1, bytes.size());
                ASSERT_EQ(bytes[i + 1], '[');
                std::size_t j = i + 2;
                bool private_mode = j < bytes.size() && bytes[j] == '?';
                if (private_mode) ++j;
                std::vector<int> params;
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
                auto param = [&](std::size_t k, int dflt) { return k < params.size() && params[k] > 0 ? params[k] : dflt; };
                if (private_mode) {
                    ASSERT_EQ(params.size(), 1u);
                    if (params[0] == 25) cursor_visible = final == 'h';
                } else if (final == 'H') {
                    row = param(0, 1) - 1;
                    column = param(1, 1) - 1;
                } else if (final == 'C') {
                    column = std::min(columns - 1, column + param(0, 1));
                } else if (final == 'K') {
                    for (int c = column; c < columns; ++c) at(row, c) = cell{U' ', fg, bg};
                } else if (final == 'X') {
                    for (int c = column; c < std::min(columns, column + param(0, 1)); ++c) at(row, c) = cell{U' ', fg, bg};
                } else if (final == 'J') {
                    for (auto& c : cells) c = cell{U' ', fg, bg};
                } else if (final == 'm') {
                    sgr(params.empty() ? std::vector<int>{0} : params);
                } else {
                    ADD_FAILURE() << "unexpected sequence ending " << final;
                }
                i = j + 1;
            } else if (b == '\r') {
                column = 0;
                ++i;
            } else if (b == '\n') {
                row = std::min(rows - 1, row + 1);
                ++i;
            } else {
                int length = b < 0x80 ? 1 : b < 0xE0 ? 2 : b < 0xF0 ? 3 : 4;
                char32_t cp = length == 1 ? b : b & (0x7F >> length);
                for (int k = 1; k < length; ++k) cp = (cp << 6) | (static_cast<unsigned char>(bytes[i + k]) & 0x3F);
                at(row, column) = cell{cp, fg, bg};
                if (column < columns - 1) ++column;
                i += static_cast<std::size_t>(length);
            }
        }
    }
};

int packed(int pc_colour) {
    console::rgb c = console::cga_colour(pc_colour);
    return (c.r << 16) | (c.g << 8) | c.b;
}

// Every page cell shows its glyph and colours; a blank's foreground does not matter.
void expect_shows(mini_terminal& t, const screen& page, int top, int left) {
    for (int r = 1; r <= console::page_rows && top + r - 1 < t.rows; ++r)
        for (int c = 1; c <= console::page_columns; ++c) {
            const auto& want = page.at(r, c);
            const auto& got = t.at(top + r - 1, left + c - 1);
            char32_t glyph = console::cp437_to_unicode(want.ch);
            ASSERT_EQ(got.glyph, glyph) << "row " << r << " column " << c;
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
    EXPECT_FALSE(r.frame(page, 25, 80).empty());
    EXPECT_EQ(r.frame(page, 25, 80), "");
}

TEST(Renderer, OneChangedCellIsOneMoveOneColourAndOneGlyph) {
    renderer r(colour_mode::truecolour);
    screen page;
    page.set_cursor_visible(false);
    r.frame(page, 25, 80);
    page.set_foreground(14);
    page.set_background(1);
    page.move_cursor(3, 5);
    page.write_text("\xC9", line_end::stay);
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
    EXPECT_LT(bytes.size(), 20u);
}

TEST(Renderer, CursorIsShownOnlyWhenThePageShowsIt) {
    renderer r(colour_mode::truecolour);
    screen page;
    page.move_cursor(23, 15);
    std::string first = r.frame(page, 25, 80);
    EXPECT_NE(first.find("\x1b[23;15H\x1b[?25h"), std::string::npos);
    page.set_cursor_visible(false);
    EXPECT_EQ(r.frame(page, 25, 80), "\x1b[?25l");
}

TEST(Renderer, ReplayedFramesShowEveryPage) {
    std::mt19937 random(7);
    for (auto [rows, columns] : {std::pair{25, 80}, std::pair{24, 80}, std::pair{31, 101}}) {
        renderer r(colour_mode::truecolour);
        mini_terminal t(rows, columns);
        screen page;
        page.set_border(6);
        for (int step = 0; step < 200; ++step) {
            page.set_foreground(static_cast<int>(random() % 16));
            page.set_background(static_cast<int>(random() % 16));
            switch (random() % 5) {
            case 0:
                page.clear();
                break;
            case 1:
                page.write_text(std::string(random() % 120, ' '), line_end::stay);
                break;
            default:
                page.move_cursor(static_cast<int>(random() % 24) + 1, static_cast<int>(random() % 80) + 1);
                page.write_text(std::string(random() % 30, static_cast<char>(0xB0 + random() % 40)), line_end::stay);
            }
            page.set_cursor_visible(random() % 2);
            t.run(r.frame(page, rows, columns));
            // A cleared page in a coloured background needs row 25 too.
            if (!renderer::fits(page, rows, columns)) {
                EXPECT_FALSE(r.page_fits());
                continue;
            }
            int shown = std::min(rows, console::page_rows);
            int top = (rows - shown) / 2, left = (columns - 80) / 2;
            SCOPED_TRACE("size " + std::to_string(rows) + "x" + std::to_string(columns) + " step " + std::to_string(step));
            expect_shows(t, page, top, left);
            if (::testing::Test::HasFatalFailure()) return;
            if (left > 0) {
                EXPECT_EQ(t.at(0, 0).bg, packed(6)) << "the margin shows the border colour";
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
    renderer r(colour_mode::truecolour);
    screen page;
    std::string notice = r.frame(page, 20, 70);
    EXPECT_NE(notice.find("80 x 24"), std::string::npos);
    EXPECT_FALSE(r.page_fits());
    EXPECT_EQ(r.frame(page, 20, 70), "");
    // Back to a good size: the whole page is drawn again.
    EXPECT_NE(r.frame(page, 25, 80).find("\x1b[2J"), std::string::npos);
    EXPECT_TRUE(r.page_fits());
}

TEST(Renderer, TwentyFourRowsServeWhileRowTwentyFiveIsEmpty) {
    screen page;
    EXPECT_TRUE(renderer::fits(page, 24, 80));
    EXPECT_FALSE(renderer::fits(page, 24, 79));
    page.move_cursor(25, 1);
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
    EXPECT_NE(bytes.find("\x1b[0;1;7mbox"), std::string::npos);
    EXPECT_NE(bytes.find("\x1b[0;1mbold"), std::string::npos);
    EXPECT_NE(bytes.find("\x1b[0mplain"), std::string::npos);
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
    EXPECT_EQ(r.frame(page, 25, 80),
              "\x1b[0;38;2;255;255;85;48;2;0;0;0m\x1b[2J\x1b[3;5H\x1b[48;2;0;0;170mX\x1b[?25l");
}

TEST(Renderer, ShortGapOfUnchangedCellsIsRewrittenNotSkipped) {
    renderer r(colour_mode::truecolour);
    screen page;
    page.set_cursor_visible(false);
    page.write_text("a b", line_end::stay);
    r.frame(page, 25, 80);
    page.move_cursor(1, 1);
    page.write_text("c d", line_end::stay);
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
            page.move_cursor(static_cast<int>(random() % 24) + 1, static_cast<int>(random() % 60) + 1);
            if (random() % 3 == 0) {
                page.write_text(std::string(random() % 40, ' '), line_end::stay);
            } else {
                std::string text;
                for (int w = static_cast<int>(random() % 6); w >= 0; --w)
                    text += words[random() % words.size()] + std::string(1 + random() % 3, ' ');
                page.write_text(text.substr(0, 80 - static_cast<std::size_t>(page.column()) + 1), line_end::stay);
            }
            t.run(r.frame(page, rows, columns));
            SCOPED_TRACE("size " + std::to_string(rows) + "x" + std::to_string(columns) + " step " + std::to_string(step));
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
    page.set_border(4);
    t.run(r.frame(page, 27, 84));
    expect_shows(t, page, 1, 2);
    for (int row : {0, 5, 26})
        for (int column : {0, 1, 82, 83}) EXPECT_EQ(t.at(row, column).bg, packed(4)) << row << ',' << column;
}
