#include "console/linux/terminfo.hpp"

#include <cctype>
#include <cstdio>
#include <curses.h>
#include <sys/mman.h>
#include <sys/stat.h>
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

namespace {

// ncurses warns on standard error of an entry it finds corrupt, whatever setupterm is asked: while
// an entry is read, standard error goes to a file of its own instead of the user's terminal.
class quiet_stderr {
public:
    quiet_stderr() : saved_(dup(STDERR_FILENO)), file_(memfd_create("terminfo-warnings", MFD_CLOEXEC)) {
        diverted_ = saved_ >= 0 && file_ >= 0 && dup2(file_, STDERR_FILENO) == STDERR_FILENO;
    }
    ~quiet_stderr() {
        // Should standard error not come back, nothing else could report it either.
        if (diverted_) dup2(saved_, STDERR_FILENO);
        if (saved_ >= 0) close(saved_);
        if (file_ >= 0) close(file_);
    }
    quiet_stderr(const quiet_stderr&) = delete;
    quiet_stderr& operator=(const quiet_stderr&) = delete;

    // Whether anything was written to standard error meanwhile.
    bool written() const {
        // A stream with a buffer of its own would hold back what it was given.
        std::fflush(stderr);
        struct stat st {};
        return diverted_ && fstat(file_, &st) == 0 && st.st_size > 0;
    }

private:
    int saved_;
    int file_;
    bool diverted_ = false;
};

// The entry setupterm has just loaded, capability by capability.
capability_table read_loaded_entry() {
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
    // Extended capabilities are not in the lists above: those used are asked for by name.
    for (const char* name : {"U8"})
        if (const int value = tigetnum(name); value >= 0) table.numbers.emplace(name, value);
    return table;
}

} // namespace

std::optional<capability_table> load_terminfo(const char* term) {
    TERMINAL* const before = cur_term;
    int error = 0;
    bool corrupt = false;
    {
        quiet_stderr quiet;
        // On failure setupterm leaves cur_term as it was; asked for its error code, it prints
        // nothing itself.
        if (setupterm(term, STDOUT_FILENO, &error) != OK) return std::nullopt;
        // A warning: the entry loaded without what ncurses could not make sense of.
        corrupt = quiet.written();
    }
    std::optional<capability_table> table;
    if (!corrupt) table = read_loaded_entry();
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
