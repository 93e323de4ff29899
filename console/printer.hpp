#pragma once
// The printer: the report's bytes go to the system's print service as one job.

#include <memory>
#include <string_view>

#include "console/devices.hpp"

namespace console {

// A printer whose jobs are named after the program.
std::unique_ptr<printer_device> open_printer(std::string_view job_name);

} // namespace console
