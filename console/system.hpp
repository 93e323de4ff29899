#pragma once
// Runs a program's dialogue on the real machine: terminal, speaker, printer, program start.

#include <functional>
#include <string_view>

#include "console/console.hpp"

namespace console {

// Opens the real devices and runs `dialogue`; with no usable terminal, says why on
// standard error and gives status 1.
int run_on_system(std::string_view program_name, const std::function<void(Console&)>& dialogue);

} // namespace console
