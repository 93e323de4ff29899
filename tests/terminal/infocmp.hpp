#pragma once
// What ncurses' own infocmp says a terminfo entry holds: the outside reference the terminal
// description is checked against, and the sequences a terminal of that type understands.

#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>

namespace terminal_test {

struct infocmp_entry {
    std::map<std::string, std::string, std::less<>> strings; // escapes decoded, padding still in
    std::set<std::string, std::less<>> flags;
    std::map<std::string, int, std::less<>> numbers;

    // Empty when absent.
    std::string string(std::string_view name) const;
    // The string as a terminal gets it: parameters put in by tparm, padding taken out.
    std::string sent(std::string_view name, int first = 0, int second = 0) const;
    bool has(std::string_view name) const { return strings.contains(name); }
};

// acsc's pairs in order of their letters, as infocmp prints them.
std::string sorted_pairs(std::string_view acsc);

// `infocmp -1 term`, read; nothing when infocmp knows no such type.
std::optional<infocmp_entry> read_infocmp(const std::string& term);

// The strings a terminal of the entry's type understands, as they are sent on a window of
// rows x columns.
class known_controls {
public:
    known_controls(const infocmp_entry& entry, int window_rows, int window_columns);

    // Empty when every control in `bytes` (everything but printable text) is one of them; else
    // what came instead, and where.
    std::string unknown_in(std::string_view bytes) const;

private:
    std::set<std::string, std::less<>> known_;
    std::size_t longest_ = 0;
};

} // namespace terminal_test
