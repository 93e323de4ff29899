#include "console/model/keys.hpp"

#include "console/model/cp437.hpp"

namespace console {
namespace {

constexpr std::size_t longest_sequence = 32;

bool is_continuation(std::uint8_t b) { return (b & 0xC0) == 0x80; }

} // namespace

void key_decoder::push(std::string_view bytes, time_point now) {
    for (char c : bytes) bytes_.push_back(static_cast<std::uint8_t>(c));
    if (!bytes.empty()) last_push_ = now;
}

std::optional<key> key_decoder::next(time_point now) {
    if (bytes_.empty()) return std::nullopt;
    result r = scan_front();
    if (r.state == scan::incomplete) {
        if (now < last_push_ + escape_wait) return std::nullopt;
        // The rest never came: a lone ESC is Esc, anything else cut short is no key.
        r = bytes_.front() == key_escape ? result{scan::whole, 1, key_escape}
                                         : result{scan::whole, bytes_.size(), key_none};
    }
    bytes_.erase(bytes_.begin(), bytes_.begin() + static_cast<std::ptrdiff_t>(r.length));
    return r.value;
}

std::optional<time_point> key_decoder::deadline() const {
    if (bytes_.empty()) return std::nullopt;
    if (scan_front().state == scan::whole) return last_push_;
    return last_push_ + escape_wait;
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
