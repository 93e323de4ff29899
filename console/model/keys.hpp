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

// How long a lone ESC waits for the rest of a sequence, counted from the moment the terminal has
// nothing more to read: a slow link (ssh over a mobile network) delays the rest by tens of ms.
constexpr std::chrono::milliseconds escape_wait{100};

// Most bytes kept typed ahead of the program; the rest of a longer paste is dropped.
constexpr std::size_t typed_ahead_bound = 4096;

// In a single-byte codeset other than UTF-8: the key each byte 0x80-0xFF types.
using high_byte_keys = std::array<key, 128>;

class key_decoder {
public:
    // Typed bytes are UTF-8, or, given `high_bytes`, the single-byte codeset it describes.
    explicit key_decoder(std::optional<high_byte_keys> high_bytes = std::nullopt) : high_bytes_(high_bytes) {}

    // Bytes read from the terminal, kept up to typed_ahead_bound.
    void push(std::string_view bytes);

    // The next whole key, or nothing while the bytes at the front could still grow into one.
    std::optional<key> next();

    // The same once the terminal has nothing more to read at `now`; when it has stayed so for
    // escape_wait, bytes cut short give what they stand for (a lone ESC is Esc).
    std::optional<key> next_when_idle(time_point now);

    // When next_when_idle decides the bytes at the front if nothing more comes; nothing when no
    // key is waiting to be decided.
    std::optional<time_point> deadline() const;

    bool empty() const { return bytes_.empty(); }
    std::size_t buffered() const { return bytes_.size(); }
    void clear() {
        bytes_.clear();
        idle_since_.reset();
    }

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
    key take(const result& r);

    std::optional<high_byte_keys> high_bytes_;
    std::deque<std::uint8_t> bytes_;
    // Since when the terminal has had nothing more to read, as far as the caller has looked.
    std::optional<time_point> idle_since_;
};

} // namespace console
