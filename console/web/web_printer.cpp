#include "console/web/web_printer.hpp"

#include "console/cp437.hpp"
#include "console/web/host.hpp"

namespace console::web {
namespace {
constexpr char form_feed = '\f';
}

// The same text a print service gets: glyphs as UTF-8, CR, LF and FF as they are.
void web_printer::write(std::string_view bytes) {
    for (char byte : bytes) {
        if (byte == '\r' || byte == '\n' || byte == form_feed)
            report_ += byte;
        else
            append_utf8(report_, cp437_to_unicode(static_cast<std::uint8_t>(byte)));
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
