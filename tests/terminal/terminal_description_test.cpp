// The terminal description made from this host's terminfo entries, checked against what infocmp,
// ncurses' own tool, says each entry holds.

#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "console/linux/describe_terminal.hpp"
#include "console/linux/terminfo.hpp"
#include "console/model/xterm_fallback.hpp"
#include "tests/devices/private_terminfo.hpp"
#include "tests/devices/scoped_environment.hpp"
#include "tests/devices/stderr_capture.hpp"
#include "tests/terminal/infocmp.hpp"
#include "tests/terminal/real_entries.hpp"
#include "tests/terminal/shows_page.hpp"

using console::capability_table;
using console::colour_mode;
using console::locale_codeset;
using console::terminal_description;
using terminal_test::infocmp_entry;
using terminal_test::read_infocmp;
using terminal_test::shown_colour;

namespace {

// The converter that latin1() and ascii() fill in stays empty here, so glyphs for this codeset
// have to come from the UTF-8 flag alone.
locale_codeset utf8() { return {"UTF-8", true, {}, {}}; }

// ISO 8859-1 as iconv gives it.
locale_codeset latin1() {
    // The name is what a failure trace prints, and the false flag sends glyph lookup to the
    // converter below or to line drawing instead of Unicode bytes.
    return {"ISO-8859-1",
            false,
            [](char32_t cp) -> std::optional<std::string> {
                // In this range the byte equals the code point: U+00E9 becomes 0xE9. A box corner
                // such as U+250C gives nullopt, and so does anything below 0xA0, plain ASCII
                // included.
                if (cp >= 0xA0 && cp <= 0xFF) return std::string(1, static_cast<char>(cp));
                return std::nullopt;
            },
            {}};
}

// The C locale's ASCII: no glyph beyond it.
locale_codeset ascii() {
    // The converter refuses whatever it is asked, so a box glyph is left with two sources: the
    // entry's line drawing or an ASCII character such as '+'.
    return {"ANSI_X3.4-1968", false, [](char32_t) -> std::optional<std::string> { return std::nullopt; }, {}};
}

// Describes a terminal by name, where a null colorterm or no_color stands for a variable that is
// not set. Tests that expect a refusal must call describe_terminal or describe_entry themselves,
// since a refusal here counts as a test failure.
terminal_description described(const char* term, const char* colorterm = nullptr, const char* no_color = nullptr,
                               const locale_codeset& codeset = utf8()) {
    const auto d = console::describe_terminal(term, colorterm, no_color, codeset);
    if (!d) {
        // ASSERT_ macros cannot be used in a function that returns a value, so the failure is
        // recorded and an empty description returned. The caller carries on, and its later
        // mismatches follow from this first one.
        ADD_FAILURE() << term << ": " << d.error();
        return {};
    }
    return *d;
}

using field = std::string terminal_description::*;

// Capabilities sent as they are.
const std::pair<const char*, field> plain_fields[] = {
    {"home", &terminal_description::cursor_home},      {"cud1", &terminal_description::cursor_down},
    {"cr", &terminal_description::carriage_return},    {"cuf1", &terminal_description::cursor_right},
    {"clear", &terminal_description::clear_screen},    {"el", &terminal_description::erase_to_end_of_line},
    {"sgr0", &terminal_description::reset_attributes}, {"bold", &terminal_description::bold},
    {"rev", &terminal_description::reverse},           {"bel", &terminal_description::bell},
};

// Capabilities that switch something on and off: both, or neither.
struct pair_field {
    // The terminfo names of the two capabilities, in the same order as the description's members
    // that should hold them.
    const char *on, *off;
    field on_field, off_field;
};
// A pair belongs here if one half without the other must leave both members empty; a capability
// that is useful alone belongs in plain_fields.
const pair_field pair_fields[] = {
    {"civis", "cnorm", &terminal_description::hide_cursor, &terminal_description::show_cursor},
    {"smcup", "rmcup", &terminal_description::enter_alternate_screen, &terminal_description::leave_alternate_screen},
    {"rmam", "smam", &terminal_description::autowrap_off, &terminal_description::autowrap_on},
    {"smacs", "rmacs", &terminal_description::enter_line_drawing, &terminal_description::leave_line_drawing},
};

// Holds a description against infocmp's account of the same entry, with `mode` deciding which
// colours to expect. The checks are all EXPECT_, so one run reports every capability that differs.
// Do not pass truecolour: its colours are not built from setaf and setab with a palette index.
void expect_as_infocmp_has_it(const terminal_description& d, const infocmp_entry& e, colour_mode mode) {
    for (const auto& [name, member] : plain_fields) {
        EXPECT_EQ(d.*member, e.sent(name)) << name;
        // "$<" opens a terminfo padding mark. It is looked for separately because the comparison
        // above would also pass if both sides still held one.
        EXPECT_EQ((d.*member).find("$<"), std::string::npos) << name;
    }
    for (const pair_field& p : pair_fields) {
        // Presence is judged for the two halves together: an entry with smcup but no rmcup makes
        // both expected strings empty, even though infocmp lists one of them.
        const bool both = !e.string(p.on).empty() && !e.string(p.off).empty();
        EXPECT_EQ(d.*p.on_field, both ? e.sent(p.on) : "") << p.on;
        EXPECT_EQ(d.*p.off_field, both ? e.sent(p.off) : "") << p.off;
    }
    // Read from the description itself, which is sound because the smacs and rmacs pair was
    // checked in the loop above. Without line drawing, enacs and acsc must be dropped even if the
    // entry has them.
    const bool line_drawing = !d.enter_line_drawing.empty();
    EXPECT_EQ(d.enable_line_drawing, line_drawing ? e.sent("enacs") : "");
    // Just the description's pairs are sorted here, so the comparison relies on infocmp's side
    // already being in that order.
    EXPECT_EQ(terminal_test::sorted_pairs(d.line_drawing_pairs), line_drawing ? e.sent("acsc") : "");
    EXPECT_EQ(d.back_colour_erase, e.flags.contains("bce"));
    EXPECT_EQ(d.autowrap, e.flags.contains("am"));
    EXPECT_EQ(d.wrap_deferred, e.flags.contains("xenl"));

    // Positions count from 0, while many entries add one through %i: (4, 9) is sent as 5;10, which
    // gains a digit. The later pairs lie beyond an 80 by 24 screen and reach four digits.
    for (auto [row, column] : {std::pair{0, 0}, std::pair{4, 9}, std::pair{23, 79}, std::pair{24, 80},
                               std::pair{59, 199}, std::pair{311, 1024}})
        EXPECT_EQ(d.move_cursor(row, column), e.sent("cup", row, column)) << row << "," << column;
    for (int n : {1, 2, 10, 80, 133}) {
        // An entry may lack this capability, so emptiness is asked before the template is
        // expanded, and "" is then expected from infocmp too.
        EXPECT_EQ(d.cursor_right_by.empty() ? "" : d.cursor_right_by(n), e.sent("cuf", n)) << "cuf " << n;
        EXPECT_EQ(d.erase_characters.empty() ? "" : d.erase_characters(n), e.sent("ech", n)) << "ech " << n;
    }

    EXPECT_EQ(d.colours, mode);
    EXPECT_EQ(d.default_colours, mode == colour_mode::monochrome ? "" : e.sent("op"));
    for (int c = 0; c < 16; ++c) {
        if (mode == colour_mode::monochrome) {
            // Joining the two strings tests both at once, as the result is empty only if each of
            // them is.
            EXPECT_EQ(d.foreground[c] + d.background[c], "") << "colour " << c;
            continue;
        }
        // The PC colour number is not the index sent. PC colour 1 is blue, which ANSI numbers 4,
        // so the expected parameter goes through shown_colour for the mode.
        EXPECT_EQ(d.foreground[c], e.sent("setaf", shown_colour(mode, c))) << "colour " << c;
        EXPECT_EQ(d.background[c], e.sent("setab", shown_colour(mode, c))) << "colour " << c;
    }
}

} // namespace

