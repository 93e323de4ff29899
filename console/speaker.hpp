#pragma once
// The speaker with no sound device: the console keeps the time, so silence costs the same.

#include "console/devices.hpp"

namespace console {

class silent_speaker final : public speaker_device {
public:
    void sound(double, double) override {}
    void close() override {}
};

} // namespace console

#include <memory>

namespace console {

// The system's audio output, or silence when there is none.
std::unique_ptr<speaker_device> open_speaker();

} // namespace console
