#include "console/web/web_launcher.hpp"

#include <string>

#include "console/model/cp437.hpp"
#include "console/web/host.hpp"

namespace console::web {

// The page is the program's own: there is no other program to start, so the page keeps what
// the terminal would. A report cut off before its end was never offered, so nothing more needs
// saying.
void web_launcher::replace_process(std::string_view, std::string_view kept_text, const std::optional<std::string>&) {
    // As UTF-8 lines: the line feeds kept, as a print service would take them.
    std::string lines;
    for (char byte : kept_text) append_printer_byte(lines, byte);
    host_ending(lines);
}

} // namespace console::web
