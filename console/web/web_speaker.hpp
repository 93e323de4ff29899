#pragma once
// Tones as WebAudio square waves, played by the page; the program's clock keeps the time.

#include "console/model/devices.hpp"

namespace console::web {

class web_speaker final : public speaker_device {
public:
    void sound(double frequency_hz, double seconds) override;
    bool silent() const override { return false; }
    void close() override {}
};

} // namespace console::web
