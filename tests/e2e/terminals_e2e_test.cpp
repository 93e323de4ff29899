// The programs on the terminals users have: GNU screen (no back-colour erase) and tmux (an erase
// that keeps only the background colour) as the terminal between them and the emulator, a
// Latin-1 locale, terminal types this host has no entry for or a corrupt one, vt100's cursor, and
// the Linux console.

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <sys/wait.h>

#include "tests/devices/private_terminfo.hpp"
#include "tests/e2e/binary_run.hpp"
#include "tests/e2e/kept_output.hpp"
#include "tests/e2e/latin1_locale.hpp"
#include "tests/e2e/multiplexed_run.hpp"

namespace e2e {
namespace {

// The title box and the response panel: the areas a missing erase leaves holes in.
bool in_title_box(int row, int column) { return row >= 8 && row <= 12 && column >= 21 && column <= 57; }
bool in_response_panel(int row, int column) { return row >= 5 && row <= 13 && column >= 28 && column <= 53; }

TEST(TerminalsScreen, ColouredAreasAreWholeWithoutBackColourErase) {
    // Blue and black: ANSI 4 and 0 with eight colours, the nearest entries with 256.
    struct colours {
        const char* term;
        int blue, black;
    };
    for (auto [term, blue, black] : {colours{"screen", 4, 0}, colours{"screen-256color", 19, 16}}) {
        SCOPED_TRACE(term);
        multiplexed_run run(multiplexer::screen, KESTRIN_BINARY, {}, term);
        pty_session& p = run.session();
        const vterm_screen& s = run.screen();
        // Blue in the area, black (never the terminal's own colour) everywhere else.
        const auto painted = [blue = blue, black = black](bool in_area) {
            return [=](int, int, const cell& x) { return x.bg.is_index(in_area ? blue : black); };
        };
        ASSERT_TRUE(wait_for_title(p)) << s.dump();
        ASSERT_TRUE(run.redraw());
        EXPECT_EQ(cells_failing(s, [&](int r, int c, const cell& x) { return painted(in_title_box(r, c))(r, c, x); }),
                  "");
        EXPECT_EQ(s.text(10, 36, 7), "Kestrin");

        p.send("n");
        ASSERT_TRUE(p.wait_until([&] { return shows_item(s, 1); })) << s.dump();
        ASSERT_TRUE(run.redraw());
        EXPECT_EQ(
            cells_failing(s, [&](int r, int c, const cell& x) { return painted(in_response_panel(r, c))(r, c, x); }),
            "");
    }
}

TEST(TerminalsMonochrome, ReverseAreasAreWholeWhereErasesKeepOnlyTheBackground) {
    // NO_COLOR on an xterm-like terminal: it has bce and ECH, and tmux's erase keeps the
    // background colour only, as xterm's does.
    multiplexed_run run(multiplexer::tmux, KESTRIN_BINARY, {"NO_COLOR=1"}, "xterm-256color");
    pty_session& p = run.session();
    const vterm_screen& s = run.screen();
    ASSERT_TRUE(wait_for_title(p)) << s.dump();
    ASSERT_TRUE(run.redraw());
    EXPECT_EQ(cells_failing(s, [](int r, int c, const cell& x) { return x.reverse == in_title_box(r, c); }), "");
    EXPECT_EQ(s.text(10, 36, 7), "Kestrin");
}

TEST(TerminalsLatin1, TextInTheCodesetBoxesInLineDrawingAndNoC1Byte) {
    latin1_locale locale;
    ASSERT_TRUE(locale.made()) << "localedef could not make " << latin1_locale::name;

    // Straight to the emulator, from the title to the text kept at the end: not one byte
    // 0x80-0x9F.
    {
        kestrin_run direct({.terminal = [&] {
            terminal_environment t = truecolour_terminal;
            for (const std::string& e : locale.environment()) t.push_back(e);
            return t;
        }()});
        pty_session& p = direct.session;
        ASSERT_TRUE(p.wait_until([&] { return p.output().find("(Y/N)") != std::string::npos; }));
        p.send("n");
        ASSERT_TRUE(p.wait_until([&] { return p.output().find("ENTER YOUR RESPONSE") != std::string::npos; }));
        p.send_escape();
        ASSERT_TRUE(p.wait_until([&] { return p.output().find("quit now?") != std::string::npos; }));
        p.send("y");
        ASSERT_TRUE(p.wait_until([&] { return p.output().find("<PRESS SPACE TO EXIT>") != std::string::npos; }));
        p.send(" ");
        ASSERT_TRUE(p.wait_for_exit());
        EXPECT_NE(text_after_restore(p.output()).find("QUIT PROGRAM"), std::string::npos);
        for (unsigned char b : p.output()) ASSERT_FALSE(b >= 0x80 && b <= 0x9F) << "byte " << int(b);
    }

    // Through a Latin-1 terminal: kestrin's title box in single lines, the whole of it.
    multiplexed_run run(multiplexer::screen_latin1, KESTRIN_BINARY, locale.environment());
    pty_session& p = run.session();
    const vterm_screen& s = run.screen();
    ASSERT_TRUE(wait_for_title(p)) << s.dump();
    ASSERT_TRUE(p.wait_quiet(milliseconds{300}));
    std::string top = "┌";
    for (int i = 0; i < 35; ++i) top += "─";
    EXPECT_EQ(s.text(8, 21, 37), top + "┐");
    EXPECT_EQ(s.text(10, 21, 37), "│" + std::string(14, ' ') + "Kestrin" + std::string(14, ' ') + "│");
    EXPECT_EQ(s.text(12, 21, 1), "└");

    // brelmont gets to its first question.
    multiplexed_run quiz(multiplexer::screen_latin1, BRELMONT_BINARY, locale.environment());
    pty_session& q = quiz.session();
    const std::string offer = "Do you want instructions ? (Y/N)";
    ASSERT_TRUE(q.wait_until([&] { return quiz.screen().dump().find(offer) != std::string::npos; }))
        << quiz.screen().dump();
    q.send("n");
    EXPECT_TRUE(q.wait_until([&] { return quiz.screen().dump().find("Question #  1") != std::string::npos; }))
        << quiz.screen().dump();
}

// Whether `bytes` hold a control sequence (CSI, no '?') ending in `final`: ECH ends in X.
bool has_sequence(const std::string& bytes, char final) {
    for (std::size_t at = bytes.find("\x1b["); at != std::string::npos; at = bytes.find("\x1b[", at + 1)) {
        std::size_t end = at + 2;
        while (end < bytes.size() && (std::isdigit(static_cast<unsigned char>(bytes[end])) || bytes[end] == ';')) ++end;
        if (end < bytes.size() && bytes[end] == final) return true;
    }
    return false;
}

TEST(TerminalsVt220, NoPaddingOnThePageOrAfterTheEndInLatin1OrC) {
    // vt220's line-drawing switches carry padding ($<2>, $<4>); outside UTF-8 every box goes
    // through them.
    latin1_locale latin1;
    ASSERT_TRUE(latin1.made()) << "localedef could not make " << latin1_locale::name;
    for (const std::vector<std::string>& locale : {latin1.environment(), std::vector<std::string>{"LC_ALL=C"}}) {
        SCOPED_TRACE(locale.back());
        const bool ascii = locale.back() == "LC_ALL=C";
        terminal_environment terminal = {"TERM=vt220"};
        terminal.insert(terminal.end(), locale.begin(), locale.end());

        kestrin_run run({.terminal = terminal});
        pty_session& p = run.session;
        const vterm_screen& s = run.screen();
        ASSERT_TRUE(wait_for_title(p)) << s.dump();
        EXPECT_EQ(s.text(8, 21, 1), "┌") << s.dump();
        EXPECT_EQ(s.text(10, 36, 7), "Kestrin");
        p.send("n");
        ASSERT_TRUE(p.wait_until([&] { return shows_item(s, 1); })) << s.dump();
        ASSERT_TRUE(quit_and_leave(p));
        EXPECT_EQ(p.output().find("$<"), std::string::npos);
        EXPECT_EQ(s.dump().find("$<"), std::string::npos) << s.dump();
        EXPECT_NE(s.dump().find(return_stub::banner().substr(0, 40)), std::string::npos) << s.dump();
        for (unsigned char b : p.output()) ASSERT_FALSE(ascii ? b >= 0x80 : b >= 0x80 && b <= 0x9F) << int(b);

        // brelmont, ended by Ctrl-C in the middle of its page.
        binary_run quiz(BRELMONT_BINARY, {}, {.terminal = terminal});
        pty_session& q = quiz.session;
        ASSERT_TRUE(q.wait_until([&] { return q.output().find("(Y/N)") != std::string::npos; }))
            << quiz.screen().dump();
        q.send("n");
        ASSERT_TRUE(q.wait_until([&] { return quiz.screen().dump().find("Question #  1") != std::string::npos; }))
            << quiz.screen().dump();
        q.send("\x03");
        ASSERT_TRUE(q.wait_for_exit()) << quiz.screen().dump();
        EXPECT_EQ(q.output().find("$<"), std::string::npos);
        EXPECT_EQ(quiz.screen().dump().find("$<"), std::string::npos) << quiz.screen().dump();
        for (unsigned char b : q.output()) ASSERT_FALSE(ascii ? b >= 0x80 : b >= 0x80 && b <= 0x9F) << int(b);
    }
}

TEST(TerminalsVt100, GetsOnlyWhatItsEntryHas) {
    // No ECH, no cursor visibility and no colour on vt100, whose strings are padded too.
    kestrin_run run({.terminal = {"TERM=vt100"}});
    pty_session& p = run.session;
    const vterm_screen& s = run.screen();
    ASSERT_TRUE(wait_for_title(p)) << s.dump();
    p.send("n");
    ASSERT_TRUE(p.wait_until([&] { return shows_item(s, 1); })) << s.dump();
    p.send("1");
    ASSERT_TRUE(p.wait_until([&] { return shows_item(s, 2); })) << s.dump();
    ASSERT_TRUE(quit_and_leave(p));
    EXPECT_FALSE(has_sequence(p.output(), 'X')) << "ECH";
    EXPECT_EQ(p.output().find("\x1b[?25"), std::string::npos) << "cursor visibility";
    EXPECT_EQ(p.output().find("$<"), std::string::npos);
    EXPECT_EQ(s.dump().find("$<"), std::string::npos) << s.dump();
}

TEST(TerminalsVt100, TheCursorWaitsBehindThePrompt) {
    // vt100 cannot hide its cursor: it shows behind the prompt, not after the text drawn last
    // (the item above the response panel, or the bottom row of a page written cell by cell).
    kestrin_run run({.terminal = {"TERM=vt100"}});
    pty_session& p = run.session;
    const vterm_screen& s = run.screen();
    ASSERT_TRUE(wait_for_title(p)) << s.dump();
    p.send("n");
    // "ENTER YOUR RESPONSE: " from row 13, column 28: the key is awaited after it.
    const auto behind_the_panel = [&] { return s.cursor_row() == 13 && s.cursor_column() == 50; };
    for (int item = 1; item <= 3; ++item) {
        ASSERT_TRUE(p.wait_until([&] { return shows_item(s, item); })) << s.dump();
        ASSERT_TRUE(p.wait_quiet());
        EXPECT_TRUE(behind_the_panel()) << "item " << item << ": row " << s.cursor_row() << ", column "
                                        << s.cursor_column();
        p.send("2");
    }

    binary_run quiz(BRELMONT_BINARY, {}, {.terminal = {"TERM=vt100"}});
    pty_session& q = quiz.session;
    const vterm_screen& qs = quiz.screen();
    ASSERT_TRUE(q.wait_until([&] { return qs.dump().find("(Y/N)") != std::string::npos; })) << qs.dump();
    q.send("n");
    ASSERT_TRUE(q.wait_until([&] { return qs.dump().find("Question #  1") != std::string::npos; })) << qs.dump();
    ASSERT_TRUE(q.wait_quiet());
    // In the slot of "Press <A> <B> <C> <D>  < >", row 20 from column 27.
    EXPECT_EQ(qs.cursor_row(), 20);
    EXPECT_EQ(qs.cursor_column(), 51);
}

TEST(TerminalsCLocale, AsciiOnlyWithBoxesInLineDrawing) {
    // No locale at all (LANG empty) is the C locale too.
    for (const terminal_environment& terminal :
         {terminal_environment{"TERM=xterm-256color", "LC_ALL=C", "LANG=C.UTF-8"},
          terminal_environment{"TERM=xterm-256color", "LC_CTYPE=POSIX"},
          terminal_environment{"TERM=xterm-256color", "LANG="}}) {
        SCOPED_TRACE(terminal.back());
        kestrin_run run({.terminal = terminal});
        pty_session& p = run.session;
        const vterm_screen& s = run.screen();
        ASSERT_TRUE(wait_for_title(p)) << s.dump();
        ASSERT_TRUE(p.wait_quiet());
        std::string top = "┌";
        for (int i = 0; i < 35; ++i) top += "─";
        EXPECT_EQ(s.text(8, 21, 37), top + "┐") << s.dump();
        EXPECT_EQ(s.text(10, 21, 37), "│" + std::string(14, ' ') + "Kestrin" + std::string(14, ' ') + "│");
        p.send("n");
        ASSERT_TRUE(p.wait_until([&] { return shows_item(s, 1); })) << s.dump();
        ASSERT_TRUE(quit_and_leave(p));
        EXPECT_NE(text_after_restore(p.output()).find("QUIT PROGRAM"), std::string::npos);
        for (unsigned char b : p.output()) ASSERT_LT(b, 0x80) << "byte " << int(b);
    }
}

TEST(TerminalsCorruptEntry, IsDrivenAsXterm256ColorWithoutAWord) {
    device_test::private_terminfo folder("tests-own|a terminal of the tests' own,\n"
                                         "\tcols#80, lines#24, bel=^G, cbt=\\E[Z, cup=\\E[%i%p1%d;%p2%dH,\n");
    folder.corrupt("tests-own");
    kestrin_run run({.terminal = {"TERM=tests-own", folder.environment()}});
    pty_session& p = run.session;
    const vterm_screen& s = run.screen();
    ASSERT_TRUE(wait_for_title(p)) << s.dump();
    ASSERT_TRUE(p.wait_quiet());
    EXPECT_TRUE(s.alternate_screen());
    EXPECT_EQ(s.text(8, 21, 1), "╔");
    EXPECT_TRUE(s.at(9, 30).bg.is_index(19)) << s.at(9, 30);
    EXPECT_EQ(p.output().find("corrupt"), std::string::npos) << "ncurses' warning";
    p.send("n");
    ASSERT_TRUE(p.wait_until([&] { return shows_item(s, 1); })) << s.dump();
    ASSERT_TRUE(quit_and_leave(p));
}

TEST(TerminalsMissingEntries, AreDrivenAsXterm256Color) {
    const std::vector<std::string> types = {"xterm-kitty", "foot", "alacritty", "wezterm", "xterm-ghostty"};
    const auto missing = device_test::private_terminfo::without(types);
    for (const std::string& term : types) {
        SCOPED_TRACE(term);
        kestrin_run run({.terminal = {"TERM=" + term, missing.environment()}});
        pty_session& p = run.session;
        ASSERT_TRUE(wait_for_title(p)) << run.screen().dump();
        ASSERT_TRUE(p.wait_quiet());
        EXPECT_TRUE(run.screen().alternate_screen());
        EXPECT_EQ(run.screen().text(8, 21, 1), "╔");
        // 256 colours without COLORTERM: the CGA blue as its nearest entry.
        EXPECT_TRUE(run.screen().at(9, 30).bg.is_index(19)) << run.screen().at(9, 30);
    }
    kestrin_run truecolour({.terminal = {"TERM=xterm-kitty", "COLORTERM=truecolor", missing.environment()}});
    ASSERT_TRUE(wait_for_title(truecolour.session)) << truecolour.screen().dump();
    ASSERT_TRUE(truecolour.session.wait_quiet());
    EXPECT_TRUE(truecolour.screen().at(9, 30).bg.is_rgb(cga::blue)) << truecolour.screen().at(9, 30);
}

TEST(TerminalsLinuxConsole, OutsideUtf8BoxesAreAscii) {
    // The console may be taking UTF-8 whatever the locale says, and then it ignores line drawing
    // (its entry says U8#1): "lqqqk" would show as letters.
    for (const char* locale : {"LC_ALL=C", "LANG="}) {
        SCOPED_TRACE(locale);
        kestrin_run run({.terminal = {"TERM=linux", locale}});
        pty_session& p = run.session;
        const vterm_screen& s = run.screen();
        ASSERT_TRUE(wait_for_title(p)) << s.dump();
        ASSERT_TRUE(p.wait_quiet());
        EXPECT_EQ(s.text(8, 21, 37), "+" + std::string(35, '-') + "+") << s.dump();
        EXPECT_EQ(s.text(10, 21, 37), "|" + std::string(14, ' ') + "Kestrin" + std::string(14, ' ') + "|");
        EXPECT_EQ(s.text(12, 21, 37), "+" + std::string(35, '-') + "+");
        p.send("n");
        ASSERT_TRUE(p.wait_until([&] { return shows_item(s, 1); })) << s.dump();
        ASSERT_TRUE(quit_and_leave(p));
        // Never the line-drawing set (SO) or a byte beyond ASCII.
        for (unsigned char b : p.output()) ASSERT_TRUE(b != 0x0E && b < 0x80) << "byte " << int(b);
    }
}

TEST(TerminalsLinuxConsole, NoAlternateScreenAndTheKeptTextOnceOnAClearedScreen) {
    kestrin_run run({.terminal = {"TERM=linux"}});
    pty_session& p = run.session;
    const vterm_screen& s = run.screen();
    ASSERT_TRUE(wait_for_title(p)) << s.dump();
    p.send("n");
    ASSERT_TRUE(p.wait_until([&] { return shows_item(s, 1); })) << s.dump();
    ASSERT_TRUE(quit_and_leave(p));
    ASSERT_TRUE(WIFEXITED(p.wait_status()));
    EXPECT_EQ(p.output().find("\x1b[?1049"), std::string::npos);
    ASSERT_TRUE(run.stub.modes_at_return());

    // The item and the panel once, from the top, then RETURN's line; no prompt.
    const std::vector<std::string> lines = visible_lines(s);
    ASSERT_GE(lines.size(), 3u) << s.dump();
    EXPECT_EQ(s.trimmed_row(1), rows_of(kestrin::item_bank[0]).first.substr(0, s.trimmed_row(1).size()));
    EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                            [](const std::string& l) { return l.find("QUIT PROGRAM") != std::string::npos; }),
              1)
        << s.dump();
    for (const char* prompt : {"ENTER YOUR RESPONSE", "quit now", "PRESS SPACE"})
        EXPECT_EQ(s.dump().find(prompt), std::string::npos) << prompt;
    EXPECT_EQ(lines[lines.size() - 2], return_stub::banner().substr(0, 80));
}

} // namespace
} // namespace e2e
