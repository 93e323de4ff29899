/*
 * Drives a program with a fixed list of keys and captures the page its console then holds. The
 * keys are queued on the scripted devices, the program runs, and an exception thrown from inside
 * it ends the run.
 */
#include "testing/scripted_run.hpp"

#include "brelmont/brelmont.hpp"
#include "kestrin/kestrin.hpp"

#include <stdexcept>

namespace scripted {

void run_program(kestrin::Kestrin& program) { program.run(); }

void run_program(brelmont::Brelmont& program) {
    const auto ended = program.run();
    throw std::runtime_error(ended.error());
}

std::optional<std::string> run_phase(console::scripted_devices& dev, std::string_view keys,
                                     const std::function<void()>& phase) {
    // Queue the keys first: the phase reads them as it runs.
    dev.type(keys);
    try {
        phase();
    } catch (const console::script_exhausted&) {
    } catch (const console::program_started& p) {
        return p.name;
    }
    // Covers both a phase that returned and one that ran out of keys.
    return std::nullopt;
}

namespace {

// The screen `Program` shows once it waits for the key after `keys`.
template <class Program> console::screen screen_after(std::string_view keys) {
    console::scripted_devices dev;
    console::Console con(dev.all());
    Program program{con};
    // The returned name is dropped, so a program that starts another still yields its last page.
    run_phase(dev, keys, [&] { run_program(program); });
    return con.page();
}

} // namespace

console::screen kestrin_screen(std::string_view keys) { return screen_after<kestrin::Kestrin>(keys); }

console::screen brelmont_screen(std::string_view keys) { return screen_after<brelmont::Brelmont>(keys); }

} // namespace scripted
