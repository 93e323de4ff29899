/*
 * Sends ALSA playback to a WAV file, or to a card that is absent, and reads the recording back as
 * samples. The constructor writes the configuration into a temporary folder, and environment()
 * gives the variable that makes a program load it. Call read() once playback is over, as it parses
 * whatever the file holds then.
 */
#include "tests/devices/audio_capture.hpp"

#include <algorithm>
#include <cstring>
#include <fstream>
#include <iterator>
#include <stdexcept>

namespace device_test {
namespace {

const std::filesystem::path system_config = "/usr/share/alsa/alsa.conf";

// Bytes 44 AC 00 00 give 0x44 + (0xAC << 8) = 44100. The unsigned char cast prevents sign
// extension, and at() throws if the field runs past the end.
std::uint32_t little_endian(const std::string& bytes, std::size_t at, std::size_t width) {
    std::uint32_t value = 0;
    for (std::size_t i = 0; i < width; ++i)
        value |= static_cast<std::uint32_t>(static_cast<unsigned char>(bytes.at(at + i))) << (8 * i);
    return value;
}

} // namespace

audio_capture::audio_capture(audio_target target)
    : config_(folder_.path() / "asound.conf"), wav_(folder_.path() / "out.wav") {
    if (!std::filesystem::exists(system_config))
        throw std::runtime_error(system_config.string() + " not found: install the libasound2-data package");
    std::ofstream out(config_);
    if (target == audio_target::wav_file)
        out << "pcm.!default { type file; slave.pcm \"null\"; file \"" << wav_.string()
            << "\"; format \"wav\"; perm 0644 }\n";
    else
        // The system's own default PCM on a card that is not there, as on a machine without sound.
        out << "defaults.pcm.!card 31\ndefaults.ctl.!card 31\n";
}

std::vector<std::string> audio_capture::environment() const {
    // ALSA loads the files in order, so ours comes last to override the system's defaults.
    return {"ALSA_CONFIG_PATH=" + system_config.string() + ":" + config_.string()};
}

tones::recording audio_capture::read() const {
    std::ifstream in(wav_, std::ios::binary);
    const std::string bytes(std::istreambuf_iterator<char>(in), {});
    if (bytes.size() < 12 || bytes.compare(0, 4, "RIFF") != 0 || bytes.compare(8, 4, "WAVE") != 0)
        throw std::runtime_error("not a WAV file: " + wav_.string());
    tones::recording result;
    // Chunks start after the 12-byte RIFF header.
    for (std::size_t at = 12; at + 8 <= bytes.size();) {
        const std::string id = bytes.substr(at, 4);
        const std::uint32_t size = little_endian(bytes, at + 4, 4);
        const std::size_t body = at + 8;
        if (id == "fmt ") {
            if (little_endian(bytes, body, 2) != 1 || little_endian(bytes, body + 2, 2) != 1 ||
                little_endian(bytes, body + 14, 2) != 16)
                throw std::runtime_error("not 16-bit mono PCM: " + wav_.string());
            result.rate = little_endian(bytes, body + 4, 4);
        } else if (id == "data") {
            // The declared size may exceed what is there, so it is cut to the bytes left. An odd
            // last byte is dropped: 5 bytes give 2 samples.
            const std::size_t length = std::min<std::size_t>(size, bytes.size() - body);
            result.samples.resize(length / 2);
            std::memcpy(result.samples.data(), bytes.data() + body, result.samples.size() * 2);
            break;
        }
        // Chunks are padded to even length: one of 5 bytes at 12 puts the next at 26.
        at = body + size + (size & 1);
    }
    // Also reached when the data chunk comes first, since the loop stops there.
    if (result.rate == 0) throw std::runtime_error("no format chunk: " + wav_.string());
    return result;
}

} // namespace device_test
