// Any bytes, arriving in any pieces at any times, decode without error and are all used up; bytes
// beyond ASCII alone never give a key below 0x80, which a prompt would take as another key (a
// letter, Enter, Esc, Ctrl-U).

#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "console/model/keys.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    console::key_decoder decoder;
    console::time_point now{};
    std::size_t i = 0;
    while (i < size) {
        // The first byte of each piece says how long it is and how much later it comes.
        std::size_t length = 1 + data[i] % 8;
        auto delay = std::chrono::milliseconds((data[i] >> 3) * 8);
        ++i;
        std::size_t end = std::min(size, i + length);
        now += delay;
        decoder.push(std::string_view(reinterpret_cast<const char*>(data + i), end - i));
        while (decoder.next_when_idle(now)) {
        }
        i = end;
    }
    while (decoder.next_when_idle(now + std::chrono::seconds(1))) {
    }
    if (!decoder.empty() || decoder.deadline()) std::abort();

    console::key_decoder high_only;
    for (std::size_t at = 0; at < size; ++at) {
        const char byte = static_cast<char>(data[at] | 0x80);
        high_only.push(std::string_view(&byte, 1));
        while (auto k = high_only.next_when_idle(now))
            if (*k != console::key_none && *k < 0x80) std::abort();
    }
    while (auto k = high_only.next_when_idle(now + std::chrono::seconds(1)))
        if (*k != console::key_none && *k < 0x80) std::abort();
    return 0;
}
