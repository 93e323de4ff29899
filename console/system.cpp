/*
 * Makes sure there is a usable terminal before any device is opened, then lends one Console the
 * terminal, speaker, printer and launcher for a single run of the dialogue.
 */
#include "console/system.hpp"

#include <cstdio>
#include <memory>
#include <string>

#include "console/launcher.hpp"
#include "console/printer.hpp"
#include "console/speaker.hpp"
#include "console/terminal.hpp"

namespace console {

int run_on_system(std::string_view program_name, const std::function<void(Console&)>& dialogue) {
    terminal_probe probe = probe_terminal();
    if (!probe.facts) {
        std::fprintf(stderr, "%.*s: %s\n", static_cast<int>(program_name.size()), program_name.data(),
                     probe.problem.c_str());
        return 1;
    }
    // Building the terminal switches it to raw mode and the alternate screen, so the probe's
    // message has to be printed before this.
    terminal term(*probe.facts);
    std::unique_ptr<speaker_device> speaker = open_speaker();
    std::unique_ptr<printer_device> printer = open_printer(program_name);
    exec_launcher launcher;
    Console con(devices{term, term, *speaker, *printer, launcher});
    dialogue(con);
    con.start_program("RETURN");
}

} // namespace console
