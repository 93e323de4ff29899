#pragma once
// The page's display and keyboard through xterm.js, and the browser's clock.

#include "console/model/devices.hpp"
#include "console/model/keys.hpp"
#include "console/model/renderer.hpp"

namespace console::web {

class web_terminal final : public terminal_device, public clock_device {
public:
    web_terminal();

    void present(const screen& page, bool bell) override;
    std::optional<key> next_key(bool wait) override;
    display_kind display() const override { return monochrome_ ? display_kind::monochrome : display_kind::colour; }
    void restore() override {}

    time_point now() override;
    void sleep_until(time_point when) override;

private:
    // Moves what the keyboard typed into the decoder.
    void take_input();

    bool monochrome_;
    renderer renderer_;
    key_decoder decoder_;
    int shown_border_ = -1;
};

} // namespace console::web
