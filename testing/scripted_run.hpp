#pragma once
// The programs run on the scripted devices: keys in, until the program wants one more key or
// starts another program.

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "console/scripted/scripted.hpp"

namespace kestrin {
struct Kestrin;
}
namespace brelmont {
struct Brelmont;
}

namespace scripted {

// Runs the whole program. brelmont comes back only when it cannot show the quiz, which a
// scripted run has no screen for: that throws std::runtime_error with the reason.
void run_program(kestrin::Kestrin& program);
void run_program(brelmont::Brelmont& program);

// Types `keys` on `dev`, then runs `phase` until it wants a key the script does not have or
// starts another program; the program it started, if any.
std::optional<std::string> run_phase(console::scripted_devices& dev, std::string_view keys,
                                     const std::function<void()>& phase);

// The screen each program shows once it waits for the key after `keys`.
console::screen kestrin_screen(std::string_view keys);
console::screen brelmont_screen(std::string_view keys);

} // namespace scripted
