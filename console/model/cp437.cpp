/*
 * Converts between code page 437 bytes, Unicode code points and UTF-8. The glyph table answers
 * byte to code point directly; the other direction searches a sorted copy of it, built once on
 * first use. The text and printer conversions pass each byte through the same table and then
 * append_utf8.
 */
#include "console/model/cp437.hpp"

#include <algorithm>
#include <array>
#include <utility>

namespace console {
namespace {

constexpr std::array<char32_t, 256> glyphs = {
#include "console/model/cp437_glyphs.inc"
};

// Unicode -> byte, sorted by code point, for the reverse lookup.
using reverse_table = std::array<std::pair<char32_t, std::uint8_t>, 256>;

reverse_table make_reverse_table() {
    reverse_table table{};
    for (int b = 0; b < 256; ++b)
        table[b] = {cp437_to_unicode(static_cast<std::uint8_t>(b)), static_cast<std::uint8_t>(b)};
    // 0x00 and 0xFF both show a blank; a typed blank is 0x20, so keep that one first.
    std::stable_sort(table.begin(), table.end(), [](const auto& a, const auto& b) {
        if (a.first != b.first) return a.first < b.first;
        // Among bytes with the same glyph 0x20 sorts first, and the stable sort leaves the others
        // in byte order. lower_bound lands on the first of equals, so this decides which byte a
        // shared code point gives.
        return a.second == 0x20 && b.second != 0x20;
    });
    return table;
}

} // namespace

char32_t cp437_to_unicode(std::uint8_t byte) { return glyphs[byte]; }

std::optional<std::uint8_t> unicode_to_cp437(char32_t code_point) {
    static const reverse_table table = make_reverse_table();
    auto it = std::lower_bound(table.begin(), table.end(), code_point,
                               [](const auto& entry, char32_t cp) { return entry.first < cp; });
    if (it == table.end() || it->first != code_point) return std::nullopt;
    return it->second;
}

// The lead byte carries the length and the top bits, each later byte six more: U+2550 becomes E2
// 95 90. The code point is not checked for being valid Unicode.
void append_utf8(std::string& out, char32_t cp) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

void append_printer_byte(std::string& out, char byte) {
    // These three have glyphs in the table too, so they must be caught before the lookup or the
    // printer would get pictures instead of line and page ends.
    if (byte == '\r' || byte == '\n' || byte == '\f')
        out += byte;
    else
        append_utf8(out, cp437_to_unicode(static_cast<std::uint8_t>(byte)));
}

std::string cp437_to_utf8(std::string_view bytes) {
    std::string out;
    out.reserve(bytes.size());
    for (char c : bytes) append_utf8(out, cp437_to_unicode(static_cast<std::uint8_t>(c)));
    return out;
}

} // namespace console
