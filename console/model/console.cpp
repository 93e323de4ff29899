/*
 * Turns a program's text, key, tone and report calls into work for the devices. Drawing alters
 * only the page in memory; reading a key, playing a tone, pausing and starting another program
 * each present it first. Tones share one end time, which a following tone extends and the other
 * waits use up. Report text is gathered along the way and handed over when the next program
 * starts.
 */
#include "console/model/console.hpp"

#include <algorithm>
#include <chrono>
#include <cstdlib>

#include "console/model/line_editor.hpp"

namespace console {

void Console::init_text_screen() {
    // Replaces the whole page, colours and cursor included; tones still pending are forgotten, not
    // waited for.
    draw() = screen{};
    tones_end_.reset();
    kept_.page_cleared();
}

void Console::clear_screen() {
    draw().clear();
    kept_.page_cleared();
}

void Console::move_cursor(int row, int column, std::optional<bool> cursor_visible) {
    draw().move_cursor(row, column);
    // The page is already marked changed by the draw() call above, so it can be used directly.
    if (cursor_visible) page_.set_cursor_visible(*cursor_visible);
}

void Console::set_colours(int foreground, std::optional<int> background, std::optional<int> border) {
    draw().set_foreground(foreground);
    if (background) page_.set_background(*background);
    if (border) page_.set_border(*border);
}

void Console::write_text(std::string_view text, line_end end) { draw().write_text(text, end); }
void Console::write_number(long value, line_end end) { draw().write_number(value, end); }
void Console::tab_to(int column) { draw().tab_to(column); }

void Console::present(bool bell) {
    // An unchanged page without a bell leaves the tones' end time alone, which lets play_tone
    // present between notes without breaking the chain.
    if (page_changed_ || bell) finish_tones();
    dev_.terminal.present(page_, bell);
    page_changed_ = false;
}

void Console::finish_tones() { sleep_until(end_of_tones()); }

time_point Console::end_of_tones() {
    const time_point now = dev_.clock.now();
    const time_point end = tones_end_ && *tones_end_ > now ? *tones_end_ : now;
    tones_end_.reset();
    return end;
}

void Console::sleep_until(time_point when) {
    if (when > dev_.clock.now()) dev_.clock.sleep_until(when);
}

void Console::await_key() {
    // Needed besides present(), which does not wait for tones when the page is unchanged.
    finish_tones();
    present();
    kept_.key_wait(page_);
}

key Console::read_key() {
    await_key();
    // Relies on next_key(true) coming back only with a key, as the terminal's does.
    return *dev_.terminal.next_key(true);
}

std::optional<key> Console::poll_key() {
    finish_tones();
    present();
    return dev_.terminal.next_key(false);
}

std::string Console::read_line(std::string_view prompt) {
    line_editor editor(draw(), prompt);
    while (!editor.done()) {
        await_key();
        // A key the line cannot take is refused as a prompt refuses one.
        if (!editor.feed(*dev_.terminal.next_key(true))) beep();
    }
    return editor.text();
}

void Console::beep() { present(true); }

void Console::play_tone(double frequency_hz, double duration_ticks) {
    // Written as a negation so that NaN is turned away along with zero and negative lengths.
    if (!(duration_ticks > 0)) return;
    present();
    const double seconds = duration_ticks / ticks_per_second;
    const auto length = std::chrono::duration_cast<std::chrono::steady_clock::duration>(
        std::chrono::duration<double>(seconds));
    // Tones follow one another by this clock, so neither a slow device nor a late wake-up
    // stretches a melody.
    const time_point start = tones_end_ ? *tones_end_ : dev_.clock.now();
    dev_.speaker.sound(frequency_hz, seconds);
    // With 9.1 ticks (0.5 s) begun at 10.0 s, the end is 10.5; after a wake-up at 10.52, an equal
    // tone still ends at 11.0.
    tones_end_ = start + length;
    // Silence is not waited for tone by tone: its time passes before the next thing seen or awaited.
    if (!dev_.speaker.silent()) sleep_until(*tones_end_);
}

void Console::pause(long milliseconds) {
    present();
    // Counts from the end of the last tone: with 300 ms of it left, pause(200) takes 500 ms.
    // Negative lengths count as 0.
    sleep_until(end_of_tones() + std::chrono::milliseconds(std::max(milliseconds, 0L)));
}

void Console::printer_write(std::string_view text, line_end end) { report_write(text, end, true); }

void Console::printer_withhold(std::string_view text, line_end end) { report_write(text, end, false); }

void Console::report_write(std::string_view text, line_end end, bool to_printer) {
    const std::string_view line_feed = end == line_end::newline ? "\r\n" : "";
    for (std::string_view bytes : {text, line_feed}) {
        if (to_printer) dev_.printer.write(bytes);
        kept_.report_write(bytes);
    }
}

void Console::start_program(std::string_view name) {
    finish_tones();
    present();
    // The printer finishes first because its outcome is passed on below; the terminal is restored
    // before the process is replaced, since its modes would outlast it.
    std::optional<std::string> not_printed = dev_.printer.finish();
    dev_.speaker.close();
    dev_.terminal.restore();
    dev_.launcher.replace_process(name, kept_.text(), not_printed);
    std::abort(); // replace_process never comes back
}

bool Console::display_is_colour() const { return dev_.terminal.display() == display_kind::colour; }

} // namespace console
