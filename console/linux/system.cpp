#include "console/model/system.hpp"

#include <iostream>
#include <memory>
#include <string>
#include <utility>

#include "console/linux/describe_terminal.hpp"
#include "console/linux/launcher.hpp"
#include "console/linux/printer.hpp"
#include "console/linux/speaker.hpp"
#include "console/linux/terminal.hpp"

namespace console {

int run_on_system(const program_identity& program, int argc, const char* const* argv,
                  const std::function<result<void>(Console&)>& dialogue) {
    if (std::optional<int> status = handle_command_line(program, argc, argv, std::cout, std::cerr)) return *status;
    result<terminal_description> description = describe_this_terminal();
    if (!description) {
        std::cerr << program.name << ": " << description.error() << '\n';
        return 1;
    }
    exec_launcher launcher(description->glyphs);
    terminal term(std::move(*description));
    std::unique_ptr<speaker_device> speaker = open_speaker();
    std::unique_ptr<printer_device> printer = open_printer(program.name);
    Console con(devices{term, term, *speaker, *printer, launcher});
    if (const result<void> ended = dialogue(con); !ended) {
        term.restore();
        std::cerr << program.name << ": " << ended.error() << '\n';
        return 1;
    }
    con.start_program(return_program);
}

} // namespace console
