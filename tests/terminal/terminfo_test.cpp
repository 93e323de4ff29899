// Reading the terminal database: every capability as infocmp shows it, the terminal this process
// had set up left in place, and padding taken out of what is sent.

#include <gtest/gtest.h>

#include <algorithm>
#include <string_view>

// Before curses' headers, whose macros (columns, lines ...) would rewrite the page model's names.
#include "tests/terminal/real_entries.hpp"

#include <curses.h>
#include <term.h>

#include "console/linux/terminfo.hpp"
#include "tests/devices/private_terminfo.hpp"
#include "tests/devices/scoped_environment.hpp"
#include "tests/devices/stderr_capture.hpp"
#include "tests/terminal/infocmp.hpp"

namespace {

// An entry of the tests' own, with an extended capability and strings either side of the first.
const char* const own_entry = "tests-own|a terminal of the tests' own,\n"
                              "\tcols#80, lines#24, U8#1,\n"
                              "\tbel=^G, cbt=\\E[Z, clear=\\E[H\\E[2J, cup=\\E[%i%p1%d;%p2%dH,\n";

} // namespace

TEST(Terminfo, EveryCapabilityAsInfocmpShowsIt) {
    for (const char* term : {"vt100", "vt220", "linux", "screen", "screen-256color", "tmux-256color",
                             "rxvt-unicode-256color", "xterm-256color", "dumb"}) {
        SCOPED_TRACE(term);
        std::optional<console::capability_table> loaded = console::load_terminfo(term);
        std::optional<terminal_test::infocmp_entry> reference = terminal_test::read_infocmp(term);
        ASSERT_TRUE(loaded && reference);
        EXPECT_EQ(loaded->flags, reference->flags);
        // setupterm puts the window's size in lines and cols.
        for (const char* size : {"lines", "cols"}) {
            loaded->numbers.erase(size);
            reference->numbers.erase(size);
        }
        // U8 is an extended capability, which infocmp shows only with -x.
        const bool u8 = std::ranges::any_of(terminal_test::real_entries, [&](const terminal_test::real_entry& e) {
            return e.u8 && std::string_view(e.term) == term;
        });
        EXPECT_EQ(loaded->number("U8"), u8 ? 1 : -1);
        loaded->numbers.erase("U8");
        EXPECT_EQ(loaded->numbers, reference->numbers);
        if (loaded->strings.contains("acsc"))
            loaded->strings["acsc"] = terminal_test::sorted_pairs(loaded->strings["acsc"]);
        for (const auto& [name, value] : reference->strings) EXPECT_EQ(loaded->string(name), value) << name;
        for (const auto& [name, value] : loaded->strings) EXPECT_TRUE(reference->has(name)) << name;
    }
    EXPECT_FALSE(console::load_terminfo("no-such-terminal"));
}

TEST(Terminfo, TheTerminalSetUpBeforeStaysSetUp) {
    int error = 0;
    // Passing &error makes setupterm return on failure; with a null pointer it would print a
    // message and end the process.
    ASSERT_EQ(setupterm("vt100", -1, &error), OK);
    TERMINAL* const before = cur_term;
    ASSERT_TRUE(console::load_terminfo("xterm-256color"));
    ASSERT_FALSE(console::load_terminfo("no-such-terminal"));
    // The pointer alone would not show that its contents survived, so tigetstr also reads through
    // it. vt100's cup still carries its padding there, which tells it from xterm's.
    EXPECT_EQ(cur_term, before);
    EXPECT_STREQ(tigetstr("cup"), "\x1b[%i%p1%d;%p2%dH$<5>") << "vt100's entry, still loaded";
    EXPECT_EQ(del_curterm(before), OK);
}

TEST(Terminfo, PaddingIsTakenOutAndAnythingElseKept) {
    const std::pair<const char*, const char*> cases[] = {
        {"\x1b[m\x0f$<2>", "\x1b[m\x0f"},
        {"\x1b(0$<2>", "\x1b(0"},
        {"a$<1.5*/>b$<20/>c", "abc"},
        {"$<>", "$<>"},   // no delay: text
        {"$<x>", "$<x>"}, // text
        {"50$ $<", "50$ $<"},
    };
    // A delay is a number, perhaps with a decimal, followed by an optional * or /. Without a
    // number between the brackets, or without a closing one, the characters stay as text.
    for (const auto& [raw, sent] : cases) EXPECT_EQ(console::strip_padding(raw), sent) << raw;
}

TEST(Terminfo, ParametersArePutInByTparm) {
    // %i adds 1 to both parameters, turning 4 and 9 into 5 and 10.
    EXPECT_EQ(console::expand_parameters("\x1b[%i%p1%d;%p2%dH", 4, 9), "\x1b[5;10H");
    // 19 is not below 8, so the %e branch is taken and gives 38;5;19. The second argument is not
    // used by this string.
    EXPECT_EQ(console::expand_parameters("\x1b[%?%p1%{8}%<%t3%p1%d%e38;5;%p1%d%;m", 19, 0), "\x1b[38;5;19m");
}

TEST(Terminfo, ACorruptEntryIsNoEntryAndNcursesSaysNothing) {
    device_test::private_terminfo folder(own_entry);
    const device_test::scoped_environment env({folder.environment()});
    {
        device_test::stderr_capture errors;
        const std::optional<console::capability_table> whole = console::load_terminfo("tests-own");
        EXPECT_EQ(errors.release(), "");
        ASSERT_TRUE(whole) << "the entry as tic made it";
        EXPECT_EQ(whole->string("cup"), "\x1b[%i%p1%d;%p2%dH");
        EXPECT_EQ(whole->number("U8"), 1);
    }
    folder.corrupt("tests-own");
    device_test::stderr_capture errors;
    EXPECT_FALSE(console::load_terminfo("tests-own"));
    EXPECT_EQ(errors.release(), "");
    EXPECT_TRUE(console::load_terminfo("vt100")) << "standard error and the database as before";
}
