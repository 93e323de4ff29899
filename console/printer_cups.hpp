#pragma once
// The printer on a given CUPS library, which it loads for its first report; open_printer() uses
// the system's own.

#include <memory>
#include <string>
#include <string_view>

#include "console/devices.hpp"

namespace console {

// When the library or one of its functions is missing, finish() gives that as the reason.
std::unique_ptr<printer_device> open_printer(std::string_view job_name, std::string cups_library_name);

} // namespace console
