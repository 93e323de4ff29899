#pragma once
// The pages a program presents, reproduced on the page model from the same keys: what the
// terminal must show after each key, frame by frame.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "console/model/console.hpp"
#include "console/model/devices.hpp"

namespace bench {

// The frames presented after one key, up to the wait for the next; key 0 is program start.
struct key_frames {
    std::vector<console::screen> frames;
    const console::screen& last() const { return frames.back(); }
};

// Runs `dialogue` on the page model, typing `keys` one at a time whenever it waits for a key,
// until the keys run out or it starts another program. Element k holds the frames after key k.
std::vector<key_frames> trace_pages(std::string_view keys, const std::function<void(console::Console&)>& dialogue);

} // namespace bench
