#pragma once
// The terminal database, kept apart: its header defines macros that clash with ordinary names.

#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>

namespace console {

// A terminal type's capabilities by their terminfo names, as its entry spells them: parameters
// and padding still in.
struct capability_table {
    std::map<std::string, std::string, std::less<>> strings;
    std::set<std::string, std::less<>> flags;
    std::map<std::string, int, std::less<>> numbers;

    // Empty when absent (or empty in the entry).
    std::string string(std::string_view name) const;
    bool flag(std::string_view name) const { return flags.contains(name); }
    // -1 when absent.
    int number(std::string_view name) const;
};

// This host's entry for `term`, or nothing when it has none or ncurses finds it corrupt; nothing
// is printed either way. The terminal this process had set up (cur_term) is set up again afterwards.
std::optional<capability_table> load_terminfo(const char* term);

// `capability` with its parameters put in (tparm), or nothing when it does not expand.
std::optional<std::string> expand_parameters(const std::string& capability, int first, int second);

// `capability` without its padding ($<5>, $<2*/>): delays for slow terminals, never text to show.
std::string strip_padding(std::string_view capability);

} // namespace console
