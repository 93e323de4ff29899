#pragma once
// How each code page 437 glyph goes to the terminal: UTF-8, or the locale's own codeset with the
// terminal's alternate character set for box drawing and plain ASCII stand-ins for the rest.

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace console {

struct glyph_encoding {
    struct glyph {
        std::string bytes;
        bool alternate = false; // sent while the alternate character set is on
        bool operator==(const glyph&) const = default;
    };
    std::array<glyph, 256> glyphs;
    // Some glyph goes through the alternate character set.
    bool line_drawing = false;

    const glyph& of(std::uint8_t byte) const { return glyphs[byte]; }
    bool operator==(const glyph_encoding&) const = default;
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