// No COLORTERM or NO_COLOR is passed, so the mode expected is the one the entry yields by itself.
// An entry infocmp cannot find stops the test there, leaving the later ones unchecked.
TEST(TerminalDescription, EachEntryAsInfocmpHasIt) {
    for (const terminal_test::real_entry& e : terminal_test::real_entries) {
        SCOPED_TRACE(e.term);
        const std::optional<infocmp_entry> entry = read_infocmp(e.term);
        ASSERT_TRUE(entry) << "infocmp has no " << e.term;
        expect_as_infocmp_has_it(described(e.term), *entry, e.mode);
    }
}

// The expected bytes are written out here rather than taken from infocmp, so a mistake shared by
// infocmp's parsed output and the description would still show.
TEST(TerminalDescription, PaddingIsGoneAndWhatAnEntryLacksIsEmpty) {
    // vt100 pads its strings, vt220 its line-drawing switches; neither hides the cursor, and
    // vt100 has no ECH.
    const terminal_description vt100 = described("vt100");
    // The trailing \x0f is shift-in, which selects the G0 character set again; it belongs to the
    // reset and must survive the removal of padding.
    EXPECT_EQ(vt100.reset_attributes, "\x1b[m\x0f");
    EXPECT_EQ(vt100.clear_screen, "\x1b[H\x1b[J");
    EXPECT_EQ(vt100.cursor_right, "\x1b[C");
    EXPECT_EQ(vt100.move_cursor(4, 9), "\x1b[5;10H");
    EXPECT_TRUE(vt100.erase_characters.empty());
    EXPECT_EQ(vt100.hide_cursor + vt100.show_cursor, "");
    const terminal_description vt220 = described("vt220");
    EXPECT_EQ(vt220.enter_line_drawing, "\x1b(0");
    EXPECT_EQ(vt220.leave_line_drawing, "\x1b(B");
    EXPECT_EQ(vt220.erase_characters(3), "\x1b[3X");
    // GNU screen and tmux cannot turn autowrap off, and their wrap waits for the next glyph.
    for (const char* term : {"screen", "tmux-256color"}) {
        const terminal_description d = described(term);
        EXPECT_EQ(d.autowrap_off + d.autowrap_on, "") << term;
        EXPECT_TRUE(d.wrap_deferred) << term;
    }
}

