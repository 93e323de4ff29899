#pragma once
// How each code page 437 glyph goes to the terminal: UTF-8, or the locale's own codeset with the
// terminal's alternate character set for box drawing and plain ASCII stand-ins for the rest.

#include <array>
#include <bitset>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace console {

// All glyphs' bytes in one string: the terminal's description, which holds this, is copied at
// start-up and kept by the renderer and the launcher, and a string for each glyph made every copy
// ten times the size.
struct glyph_encoding {
    struct glyph {
        std::string_view bytes;
        bool alternate = false; // sent while the alternate character set is on
    };
    // Some glyph goes through the alternate character set.
    bool line_drawing = false;

    // The next glyph's bytes, in code page 437 order from 0.
    void add(std::string_view bytes, bool alternate = false);
    glyph of(std::uint8_t byte) const {
        const std::size_t start = byte == 0 ? 0 : ends_[byte - 1];
        return {std::string_view(bytes_).substr(start, ends_[byte] - start), alternate_[byte]};
    }
    bool operator==(const glyph_encoding&) const = default;

private:
    std::string bytes_;
    std::array<std::uint16_t, 256> ends_{}; // where each glyph's bytes end in bytes_
    std::bitset<256> alternate_;
    int count_ = 0;
};

// Every glyph as UTF-8.
glyph_encoding utf8_glyphs();

// A code point's bytes in the locale's codeset, or nothing when it has no such glyph.
using codeset_encoder = std::function<std::optional<std::string>(char32_t)>;

// For a codeset that is not UTF-8. `acsc` is the terminal's pairs of line-drawing letter and the
// character that shows it, empty when it cannot switch to that set. No byte 0x80-0x9F is ever
// used: such terminals take those as C1 controls.
glyph_encoding codeset_glyphs(const codeset_encoder& encode, std::string_view acsc);

// The ASCII character that stands in for a glyph no codeset has.
char ascii_stand_in(char32_t code_point);

// Code page 437 text as bytes for the terminal, with stand-ins instead of the alternate set (for
// text printed in cooked mode, where no character set is switched).
std::string encode_plain(const glyph_encoding& encoding, std::string_view cp437_text);

} // namespace console
