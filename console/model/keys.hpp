#pragma once
// Terminal input bytes -> PC keys. Pure: the caller passes the time.

#include <array>
#include <chrono>
#include <cstdint>
#include <deque>
#include <optional>
#include <string_view>

namespace console {

using key = std::uint8_t;
using time_point = std::chrono::steady_clock::time_point;

constexpr key key_none = 0; // a key without a character: in no key set
constexpr key key_escape = 27;
constexpr key key_enter = 13;
constexpr key key_backspace = 8;

// How long a lone ESC waits for the rest of a sequence before it counts as Esc.
constexpr std::chrono::milliseconds escape_wait{25};

// In a single-byte codeset other than UTF-8: the key each byte 0x80-0xFF types.
using high_byte_keys = std::array<key, 128>;

class key_decoder {
public:
    // Typed bytes are UTF-8, or, given `high_bytes`, the single-byte codeset it describes.
    explicit key_decoder(std::optional<high_byte_keys> high_bytes = std::nullopt) : high_bytes_(high_bytes) {}

    void push(std::string_view bytes, time_point now);

    // The next whole key, or nothing while the bytes so far could still grow into one.
    std::optional<key> next(time_point now);

    // When the bytes waiting now turn into a key even if nothing more arrives.
    std::optional<time_point> deadline() const;

    bool empty() const { return bytes_.empty(); }
    std::size_t buffered() const { return bytes_.size(); }
    void clear() { bytes_.clear(); }

private:
    enum class scan { whole, incomplete };
    struct result {
        scan state;
        std::size_t length = 0;
        key value = key_none;
    };
    result scan_front() const;
    result scan_escape() const;
    result scan_utf8() const;

    std::optional<high_byte_keys> high_bytes_;
    std::deque<std::uint8_t> bytes_;
    time_point last_push_{};
};

} // namespace console
