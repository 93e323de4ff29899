#pragma once
// The PC text console the programs are written against.

#include <optional>
#include <string>
#include <string_view>

#include "console/model/devices.hpp"
#include "console/model/kept_text.hpp"
#include "console/model/keys.hpp"
#include "console/model/screen.hpp"

namespace console {

// 18.2 clock ticks per second, as play_tone counts them.
constexpr double ticks_per_second = 18.2;

// The program that either program starts in its own place when it ends.
constexpr std::string_view return_program = "RETURN";

class Console {
public:
    explicit Console(devices d) : dev_(d) {}

    void init_text_screen();
    void clear_screen();
    void move_cursor(int row, int column, std::optional<bool> cursor_visible = std::nullopt);
    void set_colours(int foreground, std::optional<int> background = std::nullopt,
                     std::optional<int> border = std::nullopt);
    void write_text(std::string_view text, line_end end);
    void write_number(long value, line_end end);
    void tab_to(int column);

    key read_key();
    std::optional<key> poll_key();
    std::string read_line(std::string_view prompt);

    void beep();
    void play_tone(double frequency_hz, double duration_ticks);
    // What goes to the printer is also what the terminal keeps at the end (kept_text).
    void printer_write(std::string_view text, line_end end);
    // Printer text the user chose not to print: kept at the end as a printed report is, and
    // sent nowhere.
    void printer_withhold(std::string_view text, line_end end);
    [[noreturn]] void start_program(std::string_view name);
    bool display_is_colour() const;

    // Lets time pass with nothing read; one count is one millisecond.
    void pause(long milliseconds);

    const screen& page() const { return page_; }

private:
    // The page, noted as changed for the next frame.
    screen& draw() {
        page_changed_ = true;
        return page_;
    }
    // Brings the display up to date; a page changed since the last frame shows only once the
    // tones before it have had their time.
    void present(bool bell = false);
    // Lets the tones played so far have their time by the program's clock.
    void finish_tones();
    // Where the tones played so far end (now, if they have), forgetting them.
    time_point end_of_tones();
    void sleep_until(time_point when);

    // Draws the page and notes the prompt the user is about to answer.
    void await_key();
    // Report bytes, CR LF for a new line, to the kept report and, when asked, the printer.
    void report_write(std::string_view text, line_end end, bool to_printer);

    devices dev_;
    screen page_;
    // Where the last tone ends, from a melody's first tone until anything else waits: each tone
    // starts where the one before it ends, however late the wake-up after it came.
    std::optional<time_point> tones_end_;
    bool page_changed_ = true;
    kept_text kept_;
};

} // namespace console
