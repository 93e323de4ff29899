#pragma once
// The speaker: tones on the system's audio output; the console keeps the time, so with no sound
// device the same calls cost the same in silence.

#include <memory>

#include "console/devices.hpp"

namespace console {

// The system's audio output, or silence when there is none.
std::unique_ptr<speaker_device> open_speaker();

} // namespace console
