#include "console/web/web_printer.hpp"

#include "console/model/cp437.hpp"
#include "console/web/host.hpp"

namespace console::web {
namespace {
constexpr char form_feed = '\f';
}

// The same text a print service gets: glyphs as UTF-8, CR, LF and FF as they are.
void web_printer::write(std::string_view bytes) {
    for (char byte : bytes) {
        append_printer_byte(report_, byte);
        if (byte == form_feed) {
            host_report(report_);
            report_.clear();
        }
    }
}

std::optional<std::string> web_printer::finish() {
    if (!report_.empty()) return "it was cut off before its end";
    return std::nullopt;
}

} // namespace console::web
