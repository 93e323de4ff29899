#pragma once
// A failed system call as a failure fit for the exit line: what could not be done, and why.

#include <cerrno>
#include <cstring>
#include <string>

#include "console/model/result.hpp"

namespace console {

// `what` and errno's text: "cannot read the terminal's modes: Inappropriate ioctl for device".
inline failure system_failure(const char* what) { return failure{std::string(what) + ": " + std::strerror(errno)}; }

} // namespace console
