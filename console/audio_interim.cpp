/*
 * Supplies the console's speaker and printer: a silent_speaker, and a printer that gathers its
 * bytes in memory and puts none on paper. The name given to open_printer is ignored.
 */
#include "console/printer.hpp"
#include "console/speaker.hpp"

namespace console {

std::unique_ptr<speaker_device> open_speaker() { return std::make_unique<silent_speaker>(); }

namespace {
class held_printer final : public printer_device {
public:
    void write(std::string_view bytes) override { held_ += bytes; }
    std::optional<std::string> finish() override {
        // A program that printed nothing has no failure to report.
        if (held_.empty()) return std::nullopt;
        return "no print service is connected yet";
    }

private:
    std::string held_;
};
} // namespace

std::unique_ptr<printer_device> open_printer(std::string_view) { return std::make_unique<held_printer>(); }

} // namespace console
