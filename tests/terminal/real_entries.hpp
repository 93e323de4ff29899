#pragma once
// This host's terminfo entries the tests build descriptions from, with the colours each has.

#include "console/model/terminal_description.hpp"

namespace terminal_test {

// This host's terminfo entries the tests build descriptions from, with the colours each has and
// whether it says U8#1 (the line-drawing set ignored in UTF-8 mode), as ncurses ships them.
struct real_entry {
    const char* term;
    console::colour_mode mode;
    bool u8 = false;
};
inline constexpr real_entry real_entries[] = {
    {"vt100", console::colour_mode::monochrome},
    {"vt220", console::colour_mode::monochrome},
    {"linux", console::colour_mode::ansi8, true},
    {"screen", console::colour_mode::ansi8, true},
    {"screen-256color", console::colour_mode::indexed256, true},
    {"tmux-256color", console::colour_mode::indexed256, true},
    {"rxvt-unicode-256color", console::colour_mode::indexed256},
    {"xterm-256color", console::colour_mode::indexed256},
};

} // namespace terminal_test
