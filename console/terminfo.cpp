/*
 * Looks up a terminal type's colour count in the terminfo database.
 */
#include "console/terminfo.hpp"

#include <curses.h>
#include <term.h>

namespace console {

std::optional<int> terminfo_colours(const char* term) {
    int error = 0;
    // setupterm replaces cur_term, so the earlier one is put back after the looked-up entry is
    // freed.
    TERMINAL* saved = cur_term;
    if (setupterm(term, 1, &error) != OK) return std::nullopt;
    int colours = tigetnum(const_cast<char*>("colors"));
    del_curterm(cur_term);
    cur_term = saved;
    return colours;
}

} // namespace console
