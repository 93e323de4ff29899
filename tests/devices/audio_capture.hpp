#pragma once
// ALSA's default PCM for tests, chosen by configuration alone: a WAV file through the file plugin
// (its null slave takes samples as fast as they come, so check the recording, not the clock), or a
// card that does not exist.

#include <filesystem>
#include <string>
#include <vector>

#include "testing/tones.hpp"
#include "tests/devices/temp_folder.hpp"

namespace device_test {

enum class audio_target { wav_file, missing_card };

class audio_capture {
public:
    explicit audio_capture(audio_target target = audio_target::wav_file);

    // ALSA_CONFIG_PATH: the system's alsa.conf, then this capture's own file over it.
    std::vector<std::string> environment() const;
    const std::filesystem::path& wav_path() const { return wav_; }
    // The WAV file read by its header (as many samples as it says: none when it was never
    // finished); throws unless it is 16-bit mono PCM.
    tones::recording read() const;

private:
    temp_folder folder_;
    std::filesystem::path config_;
    std::filesystem::path wav_;
};

} // namespace device_test
