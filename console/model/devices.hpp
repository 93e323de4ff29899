#pragma once
// What the console needs from the machine: each device has a real and a test implementation.

#include <optional>
#include <string>
#include <string_view>

#include "console/model/keys.hpp"
#include "console/model/screen.hpp"

namespace console {

// The program's clock: waits for a moment without reading keys.
class clock_device {
public:
    virtual ~clock_device() = default;
    virtual time_point now() = 0;
    virtual void sleep_until(time_point when) = 0;
};

// What a display can show: colours, or only the attributes of a monochrome display (plain,
// reverse video, bold).
enum class display_kind { colour, monochrome };

// Display and keyboard.
class terminal_device {
public:
    virtual ~terminal_device() = default;
    // Bring the display up to date with the page, then ring the bell if asked.
    virtual void present(const screen& page, bool bell) = 0;
    // The next key; waits for one when `wait`, else answers at once.
    virtual std::optional<key> next_key(bool wait) = 0;
    virtual display_kind display() const = 0;
    // Give the terminal back as it was found.
    virtual void restore() = 0;
};

// Sounds a tone without holding the caller up; the caller keeps the time.
class speaker_device {
public:
    virtual ~speaker_device() = default;
    virtual void sound(double frequency_hz, double seconds) = 0;
    // True once tones are known to go nowhere (no sound device): their time can then pass in one
    // sleep before whatever comes next.
    virtual bool silent() const = 0;
    virtual void close() = 0;
};

class printer_device {
public:
    virtual ~printer_device() = default;
    virtual void write(std::string_view bytes) = 0;
    // Let a job being handed to the print service finish; then the line for standard error, if
    // a report was not printed: the program's name, how many reports and why.
    virtual std::optional<std::string> finish() = 0;
};

// Replaces this process with another program, once the terminal has been given back.
class launcher_device {
public:
    virtual ~launcher_device() = default;
    // `kept_text` is what the terminal keeps once the program has gone, code page 437 lines
    // each ending in a line feed; `not_printed` the line that says which reports were not printed.
    [[noreturn]] virtual void replace_process(std::string_view name, std::string_view kept_text,
                                              const std::optional<std::string>& not_printed) = 0;
};

struct devices {
    terminal_device& terminal;
    clock_device& clock;
    speaker_device& speaker;
    printer_device& printer;
    launcher_device& launcher;
};

} // namespace console
