#include "console/web/web_launcher.hpp"

#include "console/web/host.hpp"

namespace console::web {

// The page is the program's own: there is no other program to start, and a report cut off
// before its end was never offered, so nothing more needs saying.
void web_launcher::replace_process(std::string_view, std::string_view, const std::optional<std::string>&) {
    host_ending();
}

} // namespace console::web
