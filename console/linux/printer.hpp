#pragma once
// The printer: the report's bytes go to the system's print service as one job.

#include <memory>
#include <string>
#include <string_view>

#include "console/model/devices.hpp"

namespace console {

// A printer whose jobs are named after the program, on the system's CUPS library.
std::unique_ptr<printer_device> open_printer(std::string_view job_name);

// The same on a given CUPS library, loaded for the first report; when the library or one of its
// functions is missing, finish() gives that as the reason.
std::unique_ptr<printer_device> open_printer(std::string_view job_name, std::string cups_library_name);

} // namespace console
