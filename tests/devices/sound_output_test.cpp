// Whether sound can go anywhere, decided from the machine's devices and ALSA's configuration
// before the audio library is loaded.

#include <gtest/gtest.h>

#include <fstream>
#include <functional>

#include "console/linux/sound_output.hpp"
#include "tests/devices/temp_folder.hpp"

namespace {

namespace fs = std::filesystem;

// Creates an empty file along with its missing parent folders, so a case can name a deep path in
// one call.
void touch(const fs::path& file) {
    fs::create_directories(file.parent_path());
    // Opening for output creates the file; the temporary closes it at once.
    std::ofstream{file};
}

TEST(SoundOutput, FoundFromDevicesOrAConfigurationThatCanNameOne) {
    // One row of the table: arrange makes files under root or changes places, and present is the
    // answer then expected.
    struct case_ {
        const char* what;
        std::function<void(const fs::path& root, console::sound_places&)> arrange;
        bool present;
    };
    const case_ cases[] = {
        {"nothing at all", [](const fs::path&, console::sound_places&) {}, false},
        {"a playback device", [](const fs::path& root, console::sound_places&) { touch(root / "snd/pcmC0D0p"); }, true},
        {"a card's control and capture only",
         [](const fs::path& root, console::sound_places&) {
             // ALSA ends a playback device's name in p and a capture device's in c, so none of
             // these three can play sound.
             touch(root / "snd/controlC0");
             touch(root / "snd/pcmC0D0c");
             touch(root / "snd/timer");
         },
         false},
        {"ALSA_CONFIG_PATH", [](const fs::path&, console::sound_places& p) { p.config_path = "/some/asound.conf"; },
         true},
        {"the system's asound.conf", [](const fs::path& root, console::sound_places&) { touch(root / "asound.conf"); },
         true},
        {"~/.asoundrc", [](const fs::path& root, console::sound_places&) { touch(root / "home/.asoundrc"); }, true},
        {"~/.config/alsa/asoundrc",
         [](const fs::path& root, console::sound_places&) { touch(root / "home/.config/alsa/asoundrc"); }, true},
        {"XDG_CONFIG_HOME's alsa/asoundrc",
         [](const fs::path& root, console::sound_places& p) {
             p.config_home = (root / "xdg").string();
             touch(root / "xdg/alsa/asoundrc");
         },
         true},
        {"~/.config passed over when XDG_CONFIG_HOME is set",
         [](const fs::path& root, console::sound_places& p) {
             // No file is ever made under xdg, and the one in ~/.config must not be used in its
             // stead.
             p.config_home = (root / "xdg").string();
             touch(root / "home/.config/alsa/asoundrc");
         },
         false},
        {"a sound server's drop-in",
         [](const fs::path& root, console::sound_places&) { touch(root / "conf.d/99-pipewire-default.conf"); }, true},
        {"a drop-in folder without a configuration",
         [](const fs::path& root, console::sound_places&) { touch(root / "conf.d/README"); }, false},
    };
    for (const case_& c : cases) {
        SCOPED_TRACE(c.what);
        // A new folder for each case, so files made by one cannot decide the next.
        device_test::temp_folder folder;
        const fs::path& root = folder.path();
        console::sound_places places;
        // These paths all lie inside the temporary folder, so the host's own devices and
        // configuration do not affect the result.
        places.home = (root / "home").string();
        places.devices = (root / "snd").string();
        places.system_config = (root / "asound.conf").string();
        places.config_folders[0] = (root / "conf.d").string();
        // No case creates this folder, so a missing one has to be tolerated.
        places.config_folders[1] = (root / "share-conf.d").string();
        // Runs after the defaults are filled in, so a case can override them.
        c.arrange(root, places);
        EXPECT_EQ(console::sound_output_present(places), c.present);
    }
}

} // namespace
