#include "console/linux/terminfo.hpp"

#include <cctype>
#include <curses.h>
#include <term.h>
#include <unistd.h>

namespace console {

std::string capability_table::string(std::string_view name) const {
    const auto found = strings.find(name);
    return found == strings.end() ? std::string() : found->second;
}

int capability_table::number(std::string_view name) const {
    const auto found = numbers.find(name);
    return found == numbers.end() ? -1 : found->second;
}

std::optional<capability_table> load_terminfo(const char* term) {
    TERMINAL* const before = cur_term;
    int error = 0;
    // On failure setupterm leaves cur_term as it was.
    if (setupterm(term, STDOUT_FILENO, &error) != OK) return std::nullopt;
    capability_table table;
    // Names from "OT" on are termcap's obsolete ones, derived from the others.
    auto terminfo_name = [](const char* name) { return std::string_view(name).substr(0, 2) != "OT"; };
    for (NCURSES_CONST char* const* name = boolnames; *name; ++name)
        if (terminfo_name(*name) && tigetflag(*name) > 0) table.flags.emplace(*name);
    for (NCURSES_CONST char* const* name = numnames; *name; ++name)
        if (const int value = tigetnum(*name); terminfo_name(*name) && value >= 0) table.numbers.emplace(*name, value);
    for (NCURSES_CONST char* const* name = strnames; *name; ++name) {
        if (!terminfo_name(*name)) continue;
        const char* value = tigetstr(*name);
        // nullptr: absent or cancelled; (char*)-1: no string capability of that name.
        if (value && value != reinterpret_cast<const char*>(-1)) table.strings.emplace(*name, value);
    }
    // set_curterm gives back the entry just loaded; del_curterm fails only for none.
    if (TERMINAL* const loaded = set_curterm(before)) del_curterm(loaded);
    return table;
}

std::optional<std::string> expand_parameters(const std::string& capability, int first, int second) {
    // tiparm takes as many numbers as the string refers to; nine are always there.
    const char* expanded = tiparm(capability.c_str(), first, second, 0, 0, 0, 0, 0, 0, 0);
    if (!expanded) return std::nullopt;
    return std::string(expanded);
}

std::string strip_padding(std::string_view capability) {
    std::string out;
    for (std::size_t i = 0; i < capability.size();) {
        // $< digits [. digit] [*] [/] >, as tputs reads it; anything else is text.
        std::size_t j = i + 2;
        if (capability.substr(i, 2) == "$<") {
            const std::size_t digits = j;
            while (j < capability.size() &&
                   (std::isdigit(static_cast<unsigned char>(capability[j])) || capability[j] == '.'))
                ++j;
            const bool timed = j > digits;
            while (j < capability.size() && (capability[j] == '*' || capability[j] == '/')) ++j;
            if (timed && j < capability.size() && capability[j] == '>') {
                i = j + 1;
                continue;
            }
        }
        out += capability[i++];
    }
    return out;
}

} // namespace console
