/*
 * Key sequences and screen checks that the end-to-end tests build on. The functions that type wait
 * for the screen's answer to one key before sending the next, so no key is typed ahead by
 * accident. The checks on items and pages only read the screen and return a bool, which lets a
 * test poll them until they hold.
 */
#include "tests/e2e/kestrin_run.hpp"

#include <gtest/gtest.h>

#include <sstream>

namespace e2e {

colour rgb_colour(std::uint32_t rgb) { return colour{false, false, -1, rgb}; }
colour palette_colour(int index) { return colour{false, true, index, 0}; }

const terminal_environment truecolour_terminal = {"TERM=xterm-256color", "COLORTERM=truecolor"};

const std::vector<std::string> refused_keys = {"x", "5", "\r", "\x1b", "\x1b[A"};

void expect_each_key_only_beeps(pty_session& session, const std::vector<std::string>& keys) {
    const vterm_screen& screen = session.screen();
    const screen_image before = screen.image();
    const int bells = screen.bells();
    for (std::size_t i = 0; i < keys.size(); ++i) {
        // A lone Esc is also the first byte of an arrow key such as "\x1b[A", so it is sent by its
        // own call.
        if (keys[i] == "\x1b")
            session.send_escape();
        else
            session.send(keys[i]);
        // The count is a running total: starting from 3 bells, the second key waits for 5.
        ASSERT_TRUE(session.wait_for_bells(bells + static_cast<int>(i) + 1)) << "key " << i;
        ASSERT_TRUE(session.wait_quiet());
        EXPECT_EQ(first_difference(screen.image(), before), "") << "key " << i;
    }
}

::testing::AssertionResult quit_and_leave(pty_session& session) {
    session.send_escape();
    if (!session.wait_for_text(15, 22, "Do you really want to quit now?"))
        return ::testing::AssertionFailure() << "no quit question:\n" << session.screen().dump();
    session.send("y");
    if (!session.wait_for_text(22, 10, "<PRESS SPACE TO EXIT>"))
        return ::testing::AssertionFailure() << "no exit prompt:\n" << session.screen().dump();
    session.send(" ");
    // Only the end is awaited here; the exit status is left to the caller.
    if (!session.wait_for_exit()) return ::testing::AssertionFailure() << "did not end:\n" << session.screen().dump();
    return ::testing::AssertionSuccess();
}

bool wait_for_title(pty_session& session) { return session.wait_for_text(17, 24, "Do you need instructions? (Y/N)"); }

item_rows rows_of(const kestrin::item_record& item) {
    std::string form = kestrin::shown_form(item);
    // Padding to two full rows makes a short item demand a blank second row, so leftovers of a
    // longer one do not match.
    form.resize(160, ' ');
    return {form.substr(0, 80), form.substr(80)};
}

bool shows_item(const vterm_screen& screen, int item_number) {
    const item_rows want = rows_of(kestrin::item_bank[static_cast<std::size_t>(item_number - 1)]);
    return screen.row_text(1) == want.first && screen.row_text(2) == want.second;
}

bool shows_page_at(const vterm_screen& screen, const screen_image& page, int top, int left) {
    // A page that does not fit gives false before any cell off the screen is read, as can happen
    // while a resize is under way.
    if (screen.rows() < top + page.rows || screen.columns() < left + page.columns) return false;
    for (int r = 1; r <= page.rows; ++r)
        for (int c = 1; c <= page.columns; ++c)
            if (!looks_same(screen.at(r + top, c + left), page.at(r, c))) return false;
    return true;
}

std::string cells_failing(const vterm_screen& screen, const std::function<bool(int, int, const cell&)>& good) {
    std::ostringstream out;
    int bad = 0;
    for (int r = 1; r <= screen.rows(); ++r)
        for (int c = 1; c <= screen.columns(); ++c) {
            cell x = screen.at(r, c);
            if (good(r, c, x)) continue;
            // Seven bad cells give five lines and then "... 7 cells in all".
            if (++bad <= 5) out << "row " << r << " column " << c << ": " << x << "\n";
        }
    if (bad > 5) out << "... " << bad << " cells in all\n";
    return out.str();
}

bool wraps_long_lines(vterm_screen& screen) {
    // Row 2 is erased first so that an old "z" cannot pass for a wrapped one. At 80 columns 85
    // letters are written, and with wrapping on the last five land on row 2.
    screen.feed("\x1b[2;1H\x1b[2K\x1b[1;1H" + std::string(static_cast<std::size_t>(screen.columns()) + 5, 'z'));
    return screen.at(2, 1).glyph == "z";
}

} // namespace e2e
