/*
 * Decides from the environment and the file system whether a tone could be heard, and picks the
 * speaker to match. The places named by the environment are gathered first, then searched until
 * one gives evidence of an output; only if none does is the silent speaker made. Files are looked
 * for, not read, so a yes is no promise that the device will open.
 */
#include "console/linux/sound_output.hpp"

#include <cstdlib>
#include <dirent.h>
#include <string_view>
#include <unistd.h>

#include "console/linux/speaker.hpp"

namespace console {
namespace {

class silent_speaker final : public speaker_device {
public:
    void sound(double, double) override {}
    bool silent() const override { return true; }
    void close() override {}
};

// An unset variable and an empty one both come back empty, so callers test only for that.
std::string variable(const char* name) {
    const char* value = std::getenv(name);
    return value ? value : "";
}

bool exists(const std::string& path) { return !path.empty() && access(path.c_str(), F_OK) == 0; }

// Whether `folder` holds an entry that `wanted` accepts.
template <typename Accept> bool holds(const std::string& folder, Accept wanted) {
    // A folder that is missing or cannot be read counts as holding nothing.
    DIR* dir = opendir(folder.c_str());
    if (!dir) return false;
    bool found = false;
    while (const dirent* entry = readdir(dir))
        if (wanted(std::string_view(entry->d_name))) {
            found = true;
            break;
        }
    closedir(dir);
    return found;
}

// pcmC0D0p: card 0, device 0, playback.
bool is_playback_device(std::string_view name) { return name.starts_with("pcmC") && name.ends_with('p'); }

bool is_config_file(std::string_view name) { return name.ends_with(".conf"); }

} // namespace

sound_places sound_places_here() {
    sound_places places;
    places.config_path = variable("ALSA_CONFIG_PATH");
    places.home = variable("HOME");
    places.config_home = variable("XDG_CONFIG_HOME");
    return places;
}

bool sound_output_present(const sound_places& places) {
    // A set ALSA_CONFIG_PATH is enough by itself; its file is not looked for.
    if (!places.config_path.empty() || holds(places.devices, is_playback_device) || exists(places.system_config))
        return true;
    if (!places.home.empty() && exists(places.home + "/.asoundrc")) return true;
    // With HOME=/home/u and no XDG_CONFIG_HOME this gives /home/u/.config; with neither it stays
    // empty, which skips the test below instead of trying /alsa/asoundrc.
    const std::string config_home = places.config_home.empty() && !places.home.empty() ? places.home + "/.config"
                                                                                       : places.config_home;
    if (!config_home.empty() && exists(config_home + "/alsa/asoundrc")) return true;
    for (const std::string& folder : places.config_folders)
        if (holds(folder, is_config_file)) return true;
    return false;
}

std::unique_ptr<speaker_device> open_system_speaker() {
    if (sound_output_present(sound_places_here())) return open_speaker();
    return std::make_unique<silent_speaker>();
}

} // namespace console
