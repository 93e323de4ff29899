#pragma once
// The speaker on a given ALSA library, which it loads at its first tone; open_speaker() uses the
// system's own.

#include <memory>
#include <string>

#include "console/devices.hpp"

namespace console {

// Silent, as with no sound device, when the library or one of its functions is missing.
std::unique_ptr<speaker_device> open_speaker(std::string alsa_library_name);

} // namespace console
