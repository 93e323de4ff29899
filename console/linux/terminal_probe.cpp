// What the environment says about the terminal: its terminfo entry (or xterm-256color's when this
// host has none), COLORTERM, NO_COLOR and the locale's codeset.

#include <cstdlib>
#include <cstring>
#include <unistd.h>

#include "console/linux/codeset.hpp"
#include "console/linux/terminal.hpp"
#include "console/linux/terminfo.hpp"

namespace console {

terminal_probe probe_terminal() {
    if (!isatty(0) || !isatty(1)) return {std::nullopt, "standard input and output must be a terminal"};
    const char* term = std::getenv("TERM");
    if (!term || !*term) return {std::nullopt, "TERM is not set"};
    const std::string cannot = std::string("the terminal type \"") + term + "\" cannot show a full screen";
    if (std::strcmp(term, "dumb") == 0) return {std::nullopt, cannot};
    // Entries for newer terminals are often missing on a host reached over ssh.
    const terminfo_entry entry = read_terminfo(term).value_or(xterm_256color_entry());
    if (!entry.addresses_cursor) return {std::nullopt, cannot};

    locale_codeset codeset = read_locale_codeset();
    glyph_encoding glyphs = codeset.utf8 ? utf8_glyphs()
                                         : codeset_glyphs(codeset.encode, entry.acsc, entry.enter_acs, entry.leave_acs);
    terminal_profile profile = make_terminal_profile(entry, std::getenv("COLORTERM"), std::getenv("NO_COLOR"),
                                                     std::move(glyphs));
    return {terminal_facts{std::move(profile), codeset.keys}, {}};
}

} // namespace console
