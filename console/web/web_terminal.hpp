#pragma once
// The page's display and keyboard, and the browser's clock. The display gets the page model's
// cells as they are; the keyboard's typing comes as the bytes a terminal would send.

#include <array>
#include <cstdint>

#include "console/model/devices.hpp"
#include "console/model/keys.hpp"

namespace console::web {

// Two bytes a cell, as the display takes them: the glyph, then the colours.
using display_cells = std::array<std::uint8_t, 2 * page_rows * page_columns>;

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

    // What the display shows, to send a frame only when it changes.
    struct shown {
        display_cells cells{};
        int cursor_row = 0;
        int cursor_column = 0;
        bool cursor_visible = false;
        int border = -1;
        bool operator==(const shown&) const = default;
    };

    bool monochrome_;
    key_decoder decoder_;
    shown shown_;
};

} // namespace console::web
