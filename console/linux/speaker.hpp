#pragma once
// The speaker: tones on the system's audio output; the console keeps the time, so with no sound
// device the same calls cost the same in silence.

#include <memory>
#include <string>

#include "console/model/devices.hpp"

namespace console {

// The system's audio output, or silence when there is none.
std::unique_ptr<speaker_device> open_speaker();

// The same on a given ALSA library, loaded at the first tone; silent, as with no sound device,
// when the library or one of its functions is missing.
std::unique_ptr<speaker_device> open_speaker(std::string alsa_library_name);

} // namespace console
