#pragma once
// The options every Linux program answers: --help and --version (-h and -V). The dialogue takes
// no arguments.

#include <optional>
#include <ostream>
#include <string_view>

namespace console {

struct program_identity {
    std::string_view name;
    std::string_view version;
    std::string_view summary; // one or two lines saying what the program is
};

// The exit status when the arguments are options or a mistake (1 when standard output cannot be
// written); nothing when there are none.
std::optional<int> handle_command_line(const program_identity& program, int argc, const char* const* argv,
                                       std::ostream& out, std::ostream& err);

} // namespace console
