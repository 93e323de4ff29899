#pragma once
// Runs a program's dialogue on the real machine: terminal, speaker, printer, program start.

#include <functional>
#include <string_view>

#include "console/model/command_line.hpp"
#include "console/model/console.hpp"
#include "console/model/result.hpp"

namespace console {

// Answers --help and --version, else opens the real devices and runs `dialogue`, which ends by
// starting the next program or comes back with the reason it could not go on. This is the one
// place a failure becomes the exit line (the reason on standard error, once the terminal is
// given back) and status 1; no usable terminal is such a failure too.
int run_on_system(const program_identity& program, int argc, const char* const* argv,
                  const std::function<result<void>(Console&)>& dialogue);

} // namespace console