TEST(TerminalDescription, ColoursFromColortermAndNoColor) {
    // 24-bit colour where COLORTERM says so, on 8 colours too; none on vt100 or with NO_COLOR.
    for (const char* term : {"xterm-256color", "screen"}) {
        const terminal_description d = described(term, "truecolor");
        EXPECT_EQ(d.colours, colour_mode::truecolour) << term;
        // PC colour 14 is bright yellow, sent as its red, green and blue values 255, 255 and 85
        // instead of a palette index.
        EXPECT_EQ(d.foreground[14], "\x1b[38;2;255;255;85m") << term;
        EXPECT_EQ(d.background[1], "\x1b[48;2;0;0;170m") << term;
    }
    EXPECT_EQ(described("xterm-256color", "24bit").colours, colour_mode::truecolour);
    EXPECT_EQ(described("vt100", "truecolor").colours, colour_mode::monochrome);
    // NO_COLOR wins over a COLORTERM that promises 24-bit colour. The colour strings become empty,
    // but reverse video stays because it is an attribute and not a colour.
    const terminal_description no_colour = described("xterm-256color", "truecolor", "1");
    EXPECT_EQ(no_colour.colours, colour_mode::monochrome);
    EXPECT_EQ(no_colour.foreground[14] + no_colour.default_colours, "");
    EXPECT_EQ(no_colour.reverse, "\x1b[7m");
    // An empty NO_COLOR counts as not set, so the entry's own 256 colours remain.
    EXPECT_EQ(described("xterm-256color", nullptr, "").colours, colour_mode::indexed256);
}

