#include "console/launcher.hpp"

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>

#include "console/cp437.hpp"

namespace console {

std::string page_as_text(const screen& page) {
    std::string out;
    for (int row = 1; row <= page_rows; ++row) {
        std::string text = page.row_text(row);
        std::size_t last = text.find_last_not_of(std::string(" \0\xFF", 3));
        if (last == std::string::npos) continue;
        out += cp437_to_utf8(text.substr(0, last + 1));
        out += '\n';
    }
    return out;
}

void exec_launcher::replace_process(std::string_view name, const screen& last_page,
                                    const std::optional<std::string>& not_printed) {
    std::fputs(page_as_text(last_page).c_str(), stdout);
    std::fflush(stdout);
    if (not_printed) std::fprintf(stderr, "The report was not printed: %s\n", not_printed->c_str());
    std::fflush(stderr);
    // Libraries we used may have ignored SIGPIPE; the next program must not inherit that.
    signal(SIGPIPE, SIG_DFL);
    std::string program(name);
    char* argv[] = {program.data(), nullptr};
    execvp(program.c_str(), argv);
    // No such program: this one simply ends.
    std::exit(0);
}

} // namespace console
