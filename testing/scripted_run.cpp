#include "testing/scripted_run.hpp"

#include "brelmont/brelmont.hpp"
#include "kestrin/kestrin.hpp"

namespace scripted {

std::optional<std::string> run_phase(console::scripted_devices& dev, std::string_view keys,
                                     const std::function<void()>& phase) {
    dev.type(keys);
    try {
        phase();
    } catch (const console::script_exhausted&) {
    } catch (const console::program_started& p) {
        return p.name;
    }
    return std::nullopt;
}

namespace {

// The screen `Program` shows once it waits for the key after `keys`.
template <class Program> console::screen screen_after(std::string_view keys) {
    console::scripted_devices dev;
    console::Console con(dev.all());
    Program program{con};
    run_phase(dev, keys, [&] { program.run(); });
    return con.page();
}

} // namespace

console::screen kestrin_screen(std::string_view keys) { return screen_after<kestrin::Kestrin>(keys); }

console::screen brelmont_screen(std::string_view keys) { return screen_after<brelmont::Brelmont>(keys); }

} // namespace scripted
