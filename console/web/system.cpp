// The programs' start on the web: the browser's devices around one run of the dialogue. The page
// starts each run on a fresh instance of the program, so nothing of a run outlives it.

#include "console/model/system.hpp"

#include <cstdio>

#include "console/web/web_launcher.hpp"
#include "console/web/web_printer.hpp"
#include "console/web/web_speaker.hpp"
#include "console/web/web_terminal.hpp"

namespace console {

// A page has no command line: the arguments are those of the page's start and are not read.
int run_on_system(const program_identity& program, int, const char* const*,
                  const std::function<result<void>(Console&)>& dialogue) {
    web::web_terminal term;
    web::web_speaker speaker;
    web::web_printer printer;
    web::web_launcher launcher;
    Console con(devices{term, term, speaker, printer, launcher});
    if (const result<void> ended = dialogue(con); !ended) {
        term.restore();
        std::fprintf(stderr, "%.*s: %s\n", static_cast<int>(program.name.size()), program.name.data(),
                     ended.error().c_str());
        return 1;
    }
    con.start_program(return_program);
    return 0;
}

} // namespace console
