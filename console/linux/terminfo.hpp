#pragma once
// The terminal database, kept apart: its header defines macros that clash with ordinary names.

#include <optional>

#include "console/model/terminal_profile.hpp"

namespace console {

// The entry for `term`, or nothing when this host has none.
std::optional<terminfo_entry> read_terminfo(const char* term);

// How a terminal whose entry is missing here is driven: as xterm-256color, which every current
// terminal (kitty, foot, alacritty, wezterm, ghostty ...) accepts.
terminfo_entry xterm_256color_entry();

} // namespace console
