#include "console/linux/terminfo.hpp"

#include <curses.h>
#include <term.h>

namespace console {
namespace {

std::string string_capability(const char* name) {
    const char* value = tigetstr(const_cast<char*>(name));
    // (char*)-1: not a string capability; nullptr: absent.
    if (value == nullptr || value == reinterpret_cast<const char*>(-1)) return {};
    return value;
}

bool flag_capability(const char* name) { return tigetflag(const_cast<char*>(name)) > 0; }

} // namespace

std::optional<terminfo_entry> read_terminfo(const char* term) {
    int error = 0;
    TERMINAL* saved = cur_term;
    if (setupterm(term, 1, &error) != OK) return std::nullopt;
    terminfo_entry e;
    e.colours = tigetnum(const_cast<char*>("colors"));
    e.back_colour_erase = flag_capability("bce");
    e.erase_characters = !string_capability("ech").empty();
    e.addresses_cursor = !string_capability("cup").empty();
    e.enter_alternate_screen = string_capability("smcup");
    e.leave_alternate_screen = string_capability("rmcup");
    e.show_cursor = string_capability("cnorm");
    e.hide_cursor = string_capability("civis");
    e.acsc = string_capability("acsc");
    e.enter_acs = string_capability("smacs");
    e.leave_acs = string_capability("rmacs");
    e.enable_acs = string_capability("enacs");
    del_curterm(cur_term);
    cur_term = saved;
    return e;
}

terminfo_entry xterm_256color_entry() {
    return terminfo_entry{
        .colours = 256,
        .back_colour_erase = true,
        .erase_characters = true,
        .addresses_cursor = true,
        .enter_alternate_screen = "\x1b[?1049h",
        .leave_alternate_screen = "\x1b[?1049l",
        .show_cursor = "\x1b[?25h",
        .hide_cursor = "\x1b[?25l",
        .acsc = "``aaffggiijjkkllmmnnooppqqrrssttuuvvwwxxyyzz{{||}}~~",
        .enter_acs = "\x1b(0",
        .leave_acs = "\x1b(B",
        .enable_acs = "",
    };
}

} // namespace console
