#include "console/model/command_line.hpp"

#include <string>

namespace console {
namespace {

// Help lines stay within this many columns, so they fit any terminal the programs run in.
constexpr std::size_t help_width = 79;

enum class option { help, version };

// Both programs are under one license, which --version names.
constexpr std::string_view license_notice =
    "Copyright 2026-2027 kestrin and brelmont developers.\n"
    "Free software under the Expat (MIT) license: you may use, copy, change, share\n"
    "and sell it, keeping this notice. There is NO WARRANTY.\n";

std::optional<option> option_of(std::string_view argument) {
    if (argument == "--help" || argument == "-h") return option::help;
    if (argument == "--version" || argument == "-V") return option::version;
    return std::nullopt;
}

// The words of `text` in lines of at most help_width columns; its own line ends count as blanks.
std::string wrapped(std::string_view text) {
    std::string out, line;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find_first_of(" \n", start);
        if (end == std::string_view::npos) end = text.size();
        const std::string_view word = text.substr(start, end - start);
        if (!word.empty()) {
            if (!line.empty() && line.size() + 1 + word.size() > help_width) {
                out += line + '\n';
                line.clear();
            }
            if (!line.empty()) line += ' ';
            line += word;
        }
        start = end + 1;
    }
    if (!line.empty()) out += line + '\n';
    return out;
}

} // namespace

std::optional<int> handle_command_line(const program_identity& program, int argc, const char* const* argv,
                                       std::ostream& out, std::ostream& err) {
    if (argc <= 1) return std::nullopt;
    for (int i = 1; i < argc; ++i) {
        if (option_of(argv[i])) continue;
        err << program.name << ": unexpected argument '" << argv[i] << "' (try " << program.name << " --help)\n";
        return 2;
    }
    // The first of the options is the one answered.
    if (*option_of(argv[1]) == option::help) {
        out << "Usage: " << program.name << " [-h | --help | -V | --version]\n\n"
            << wrapped(program.summary) << '\n'
            << wrapped("Run it without arguments in a terminal of at least 80 x 24. When it ends, it starts the "
                       "program RETURN if there is one on the PATH.");
    } else {
        out << program.name << ' ' << program.version << '\n' << license_notice;
    }
    out.flush();
    if (out) return 0;
    err << program.name << ": cannot write to standard output\n";
    return 1;
}

} // namespace console
