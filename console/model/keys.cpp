#include "console/model/keys.hpp"

#include <algorithm>

#include "console/model/cp437.hpp"

namespace console {
namespace {

constexpr std::size_t longest_sequence = 32;

bool is_continuation(std::uint8_t b) { return (b & 0xC0) == 0x80; }

} // namespace

void key_decoder::push(std::string_view bytes) {
    if (bytes.empty()) return;
    idle_since_.reset();
    const std::size_t room = typed_ahead_bound - std::min(bytes_.size(), typed_ahead_bound);
    for (char c : bytes.substr(0, room)) bytes_.push_back(static_cast<std::uint8_t>(c));
}

std::optional<key> key_decoder::next() {
    if (bytes_.empty()) return std::nullopt;
    const result r = scan_front();
    if (r.state == scan::incomplete) return std::nullopt;
    return take(r);
}

std::optional<key> key_decoder::next_when_idle(time_point now) {
    if (!idle_since_) idle_since_ = now;
    if (std::optional<key> k = next()) return k;
    if (bytes_.empty() || now < *idle_since_ + escape_wait) return std::nullopt;
    // The rest never came: a lone ESC is Esc; a sequence or character cut short is no key, so
    // that the start of an arrow key never quits.
    return take(bytes_.size() == 1 && bytes_.front() == key_escape ? result{scan::whole, 1, key_escape}
                                                                   : result{scan::whole, bytes_.size(), key_none});
}

std::optional<time_point> key_decoder::deadline() const {
    if (bytes_.empty() || !idle_since_ || scan_front().state == scan::whole) return std::nullopt;
    return *idle_since_ + escape_wait;
}

key key_decoder::take(const result& r) {
    // The program goes off with the key; the wait for a sequence's rest counts from its next look.
    idle_since_.reset();
    bytes_.erase(bytes_.begin(), bytes_.begin() + static_cast<std::ptrdiff_t>(r.length));
    return r.value;
}

key_decoder::result key_decoder::scan_front() const {
    std::uint8_t b = bytes_.front();
    if (b == key_escape) return scan_escape();
    if (b >= 0x80) return high_bytes_ ? result{scan::whole, 1, (*high_bytes_)[b - 0x80]} : scan_utf8();
    if (b == 0x7F) return {scan::whole, 1, key_backspace};
    return {scan::whole, 1, b};
}

// ESC [ ... final and ESC O x are sequences (arrows, function keys): no character.
key_decoder::result key_decoder::scan_escape() const {
    if (bytes_.size() < 2) return {scan::incomplete};
    std::uint8_t second = bytes_[1];
    if (second == 'O') {
        if (bytes_.size() < 3) return {scan::incomplete};
        return {scan::whole, 3, key_none};
    }
    if (second != '[') return {scan::whole, 1, key_escape};
    for (std::size_t i = 2; i < bytes_.size(); ++i) {
        std::uint8_t b = bytes_[i];
        if (b >= 0x40 && b <= 0x7E) return {scan::whole, i + 1, key_none};
        // A byte that cannot be part of the sequence ends it; it is the next key.
        if (b < 0x20 || b > 0x3F || i + 1 >= longest_sequence) return {scan::whole, i, key_none};
    }
    return {scan::incomplete};
}

key_decoder::result key_decoder::scan_utf8() const {
    std::uint8_t lead = bytes_.front();
    std::size_t length = lead >= 0xC2 && lead <= 0xDF   ? 2
                         : lead >= 0xE0 && lead <= 0xEF ? 3
                         : lead >= 0xF0 && lead <= 0xF4 ? 4
                                                        : 0;
    if (length == 0) return {scan::whole, 1, key_none};
    char32_t cp = lead & (0x7F >> length);
    for (std::size_t i = 1; i < length; ++i) {
        if (i >= bytes_.size()) return {scan::incomplete};
        if (!is_continuation(bytes_[i])) return {scan::whole, i, key_none};
        cp = (cp << 6) | (bytes_[i] & 0x3F);
    }
    // Overlong forms, surrogates and code points past U+10FFFF are no characters: an overlong
    // letter must not answer a prompt as the letter would.
    constexpr char32_t least[] = {0, 0, 0x80, 0x800, 0x10000};
    if (cp < least[length] || (cp >= 0xD800 && cp <= 0xDFFF) || cp > 0x10FFFF) return {scan::whole, length, key_none};
    // Code page 437 shows glyphs at the codes of the control keys too (0x0D is "♪", 0x1B "←", 0x15
    // "§"): typed, those would be Enter, Esc or Ctrl-U. They are keys without a character.
    const std::optional<std::uint8_t> byte = unicode_to_cp437(cp);
    if (!byte || *byte < 0x20 || *byte == 0x7F) return {scan::whole, length, key_none};
    return {scan::whole, length, *byte};
}

} // namespace console
