#pragma once
// The printer as a report panel: a report ended by its form feed is offered for printing and saving.

#include <string>

#include "console/model/devices.hpp"

namespace console::web {

class web_printer final : public printer_device {
public:
    void write(std::string_view bytes) override;
    std::optional<std::string> finish() override;

private:
    std::string report_; // as UTF-8 text, the line ends and the form feed kept
};

} // namespace console::web