TEST(TerminalDescription, AMissingEntryIsDrivenAsThisHostsXterm256Color) {
    // Read before the environment changes below, so that infocmp answers from the host's own
    // entries and not from the private folder.
    const std::optional<infocmp_entry> xterm = read_infocmp("xterm-256color");
    ASSERT_TRUE(xterm);
    const auto missing = device_test::private_terminfo::without({"xterm-kitty", "foot"});
    const device_test::scoped_environment environment({missing.environment()});
    // Guards the rest of the test: if the entry could still be loaded, the comparisons below would
    // not be about a missing one. The next line checks that xterm-256color has not been hidden
    // along with it.
    ASSERT_FALSE(console::load_terminfo("xterm-kitty")) << "the private folder does not hide kitty's entry";
    ASSERT_TRUE(console::load_terminfo("xterm-256color"));
    struct {
        const char* colorterm;
        const char* no_color;
        colour_mode mode;
    } cases[] = {{nullptr, nullptr, colour_mode::indexed256},
                 {"truecolor", nullptr, colour_mode::truecolour},
                 {nullptr, "1", colour_mode::monochrome}};
    for (const auto& c : cases) {
        const terminal_description kitty = described("xterm-kitty", c.colorterm, c.no_color);
        // The built-in description and the one made from the host's entry must both equal the
        // missing terminal's, so this also catches the built-in one drifting away from the host's
        // terminfo.
        EXPECT_EQ(kitty, console::xterm_256color_description(c.mode));
        EXPECT_EQ(kitty, described("xterm-256color", c.colorterm, c.no_color));
        // In truecolour the colours are 24-bit sequences that setaf and setab do not produce, so
        // infocmp has nothing to compare them with.
        if (c.mode != colour_mode::truecolour) expect_as_infocmp_has_it(kitty, *xterm, c.mode);
    }
    EXPECT_EQ(described("foot", nullptr, nullptr, latin1()), described("xterm-256color", nullptr, nullptr, latin1()));
}

TEST(TerminalDescription, ACorruptEntryIsDrivenAsAMissingOneIs) {
    // Starts as a well-formed entry able to address the cursor, so the damage done next is what
    // makes it unusable.
    device_test::private_terminfo folder("tests-own|a terminal of the tests' own,\n"
                                         "\tcols#80, lines#24, bel=^G, cbt=\\E[Z, cup=\\E[%i%p1%d;%p2%dH,\n");
    folder.corrupt("tests-own");
    const device_test::scoped_environment env({folder.environment()});
    for (const locale_codeset& codeset : {utf8(), latin1()}) {
        SCOPED_TRACE(codeset.name);
        device_test::stderr_capture errors;
        const terminal_description d = described("tests-own", nullptr, nullptr, codeset);
        // Falling back must be silent. The capture is released before the second description is
        // made, so this covers the corrupt entry's output alone.
        EXPECT_EQ(errors.release(), "");
        EXPECT_EQ(d, described("no-such-terminal", nullptr, nullptr, codeset));
        // Ties the fallback to the built-in xterm description; the line above shows merely that
        // corrupt and missing entries end alike.
        EXPECT_EQ(d.move_cursor, console::xterm_256color_description(colour_mode::indexed256).move_cursor);
    }
}

TEST(TerminalDescription, BoxesInAsciiOutsideUtf8WhereTheEntrySaysU8) {
    // U8#1: the terminal ignores line drawing while it takes UTF-8, and a locale that is not UTF-8
    // does not say that the terminal is not taking it.
    struct {
        int u8; // -1: absent
        locale_codeset codeset;
        // The bytes expected for 0xDA, the upper left corner: "l" is its letter in the
        // line-drawing set, "+" the ASCII form.
        const char* corner;
        bool line_drawn;
    } cases[] = {
        {-1, latin1(), "l", true},    {0, latin1(), "l", true},      {1, latin1(), "+", false},
        {1, ascii(), "+", false},     {2, ascii(), "+", false},      {-1, ascii(), "l", true},
        {1, utf8(), "\u250C", false}, {-1, utf8(), "\u250C", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "U8 " << c.u8 << " in " << c.codeset.name);
        capability_table entry;
        entry.strings = {{"cup", "\x1b[%i%p1%d;%p2%dH"},
                         {"smacs", "\x0e"},
                         {"rmacs", "\x0f"},
                         {"enacs", "\x1b)0"},
                         {"acsc", "aaqqxxllkkmmjj"}};
        // An absent U8 is left out of the table rather than stored as -1. Absent and 0 both allow
        // line drawing, while 1 and 2 both rule it out.
        if (c.u8 >= 0) entry.numbers["U8"] = c.u8;
        const auto d = console::describe_entry(entry, "t", nullptr, nullptr, c.codeset);
        ASSERT_TRUE(d.ok());
        EXPECT_EQ(d->glyphs.of(0xDA).bytes, c.corner);
        EXPECT_EQ(d->glyphs.of(0xDA).alternate, c.line_drawn);
        // 0xB0 is the light shade. The expected form is chosen in order: the line-drawing letter,
        // then the Unicode character, then ASCII.
        EXPECT_EQ(d->glyphs.of(0xB0).bytes, c.line_drawn ? "a" : c.codeset.utf8 ? "\u2591" : "#");
        // 0xCD is a double horizontal line, but the line-drawing set has just the single one, so
        // it shares the letter "q". The double vertical 0xBA becomes "x" in the same way.
        EXPECT_EQ(d->glyphs.of(0xCD).bytes, c.line_drawn ? "q" : c.codeset.utf8 ? "\u2550" : "-");
        EXPECT_EQ(d->glyphs.of(0xBA).bytes, c.line_drawn ? "x" : c.codeset.utf8 ? "\u2551" : "|");
        // Nothing switches to a set that is not used.
        const std::string taken = console::taking_sequence(*d) + console::giving_back_sequence(*d);
        EXPECT_EQ(taken.find('\x0e'), std::string::npos);
        // enacs must be sent in exactly the cases that draw lines, whereas the shift-out of smacs
        // never appears in either sequence.
        EXPECT_EQ(taken.find("\x1b)0") != std::string::npos, c.line_drawn);
    }
}

