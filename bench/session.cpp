#include "bench/session.hpp"

#include <stdexcept>

namespace bench {
namespace {

double milliseconds_between(steady::time_point from, steady::time_point to) {
    return std::chrono::duration<double, std::milli>(to - from).count();
}

} // namespace

session_result run_session(const program_under_test& program, std::string_view keys,
                           const std::vector<key_frames>& expected, std::size_t count, milliseconds patience,
                           const std::function<void(pty_session&)>& at_end) {
    if (count >= expected.size() || count > keys.size())
        throw std::invalid_argument("the script has no frames for that many keys");
    e2e::session_options options{program.argv, program.environment, console::page_rows, console::page_columns};
    options.stamp_reads_apart = true;
    pty_session run(options);
    const e2e::vterm_screen& view = run.screen();
    session_result result;

    std::optional<steady::time_point> first;
    // Output that came before the key was typed (the end of the frame before) is no answer to it.
    steady::time_point typed{};
    // When the emulator had taken in the read that completed the page.
    steady::time_point modelled;
    // The moment the read came that completed `page` on the terminal.
    auto wait_for = [&](const console::screen& page, std::string_view what) {
        first.reset();
        if (view.shows(page, program.colours)) {
            // A key that changes nothing on the screen: whatever it sends comes at once.
            run.wait_quiet(milliseconds{50}, patience);
            modelled = steady::now();
            return modelled;
        }
        const std::size_t before = run.output().size();
        const bool shown = run.wait_until(
            [&] {
                if (!first && run.output().size() > before && run.last_output_time() >= typed)
                    first = run.last_output_time();
                return view.shows(page, program.colours);
            },
            patience);
        modelled = steady::now();
        if (shown) return run.last_output_time();
        throw std::runtime_error(program.argv.back() + ": " + std::string(what) + " not shown; first difference at " +
                                 view.difference_from(page, program.colours));
    };

    result.startup_ms = milliseconds_between(run.exec_time(), wait_for(expected[0].last(), "the first frame"));
    result.startup_modelled_ms = milliseconds_between(run.exec_time(), modelled);
    result.first_frame_reads = run.reads();
    result.first_frame_bytes = run.output().size();
    for (std::size_t k = 1; k <= count; ++k) {
        const std::size_t before = run.output().size();
        // Taken first: a pause of this process after the write must not shorten what is measured.
        typed = steady::now();
        run.send(keys.substr(k - 1, 1));
        const steady::time_point done = wait_for(expected[k].last(), "the frame after key " + std::to_string(k));
        key_result r;
        r.bytes = run.output().size() - before;
        r.frame_ms = milliseconds_between(typed, done);
        r.first_ms = first ? milliseconds_between(typed, *first) : r.frame_ms;
        result.keys.push_back(r);
    }
    at_end(run);
    return result;
}

} // namespace bench
