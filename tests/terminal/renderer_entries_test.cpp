// The renderer on this host's real entries: every control it sends is one the entry has, as
// infocmp shows it (so ECH never reaches vt100, nor autowrap switches GNU screen), and a terminal
// model shows every page, the locale C included.

#include <gtest/gtest.h>

#include <random>
#include <string>

#include "console/linux/describe_terminal.hpp"
#include "console/model/cp437.hpp"
#include "console/model/renderer.hpp"
#include "tests/devices/scoped_environment.hpp"
#include "tests/terminal/infocmp.hpp"
#include "tests/terminal/mini_terminal.hpp"
#include "tests/terminal/real_entries.hpp"
#include "tests/terminal/shows_page.hpp"

using console::colour_mode;
using console::line_end;
using console::screen;
using console::terminal_description;
using terminal_test::erase_behaviour;
using terminal_test::mini_terminal;

namespace {

// Replays the renderer's output for each listed terminfo type on a terminal model and compares the
// model with the page drawn. A type and a codeset first become a terminal_description; if that
// fails, a failure is recorded and a default description returned, since a function with a result
// cannot use fatal assertions. The first test edits a page at random and passes each frame through
// infocmp's controls, then into the model, between the sequences that take the terminal and give
// it back. The second draws one fixed page under the C locale and compares its glyphs.
terminal_description described(const char* term, const console::locale_codeset& codeset) {
    const auto d = console::describe_terminal(term, nullptr, nullptr, codeset);
    if (!d) {
        ADD_FAILURE() << term << ": " << d.error();
        return {};
    }
    return *d;
}

// A page step: bands, boxes, words and blanks in a few colours, bright and dark.
void scribble(screen& page, std::mt19937& random) {
    // Code page 437 bytes: the top of a double box, two single verticals, a word, three shades and
    // a letter, so ASCII and other glyphs mix.
    static const std::string pieces[] = {"\xC9\xCD\xCD\xBB", "\xB3 \xB3", "word", "\xB0\xB1\xB2", "x"};
    page.set_foreground(static_cast<int>(random() % 16));
    page.set_background(random() % 3 == 0 ? static_cast<int>(random() % 8) : 0);
    if (random() % 50 == 0) page.clear();
    page.move_cursor(static_cast<int>(random() % 24) + 1, static_cast<int>(random() % 70) + 1);
    if (random() % 3 == 0)
        page.write_text(std::string(random() % 30, ' '), line_end::stay);
    else
        page.write_text(pieces[random() % 5], random() % 4 == 0 ? line_end::newline : line_end::stay);
    if (random() % 6 == 0) page.tab_to(80);
    page.set_cursor_visible(random() % 2);
}

} // namespace

