#include "console/linux/launcher.hpp"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>

#include "console/linux/signals.hpp"

namespace console {

void exec_launcher::replace_process(std::string_view name, std::string_view kept_text,
                                    const std::optional<std::string>& not_printed) {
    std::fputs(encode_plain(glyphs_, kept_text).c_str(), stdout);
    std::fflush(stdout);
    if (not_printed) std::fprintf(stderr, "%s\n", not_printed->c_str());
    std::fflush(stderr);
    // Libraries we used may have ignored SIGPIPE; the next program must not inherit that.
    restore_inherited_signals();
    std::string program(name);
    char* argv[] = {program.data(), nullptr};
    execvp(program.c_str(), argv);
    // No such program: this one simply ends.
    std::exit(0);
}

} // namespace console
