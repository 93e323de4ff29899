/*
 * Turns screen, keyboard, sound and printer calls into changes to one page in memory and calls on
 * the devices. Writing text, setting colours and moving the cursor touch only page_; the display
 * catches up when a key is read or polled, a tone or pause begins, the bell rings or another
 * program starts. kept_ is told of page clears, key waits and report bytes along the way, and
 * start_program hands its text to the launcher.
 */
#include "console/model/console.hpp"

#include <chrono>
#include <cstdlib>

#include "console/model/line_editor.hpp"

namespace console {

void Console::init_text_screen() {
    page_ = screen{};
    tone_end_.reset();
    kept_.page_cleared();
}

void Console::clear_screen() {
    page_.clear();
    kept_.page_cleared();
}

void Console::move_cursor(int row, int column, std::optional<bool> cursor_visible) {
    page_.move_cursor(row, column);
    if (cursor_visible) page_.set_cursor_visible(*cursor_visible);
}

void Console::set_colours(int foreground, std::optional<int> background, std::optional<int> border) {
    page_.set_foreground(foreground);
    if (background) page_.set_background(*background);
    if (border) page_.set_border(*border);
}

void Console::write_text(std::string_view text, line_end end) { page_.write_text(text, end); }
void Console::write_number(long value, line_end end) { page_.write_number(value, end); }
void Console::tab_to(int column) { page_.tab_to(column); }

void Console::await_key() {
    present();
    kept_.key_wait(page_);
}

key Console::read_key() {
    await_key();
    return *dev_.terminal.next_key(true);
}

// Unlike read_key, this notes no prompt in kept_, since the user is not being waited for.
std::optional<key> Console::poll_key() {
    present();
    return dev_.terminal.next_key(false);
}

std::string Console::read_line(std::string_view prompt) {
    line_editor editor(page_, prompt);
    while (!editor.done()) {
        await_key();
        // A key the line cannot take is refused as a prompt refuses one.
        if (!editor.feed(*dev_.terminal.next_key(true))) beep();
    }
    return editor.text();
}

void Console::beep() { present(true); }

void Console::play_tone(double frequency_hz, double duration_ticks) {
    // Written as a negation so that NaN is refused along with zero and negative lengths.
    if (!(duration_ticks > 0)) return;
    present();
    const double seconds = duration_ticks / ticks_per_second;
    const auto length = std::chrono::duration_cast<std::chrono::steady_clock::duration>(
        std::chrono::duration<double>(seconds));
    // Tones follow one another by this clock, so a slow device never stretches them.
    time_point now = dev_.clock.now();
    // Begins at the previous tone's end if that is still ahead, else now: with now at 10.0 s and
    // tone_end_ at 10.3 s, 9.1 ticks (0.5 s) end at 10.8 s.
    time_point start = tone_end_ && *tone_end_ > now ? *tone_end_ : now;
    dev_.speaker.sound(frequency_hz, seconds);
    tone_end_ = start + length;
    dev_.clock.sleep_until(*tone_end_);
}

void Console::pause(long milliseconds) {
    present();
    // The clock is read after drawing, so drawing time does not shorten the pause; zero or less
    // only draws.
    if (milliseconds > 0) dev_.clock.sleep_until(dev_.clock.now() + std::chrono::milliseconds(milliseconds));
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
    present();
    // The printer finishes first because its answer goes to the launcher, and the terminal is
    // given back before the process is replaced.
    std::optional<std::string> not_printed = dev_.printer.finish();
    dev_.speaker.close();
    dev_.terminal.restore();
    dev_.launcher.replace_process(name, kept_.text(), not_printed);
    std::abort(); // replace_process never comes back
}

bool Console::display_is_colour() const { return dev_.terminal.display() == display_kind::colour; }

} // namespace console
