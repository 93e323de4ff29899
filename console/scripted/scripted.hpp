#pragma once
// Test devices: keys from a script, a fake clock, and a record of everything the
// program did to the screen, the speaker, the printer and program start.

#include <deque>
#include <stdexcept>
#include <string>
#include <vector>

#include "console/model/console.hpp"
#include "console/model/devices.hpp"

namespace console {

// Thrown when the program wants a key the script does not have.
struct script_exhausted : std::runtime_error {
    script_exhausted() : std::runtime_error("the script has no more keys") {}
};

// Thrown instead of replacing the process.
struct program_started {
    std::string name;
    std::string kept_text; // what the terminal would keep
};

struct tone {
    double frequency_hz;
    double seconds;
};

class scripted_devices final : public terminal_device,
                               public clock_device,
                               public speaker_device,
                               public printer_device,
                               public launcher_device {
public:
    explicit scripted_devices(display_kind display = display_kind::colour) : display_(display) {}

    devices all() { return devices{*this, *this, *this, *this, *this}; }

    // Queue keys, each byte one key, typed once the program waits for a key.
    void type(std::string_view keys);
    // Queue keys typed at once, without waiting: poll_key sees them too.
    void type_ahead(std::string_view keys);

    void present(const screen& page, bool bell) override;
    std::optional<key> next_key(bool wait) override;
    display_kind display() const override { return display_; }
    void restore() override { ++restores; }

    time_point now() override { return clock_; }
    void sleep_until(time_point when) override;

    void sound(double frequency_hz, double seconds) override { tones.push_back({frequency_hz, seconds}); }
    bool silent() const override { return no_sound_device; }
    void close() override { ++speaker_closes; }

    void write(std::string_view bytes) override { printed += bytes; }
    std::optional<std::string> finish() override { return std::nullopt; }

    [[noreturn]] void replace_process(std::string_view name, std::string_view kept_text,
                                      const std::optional<std::string>& not_printed) override;

    // A speaker whose tones go nowhere, as with no sound device.
    bool no_sound_device = false;

    // What happened, for the test to check.
    int beeps = 0;
    int frames = 0;
    int restores = 0;
    int speaker_closes = 0;
    std::vector<tone> tones;
    std::string printed;
    std::chrono::nanoseconds slept{0};
    std::size_t keys_left() const { return keys_.size(); }

    // The page as it stood at each beep, for checking that a refusal changed nothing.
    std::vector<screen> pages_at_beeps;
    // The page as it stood each time the program waited for a key.
    std::vector<screen> pages_at_keys;

private:
    struct typed {
        key k;
        bool ahead;
    };
    display_kind display_;
    std::deque<typed> keys_;
    time_point clock_{};
    screen last_page_;
};

} // namespace console
