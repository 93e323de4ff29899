#pragma once
// The real terminal: raw keys with the signal keys kept, the alternate screen, a
// renderer that sends only differences, resize and stop/continue, and a full
// restore on every way out.

#include <memory>
#include <optional>
#include <string>

#include "console/model/devices.hpp"
#include "console/model/keys.hpp"
#include "console/model/palette.hpp"
#include "console/model/renderer.hpp"
#include "console/model/result.hpp"
#include "console/model/terminal_description.hpp"

namespace console {

class terminal final : public terminal_device, public clock_device {
public:
    // Takes the terminal on standard input and output: raw modes, the signal handlers, the
    // alternate screen; or why it cannot be taken.
    static result<std::unique_ptr<terminal>> take(terminal_description description);
    ~terminal() override;
    terminal(const terminal&) = delete;
    terminal& operator=(const terminal&) = delete;

    void present(const screen& page, bool bell) override;
    std::optional<key> next_key(bool wait) override;
    display_kind display() const override {
        return description_.colours == colour_mode::monochrome ? display_kind::monochrome : display_kind::colour;
    }
    void restore() override;

    time_point now() override;
    void sleep_until(time_point when) override;

private:
    explicit terminal(terminal_description description);

    // Waits for input or a signal until `deadline` (forever when empty); false on timeout.
    bool wait_for_input(std::optional<time_point> deadline);
    void read_input();
    // The terminal has hung up or closed: give back what can be given back and end, status 1.
    [[noreturn]] void end_without_terminal();
    void handle_signals();
    void redraw();
    void write_all(const std::string& bytes);

    terminal_description description_;
    renderer renderer_;
    key_decoder decoder_;
    const screen* last_page_ = nullptr;
    int rows_ = 24;
    int columns_ = 80;
    bool active_ = false;
};

} // namespace console