TEST(RendererOnEntries, SendsOnlyWhatTheEntryHasAndShowsEveryPage) {
    for (const terminal_test::real_entry& e : terminal_test::real_entries) {
        SCOPED_TRACE(e.term);
        const std::optional<terminal_test::infocmp_entry> entry = terminal_test::read_infocmp(e.term);
        ASSERT_TRUE(entry);
        const terminal_description d = described(e.term, {"UTF-8", true, {}, {}});
        // The later colour comparison uses e.mode, so it means nothing if this host's entry has
        // other colours.
        ASSERT_EQ(d.colours, e.mode);
        console::renderer r(d);
        // A 25 x 80 page in this window has one margin row above and below and two margin columns
        // each side, hence the offsets 1 and 2 below.
        constexpr int rows = 27, columns = 84;
        const terminal_test::known_controls known(*entry, rows, columns);
        // With back-colour erase the model still drops bold and reverse, so a frame that counts on
        // an erase to leave reverse video shows up as a wrong cell.
        mini_terminal t(rows, columns,
                        d.back_colour_erase ? erase_behaviour::background_only : erase_behaviour::default_colours);
        const std::string taking = console::taking_sequence(d);
        EXPECT_EQ(known.unknown_in(taking), "") << "taking the terminal";
        t.run(taking);
        std::mt19937 random(17);
        screen page;
        page.set_border(1);
        for (int step = 0; step < 250; ++step) {
            scribble(page, random);
            const std::string bytes = r.frame(page, rows, columns);
            // Checked before the replay, so an unknown control is reported by itself and not as a
            // failure of the model.
            ASSERT_EQ(known.unknown_in(bytes), "") << "step " << step;
            t.run(bytes);
            SCOPED_TRACE("step " + std::to_string(step));
            terminal_test::expect_shows(t, page, 1, 2, e.mode);
            // A fatal assertion in expect_shows leaves just that helper; this ends the test.
            if (::testing::Test::HasFatalFailure()) return;
            EXPECT_EQ(t.scrolled, 0);
            // Without a show_cursor string the cursor cannot be hidden, so it stays visible
            // whatever the page asks.
            EXPECT_EQ(t.cursor_visible, d.show_cursor.empty() || page.cursor_visible());
        }
        const std::string giving_back = console::giving_back_sequence(d);
        EXPECT_EQ(known.unknown_in(giving_back), "") << "giving it back";
        t.run(giving_back);
        EXPECT_TRUE(t.cursor_visible);
        EXPECT_TRUE(t.autowrap);
        EXPECT_FALSE(t.line_drawing());
        // A colour is -1 at its lowest, so the sum is -2 just when both are the terminal's own.
        EXPECT_EQ(t.fg + t.bg, -2);
    }
}

TEST(RendererOnEntries, TheCLocaleGetsAsciiAndBoxesInLineDrawing) {
    const device_test::scoped_environment c_locale({"LC_ALL=C"});
    const console::locale_codeset ascii = console::read_locale_codeset();
    screen page;
    page.set_cursor_visible(false);
    page.write_text("\xC9\xCD\xCD\xBB plain text, 1 + 2 = 3!", line_end::newline);
    page.write_text("\xBA\x82\x01\xBA \xB1 caf\x82", line_end::newline);
    page.write_text("\xC8\xCD\xCD\xBC", line_end::newline);
    // The line-drawing set has single lines only, so the double box comes out single; the accented
    // letter and the smiley become question marks.
    const std::u32string line_drawn[] = {U"\u250C\u2500\u2500\u2510 plain text, 1 + 2 = 3!",
                                         U"\u2502??\u2502 \u2592 caf?", U"\u2514\u2500\u2500\u2518"};
    // A terminal that may be taking UTF-8 whatever the locale, and then ignores line drawing.
    const std::u32string plain[] = {U"+--+ plain text, 1 + 2 = 3!", U"|??| # caf?", U"+--+"};
    for (const terminal_test::real_entry& e : terminal_test::real_entries) {
        SCOPED_TRACE(e.term);
        const std::u32string* shown = e.u8 ? plain : line_drawn;
        const terminal_description d = described(e.term, ascii);
        for (int b = 0x20; b < 0x7F; ++b)
            EXPECT_EQ(d.glyphs.of(static_cast<std::uint8_t>(b)).bytes, std::string(1, static_cast<char>(b)))
                << "ASCII text as it is";
        console::renderer r(d);
        const std::string bytes = console::taking_sequence(d) + r.frame(page, 25, 80) +
                                  console::giving_back_sequence(d);
        // Covers the taking and giving-back sequences too. The unsigned type matters: as a signed
        // char, a high byte would be negative and pass.
        for (unsigned char b : bytes) ASSERT_LT(b, 0x80) << "byte " << int(b);
        mini_terminal t(25, 80);
        // The giving-back part is cut off, so the model is examined as the frame left it.
        t.run(bytes.substr(0, bytes.size() - console::giving_back_sequence(d).size()));
        for (int row = 0; row < 3; ++row)
            for (std::size_t c = 0; c < shown[row].size(); ++c)
                EXPECT_EQ(t.at(row, static_cast<int>(c)).glyph, shown[row][c])
                    << "row " << row + 1 << " column " << c + 1;
    }
}
