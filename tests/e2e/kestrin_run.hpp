#pragma once
// How the built programs are run in a pseudo-terminal, and what kestrin's screens are checked
// against.

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "kestrin/item_bank.hpp"
#include "testing/pty_session.hpp"
#include "tests/e2e/return_stub.hpp"

namespace e2e {

// The CGA colours the pages use, as a truecolour terminal receives them.
namespace cga {
constexpr std::uint32_t black = 0x000000, blue = 0x0000AA, green = 0x00AA00, cyan = 0x00AAAA;
constexpr std::uint32_t light_red = 0xFF5555, yellow = 0xFFFF55;
} // namespace cga

colour rgb_colour(std::uint32_t rgb);
colour palette_colour(int index);

// TERM and friends.
using terminal_environment = std::vector<std::string>;
extern const terminal_environment truecolour_terminal;

struct run_settings {
    terminal_environment terminal = truecolour_terminal;
    int rows = 25;
    int columns = 80;
    bool stderr_to_pipe = false;
    bool job_control = true;
    bool leads_session = false; // as a login does: the program hears SIGHUP when the line drops
};

// The title screen's question, the last text drawn on it.
bool wait_for_title(pty_session& session);

// From an activity: Esc, Y to quit, Space at the exit prompt, and the program's end; says which
// step did not come.
::testing::AssertionResult quit_and_leave(pty_session& session);

// The two rows an item fills from row 1, column 1, each 80 columns wide.
struct item_rows {
    std::string first, second;
};
item_rows rows_of(const kestrin::item_record& item);
bool shows_item(const vterm_screen& screen, int item_number);

// Whether `page` stands on the screen with its top left cell at (top + 1, left + 1).
bool shows_page_at(const vterm_screen& screen, const screen_image& page, int top, int left);

// The cells for which `good` fails, the first few of them described; empty when all pass.
std::string cells_failing(const vterm_screen& screen,
                          const std::function<bool(int row, int column, const cell&)>& good);

// A letter, a digit, Enter, Esc and an arrow key: refused at every prompt that wants a letter.
extern const std::vector<std::string> refused_keys;

// Types each key, checking that it rings the bell once and changes nothing on the screen.
void expect_each_key_only_beeps(pty_session& session, const std::vector<std::string>& keys);

// Whether the emulator wraps a line at the right margin now (it writes over the top rows).
bool wraps_long_lines(vterm_screen& screen);

} // namespace e2e
