// How a terminal is taken and given back, from what its terminfo entry says.

#include <gtest/gtest.h>

#include "console/model/terminal_profile.hpp"

using console::colour_mode;
using console::terminfo_entry;

namespace {

// The parts of the entries of this host's xterm-256color, screen and linux that matter here.
terminfo_entry xterm() {
    // The other two entries are copies of this one with changes, so an edit here reaches their
    // tests as well. In acsc each character stands for itself, so a corner looked up under l is
    // also sent as l.
    return {.colours = 256,
            .back_colour_erase = true,
            .erase_characters = true,
            .addresses_cursor = true,
            .enter_alternate_screen = "\x1b[?1049h",
            .leave_alternate_screen = "\x1b[?1049l",
            .show_cursor = "\x1b[?12l\x1b[?25h",
            .hide_cursor = "\x1b[?25l",
            .acsc = "``aaffggjjkkllmmnnooppqqrrssttuuvvwwxxyyzz{{||}}~~",
            .enter_acs = "\x1b(0",
            .leave_acs = "\x1b(B",
            .enable_acs = ""};
}
terminfo_entry screen_entry() {
    terminfo_entry e = xterm();
    e.colours = 8;
    e.back_colour_erase = false;
    e.show_cursor = "\x1b[34h\x1b[?25h";
    e.enter_acs = "\x0e";
    e.leave_acs = "\x0f";
    e.enable_acs = "\x1b(B\x1b)0";
    return e;
}
terminfo_entry linux_console() {
    terminfo_entry e = xterm();
    e.colours = 8;
    // Two empty strings mean that there is no alternate screen.
    e.enter_alternate_screen = e.leave_alternate_screen = "";
    e.show_cursor = "\x1b[?25h\x1b[?0c";
    e.hide_cursor = "\x1b[?25l\x1b[?1c";
    return e;
}

// A codeset that can encode nothing, so that each glyph has to come from the line-drawing set or a
// plain substitute.
std::optional<std::string> no_codeset(char32_t) { return std::nullopt; }

} // namespace

TEST(TerminalProfile, AlternateScreenWhereTheEntryHasOne) {
    const auto p = console::make_terminal_profile(xterm(), nullptr, nullptr, console::utf8_glyphs());
    EXPECT_EQ(p.enter, "\x1b[?1049h\x1b[?7l\x1b[?25l\x1b[H");
    // Leaving undoes the steps of entering in reverse: attributes, cursor, autowrap, and the
    // alternate screen last.
    EXPECT_EQ(p.leave, "\x1b[0m\x1b[?12l\x1b[?25h\x1b[?7h\x1b[?1049l");
    EXPECT_EQ(p.capabilities.colours, colour_mode::indexed256);
    EXPECT_TRUE(p.capabilities.back_colour_erase);
}

TEST(TerminalProfile, TheLinuxConsoleHasNoAlternateScreenAndIsClearedOnLeaving) {
    const auto p = console::make_terminal_profile(linux_console(), nullptr, nullptr, console::utf8_glyphs());
    EXPECT_EQ(p.enter.find("1049"), std::string::npos);
    EXPECT_EQ(p.leave.find("1049"), std::string::npos);
    // Without an alternate screen nothing brings the old contents back, so the clear has to be the
    // very last thing sent.
    EXPECT_TRUE(p.leave.ends_with("\x1b[H\x1b[2J")) << "the last page is not left behind";
    EXPECT_NE(p.enter.find("\x1b[?1c"), std::string::npos) << "its own way of hiding the cursor";
    EXPECT_EQ(p.capabilities.colours, colour_mode::ansi8);
}

TEST(TerminalProfile, ScreenWithoutBackColourErase) {
    // UTF-8: no line-drawing set is needed or made ready.
    const auto utf8 = console::make_terminal_profile(screen_entry(), nullptr, nullptr, console::utf8_glyphs());
    EXPECT_FALSE(utf8.capabilities.back_colour_erase);
    // The sequence is looked for in `enter` although the entry has it: the glyphs passed in, not
    // the entry alone, decide whether it is sent.
    EXPECT_EQ(utf8.enter.find("\x1b)0"), std::string::npos);
    // Another codeset: enacs makes SO and SI switch to the line-drawing set.
    const auto latin = console::make_terminal_profile(
        screen_entry(), nullptr, nullptr,
        console::codeset_glyphs(no_codeset, screen_entry().acsc, screen_entry().enter_acs, screen_entry().leave_acs));
    EXPECT_NE(latin.enter.find("\x1b(B\x1b)0"), std::string::npos);
    // acsc has single lines only, so the double corner C9 becomes l, the single upper-left one.
    // `bytes` holds just that character, without the switch into the set.
    EXPECT_EQ(latin.capabilities.glyphs.of(0xC9).bytes, "l");
}

TEST(TerminalProfile, MonochromeWithoutColoursOrWithNoColor) {
    terminfo_entry vt100 = screen_entry();
    // -1 is what terminfo reports for a number an entry lacks. COLORTERM is set in the call below
    // to show that it cannot override this.
    vt100.colours = -1;
    EXPECT_TRUE(console::make_terminal_profile(vt100, "truecolor", nullptr, console::utf8_glyphs()).monochrome);
    EXPECT_TRUE(console::make_terminal_profile(xterm(), "truecolor", "1", console::utf8_glyphs()).monochrome);
    // The same entry and COLORTERM without NO_COLOR give 24-bit colour, which shows that NO_COLOR
    // alone made the previous case monochrome.
    EXPECT_EQ(
        console::make_terminal_profile(xterm(), "truecolor", nullptr, console::utf8_glyphs()).capabilities.colours,
        colour_mode::truecolour);
}
