#include "console/model/glyph_encoding.hpp"

#include "console/model/cp437.hpp"

namespace console {
namespace {

// The arms of a box-drawing piece.
enum : unsigned { up = 1, down = 2, left = 4, right = 8 };

// Code page 437's box pieces by the arms they have; double and mixed lines alike.
unsigned box_arms(char32_t cp) {
    switch (cp) {
    case 0x2500:
    case 0x2550: return left | right;
    case 0x2502:
    case 0x2551: return up | down;
    case 0x250C: return down | right;
    case 0x2510: return down | left;
    case 0x2514: return up | right;
    case 0x2518: return up | left;
    case 0x251C: return up | down | right;
    case 0x2524: return up | down | left;
    case 0x252C: return down | left | right;
    case 0x2534: return up | left | right;
    case 0x253C: return up | down | left | right;
    default: break;
    }
    // U+2552-U+256C: three forms (single/double arms mixed) of each shape, in this order.
    static constexpr unsigned shapes[] = {down | right,        down | left,       up | right,
                                          up | left,           up | down | right, up | down | left,
                                          down | left | right, up | left | right, up | down | left | right};
    // Division by 3 folds the three forms into one shape: U+2557 is offset 5, 5 / 3 = 1, so down |
    // left; the last, U+256C, is offset 26 and gives 8, the end of the table.
    if (cp >= 0x2552 && cp <= 0x256C) return shapes[(cp - 0x2552) / 3];
    return 0;
}

// The VT100 line-drawing letter for a glyph, or 0.
char acs_letter(char32_t cp) {
    switch (box_arms(cp)) {
    case left | right: return 'q';
    case up | down: return 'x';
    case down | right: return 'l';
    case down | left: return 'k';
    case up | right: return 'm';
    case up | left: return 'j';
    case up | down | right: return 't';
    case up | down | left: return 'u';
    case down | left | right: return 'w';
    case up | left | right: return 'v';
    case up | down | left | right: return 'n';
    default: break;
    }
    if (cp >= 0x2591 && cp <= 0x2593) return 'a'; // shades: the checker board
    if (cp == 0x2588) return '0';                 // full block
    return 0;
}

// Bytes that are safe on any terminal in a codeset other than UTF-8: printable, never C1.
bool printable(std::string_view bytes) {
    for (char c : bytes) {
        // Plain char may be signed: without the cast a byte such as 0xE9 could be negative and
        // fail the test against 0x20.
        auto b = static_cast<unsigned char>(c);
        if (b < 0x20 || (b >= 0x7F && b <= 0x9F)) return false;
    }
    // An empty encoding counts as unprintable, so the caller goes on to its next choice.
    return !bytes.empty();
}

// The character that shows a line-drawing letter, from the terminal's acsc pairs.
std::optional<char> acs_character(std::string_view acsc, char letter) {
    // Comparing i + 1 skips an odd letter at the end and needs no subtraction that would wrap when
    // acsc is empty.
    for (std::size_t i = 0; i + 1 < acsc.size(); i += 2)
        if (acsc[i] == letter) return acsc[i + 1];
    return std::nullopt;
}

} // namespace

char ascii_stand_in(char32_t cp) {
    if (cp < 0x80) return static_cast<char>(cp);
    switch (box_arms(cp)) {
    case 0: break;
    case left | right: return '-';
    case up | down: return '|';
    default: return '+';
    }
    switch (cp) {
    case 0x2191:
    case 0x25B2: return '^';
    case 0x2193:
    case 0x25BC: return 'v';
    case 0x2192:
    case 0x25BA:
    case 0x2265: return '>';
    case 0x2190:
    case 0x25C4:
    case 0x2264: return '<';
    case 0x2195: return '|';
    case 0x2194: return '-';
    case 0x2022:
    case 0x2219:
    case 0x25CB:
    case 0x25D8:
    case 0x25D9: return 'o';
    case 0x2248: return '~';
    case 0x2261: return '=';
    default: break;
    }
    if ((cp >= 0x2580 && cp <= 0x2593) || cp == 0x25A0 || cp == 0x25AC) return '#';
    return '?';
}

// Storing the end after the append makes a glyph run from the previous end to its own: lengths 1
// and 3 give ends 1 and 4. Needs calls in byte order, at most 256, and a total length that fits 16
// bits.
void glyph_encoding::add(std::string_view bytes, bool alternate) {
    bytes_ += bytes;
    alternate_[static_cast<std::size_t>(count_)] = alternate;
    ends_[static_cast<std::size_t>(count_++)] = static_cast<std::uint16_t>(bytes_.size());
    line_drawing = line_drawing || alternate;
}

glyph_encoding utf8_glyphs() {
    // Made once: every terminal description starts from it.
    static const glyph_encoding utf8 = [] {
        glyph_encoding e;
        std::string bytes;
        for (int b = 0; b < 256; ++b) {
            bytes.clear();
            append_utf8(bytes, cp437_to_unicode(static_cast<std::uint8_t>(b)));
            e.add(bytes);
        }
        return e;
    }();
    return utf8;
}

glyph_encoding codeset_glyphs(const codeset_encoder& encode, std::string_view acsc) {
    glyph_encoding e;
    // Each path through the loop must add exactly one entry; a byte left out would shift the
    // glyphs after it.
    for (int b = 0; b < 256; ++b) {
        const char32_t cp = cp437_to_unicode(static_cast<std::uint8_t>(b));
        if (cp < 0x80) {
            e.add(std::string(1, static_cast<char>(cp)));
            continue;
        }
        if (std::optional<std::string> bytes = encode(cp); bytes && printable(*bytes)) {
            e.add(*bytes);
            continue;
        }
        if (char letter = acs_letter(cp)) {
            std::optional<char> shown = acs_character(acsc, letter);
            if (shown && printable(std::string_view(&*shown, 1))) {
                e.add(std::string(1, *shown), true);
                continue;
            }
        }
        e.add(std::string(1, ascii_stand_in(cp)));
    }
    return e;
}

std::string encode_plain(const glyph_encoding& encoding, std::string_view cp437_text) {
    std::string out;
    out.reserve(cp437_text.size());
    for (char c : cp437_text) {
        const auto b = static_cast<std::uint8_t>(c);
        // Byte 10 has a glyph in the code page too; tested before the lookup, it stays a line
        // break.
        if (c == '\n') {
            out += c;
            continue;
        }
        const glyph_encoding::glyph g = encoding.of(b);
        // With the alternate set off, these bytes could show as plain letters, such as q for a
        // horizontal line.
        if (g.alternate)
            out += ascii_stand_in(cp437_to_unicode(b));
        else
            out += g.bytes;
    }
    return out;
}

} // namespace console
