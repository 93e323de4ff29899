#pragma once
// The terminal description, made from this host's terminfo entry for TERM and what COLORTERM,
// NO_COLOR and the locale say: the one place it is built.

#include "console/linux/codeset.hpp"
#include "console/linux/terminfo.hpp"
#include "console/model/result.hpp"
#include "console/model/terminal_description.hpp"

namespace console {

// A terminal type with these capabilities. Refused when it cannot address the cursor.
result<terminal_description> describe_entry(const capability_table& entry, const char* term, const char* colorterm,
                                            const char* no_color, const locale_codeset& codeset);

// Terminal type `term`; one whose entry this host lacks, or has corrupt, is driven as
// xterm-256color. Refused when unset or dumb.
result<terminal_description> describe_terminal(const char* term, const char* colorterm, const char* no_color,
                                               const locale_codeset& codeset);

// This process's terminal: standard input and output, TERM, COLORTERM, NO_COLOR and the locale.
result<terminal_description> describe_this_terminal();

} // namespace console