TEST(TerminalDescription, TerminalsThatCannotShowThePageAreRefusedWithOneLine) {
    // Lacks cup altogether. The two tables below are copies that add one, so the form of the
    // cursor address is what they put to the test.
    capability_table teletype;
    teletype.strings = {{"cr", "\r"}, {"bel", "\a"}};
    capability_table zero_padded = teletype;
    // Pads to two digits: row 4 would be sent as "05" where plain decimal gives "5".
    zero_padded.strings["cup"] = "\x1b[%i%p1%02d;%p2%02dH";
    capability_table by_character = teletype;
    // Sends a position as one character offset by a space: row 4 becomes 32 + 4 = 36, which is
    // '$', and column 9 becomes ')'.
    by_character.strings["cup"] = "\x1b=%p1%' '%+%c%p2%' '%+%c";
    struct {
        // Holds the whole result, not a description, because described() would report these
        // expected refusals as failures.
        console::result<terminal_description> got;
        const char* message;
    } cases[] = {
        {console::describe_terminal(nullptr, nullptr, nullptr, utf8()), "TERM is not set"},
        {console::describe_terminal("", nullptr, nullptr, utf8()), "TERM is not set"},
        {console::describe_terminal("dumb", nullptr, nullptr, utf8()),
         "the terminal type \"dumb\" cannot show a full screen"},
        {console::describe_entry(teletype, "teletype", nullptr, nullptr, utf8()),
         "the terminal type \"teletype\" cannot show a full screen"},
        // Cursor addresses that are not plain decimal numbers.
        {console::describe_entry(zero_padded, "padded", nullptr, nullptr, utf8()),
         "the terminal type \"padded\" cannot show a full screen"},
        {console::describe_entry(by_character, "adm", nullptr, nullptr, utf8()),
         "the terminal type \"adm\" cannot show a full screen"},
    };
    for (const auto& c : cases) {
        ASSERT_FALSE(c.got.ok()) << c.message;
        EXPECT_EQ(c.got.error(), c.message);
    }
}

TEST(TerminalDescription, CursorAddressesInAnyOrderAndOffset) {
    struct {
        const char* cup;
        // The address expected for row 4, column 9, counted from 0. Without %i or added arithmetic
        // the numbers go out unchanged, as 4 and 9.
        const char* at_4_9;
    } cases[] = {
        {"\x1b[%i%p1%d;%p2%dH", "\x1b[5;10H"},
        {"\x1b&a%p1%dy%p2%dC", "\x1b&a4y9C"},            // from 0, other letters
        {"\x1b[%i%p2%d;%p1%dH", "\x1b[10;5H"},           // column first
        {"\x1b[%p1%{1}%+%d;%p2%{1}%+%dH", "\x1b[5;10H"}, // the offset by arithmetic
    };
    for (const auto& c : cases) {
        capability_table entry;
        // cup by itself is enough for an entry to be accepted; everything else may be absent.
        entry.strings = {{"cup", c.cup}};
        const auto d = console::describe_entry(entry, "t", nullptr, nullptr, utf8());
        ASSERT_TRUE(d.ok()) << c.cup;
        EXPECT_EQ(d->move_cursor(4, 9), c.at_4_9) << c.cup;
    }
}

