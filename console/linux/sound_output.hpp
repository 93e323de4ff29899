#pragma once
// Whether sound can go anywhere on this machine, decided without loading the audio library: on a
// machine without sound that library, its configuration and its thread would be most of the
// program's own memory.

#include <memory>
#include <string>

#include "console/model/devices.hpp"

namespace console {

// Where ALSA's configuration and devices are looked for.
struct sound_places {
    std::string config_path; // ALSA_CONFIG_PATH: a configuration of the user's choosing
    std::string home;        // HOME, for ~/.asoundrc
    std::string config_home; // XDG_CONFIG_HOME, else ~/.config: alsa/asoundrc
    std::string devices = "/dev/snd";
    std::string system_config = "/etc/asound.conf";
    // Drop-in folders: a sound server's plugin (PulseAudio, PipeWire) puts its default here.
    std::string config_folders[2] = {"/etc/alsa/conf.d", "/usr/share/alsa/alsa.conf.d"};
};

// The places this process's environment names.
sound_places sound_places_here();

// A playback device under `devices`, or an ALSA configuration that can name another output.
bool sound_output_present(const sound_places& places);

// The speaker: ALSA's where there is a sound output, else one that only keeps silent (the console
// keeps the time either way).
std::unique_ptr<speaker_device> open_system_speaker();

} // namespace console
