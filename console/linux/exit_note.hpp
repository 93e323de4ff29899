#pragma once
// A line for standard error that must come out however the program ends, an ending signal
// included: what the user would otherwise never learn (a report that was not printed).

#include <string_view>

namespace console {

// Sets the line (empty: none); from any thread.
void set_exit_note(std::string_view line);

// Writes the line, if there is one, to standard error. Async-signal-safe.
void write_exit_note();

} // namespace console
