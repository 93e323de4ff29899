#pragma once
// Runs a program's dialogue on the real machine: terminal, speaker, printer, program start.

#include <functional>
#include <string_view>

#include "console/model/command_line.hpp"
#include "console/model/console.hpp"

namespace console {

// Answers --help and --version, else opens the real devices and runs `dialogue`; with no
// usable terminal, says why on standard error and gives status 1.
int run_on_system(const program_identity& program, int argc, const char* const* argv,
                  const std::function<void(Console&)>& dialogue);

} // namespace console
