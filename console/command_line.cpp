/*
 * Answers the command line before the program proper starts. An empty result means there were no
 * arguments and the program should go on; a number is the exit status to end with, 0 after help or
 * version on out, 2 after a complaint on err.
 */
#include "console/command_line.hpp"

#include <string>

namespace console {

std::optional<int> handle_command_line(const program_identity& program, int argc, const char* const* argv,
                                       std::ostream& out, std::ostream& err) {
    // Also covers an argc of 0, where argv[1] must not be read.
    if (argc <= 1) return std::nullopt;
    const std::string_view argument = argv[1];
    if (argc == 2 && argument == "--help") {
        out << "Usage: " << program.name << " [--help | --version]\n\n"
            << program.summary << "\n\n"
            << "Run it without arguments in a terminal of at least 80 x 24. When it ends it starts\n"
            << "the program RETURN if there is one on the PATH.\n";
        return 0;
    }
    if (argc == 2 && argument == "--version") {
        out << program.name << ' ' << program.version << '\n';
        return 0;
    }
    err << program.name << ": unexpected argument '" << argument << "' (try " << program.name << " --help)\n";
    return 2;
}

} // namespace console