TEST(TerminalDescription, WhatIsSwitchedOnCanBeSwitchedOff) {
    // Half a pair is no use: entering the alternate screen, autowrap off or line drawing without
    // the way back would leave the terminal so. Without a reset no attribute is used.
    capability_table entry;
    // rmcup, smam, rmacs and sgr0 are left out on purpose, while civis has its cnorm and so is the
    // one switch that may be kept.
    entry.strings = {
        {"cup", "\x1b[%i%p1%d;%p2%dH"}, {"smcup", "\x1b[?1049h"}, {"rmam", "\x1b[?7l"}, {"civis", "\x1b[?25l"},
        {"cnorm", "\x1b[?25h"},         {"smacs", "\x1b(0"},      {"bold", "\x1b[1m"},  {"rev", "\x1b[7m"}};
    const auto d = console::describe_entry(entry, "t", nullptr, nullptr, latin1());
    ASSERT_TRUE(d.ok());
    EXPECT_EQ(d->enter_alternate_screen + d->autowrap_off + d->enter_line_drawing, "");
    EXPECT_EQ(d->hide_cursor, "\x1b[?25l");
    EXPECT_EQ(d->bold + d->reverse, "");
    EXPECT_FALSE(d->glyphs.line_drawing);
    // 0xC9 is a double-line corner. Latin-1 has no such character and line drawing was dropped,
    // which leaves the ASCII "+".
    EXPECT_EQ(d->glyphs.of(0xC9).bytes, "+");
}

TEST(TerminalDescription, TakingTheTerminalAndGivingItBack) {
    // Taking enters the alternate screen, turns autowrap off, hides the cursor and then readies
    // line drawing. Giving back leaves line drawing, resets attributes and colours, clears, shows
    // the cursor, restores autowrap and leaves the alternate screen last.
    struct {
        const char* term;
        locale_codeset codeset;
        const char* taking;
        const char* giving_back;
    } cases[] = {
        // The page cleared before the main screen comes back: a terminal that ignores the
        // alternate screen keeps no page either.
        {"xterm-256color", utf8(), "\x1b[?1049h\x1b[22;0;0t\x1b[?7l\x1b[?25l",
         "\x1b(B\x1b[m\x1b[39;49m\x1b[H\x1b[2J\x1b[?12l\x1b[?25h\x1b[?7h\x1b[?1049l\x1b[23;0;0t"},
        // No alternate screen: cleared all the same, so the page is not left behind.
        {"linux", utf8(), "\x1b[?7l\x1b[?25l\x1b[?1c", "\x1b[m\x0f\x1b[39;49m\x1b[H\x1b[J\x1b[?25h\x1b[?0c\x1b[?7h"},
        // U8#1 outside UTF-8: no line drawing to make ready or leave; no autowrap switch.
        {"screen", latin1(), "\x1b[?1049h\x1b[?25l", "\x1b[m\x0f\x1b[39;49m\x1b[H\x1b[J\x1b[34h\x1b[?25h\x1b[?1049l"},
        // Line drawing made ready and left first; no colour, no cursor visibility, no padding.
        {"vt100", latin1(), "\x1b[?7l\x1b(B\x1b)0", "\x0f\x1b[m\x0f\x1b[H\x1b[J\x1b[?7h"},
    };
    for (const auto& c : cases) {
        const terminal_description d = described(c.term, nullptr, nullptr, c.codeset);
        // Whole strings are compared, so an extra sequence or a changed order fails as surely as a
        // missing one.
        EXPECT_EQ(console::taking_sequence(d), c.taking) << c.term;
        EXPECT_EQ(console::giving_back_sequence(d), c.giving_back) << c.term;
    }
}
