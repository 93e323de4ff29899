#pragma once
// The terminal database, kept apart: its header defines macros that clash with ordinary names.

#include <optional>

namespace console {

// The number of colours the terminal type has (-1 for none), or nothing for an unknown type.
std::optional<int> terminfo_colours(const char* term);

} // namespace console
