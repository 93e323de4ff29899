// Code page 437 glyphs in a codeset other than UTF-8.

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "console/model/glyph_encoding.hpp"

namespace {

// ISO 8859-1 as iconv gives it: U+00A0-U+00FF are single bytes; nothing else is there.
std::optional<std::string> latin1(char32_t cp) {
    if (cp >= 0xA0 && cp <= 0xFF) return std::string(1, static_cast<char>(cp));
    return std::nullopt;
}

// A codeset whose bytes 0x80-0x9F are glyphs (Windows-1252's é lies elsewhere; this one puts
// every code point on 0x85), as a terminal in such a codeset would take for C1 controls.
std::optional<std::string> c1_codeset(char32_t) { return std::string("\x85"); }

const std::string xterm_acsc = "``aaffggiijjkkllmmnnooppqqrrssttuuvvwwxxyyzz{{||}}~~";

} // namespace

TEST(GlyphEncoding, LatinOneTextLineDrawingAndStandIns) {
    const console::glyph_encoding e = console::codeset_glyphs(latin1, xterm_acsc);
    struct {
        unsigned char cp437;
        const char* bytes;
        bool alternate;
    } cases[] = {
        {'A', "A", false},     {0x82, "\xE9", false}, // é
        {0x90, "\xC9", false}, {0xE1, "\xDF", false}, // É, ß
        {0xC9, "l", true},     {0xCD, "q", true},     // ╔ ═ as single lines
        {0xBA, "x", true},     {0xCE, "n", true},     // ║ ╬
        {0xB3, "x", true},     {0xB6, "u", true},     // │ ╢
        {0xB1, "a", true},     {0xDB, "#", false},    // ▒; █ is not in xterm's acsc
        {0xDF, "#", false},    {0x01, "?", false},    // ▀ ☺
        {0x18, "^", false},    {0x00, " ", false},    // ↑, the blank
    };
    for (const auto& c : cases) {
        EXPECT_EQ(e.of(c.cp437).bytes, c.bytes) << int(c.cp437);
        EXPECT_EQ(e.of(c.cp437).alternate, c.alternate) << int(c.cp437);
    }
}

TEST(GlyphEncoding, WithoutAnAlternateSetBoxesAreAscii) {
    // No line-drawing set to switch to, or one without the pieces.
    for (const char* acsc : {"", "``aa"}) {
        const console::glyph_encoding e = console::codeset_glyphs(latin1, acsc);
        EXPECT_EQ(e.of(0xC9).bytes, "+");
        EXPECT_EQ(e.of(0xCD).bytes, "-");
        EXPECT_EQ(e.of(0xBA).bytes, "|");
        EXPECT_FALSE(e.of(0xC9).alternate);
        EXPECT_EQ(e.of(0xB1).bytes, *acsc ? "a" : "#");
        EXPECT_EQ(e.line_drawing, *acsc != 0) << "the set is switched to only where a glyph needs it";
    }
}

TEST(GlyphEncoding, NoByteFrom0x80To0x9FIsEverUsed) {
    // The Linux console's acsc shows line drawing through high bytes, some of them C1.
    const std::string high_acsc = "q\x84x\xB3l\xDA";
    for (const console::codeset_encoder& encode :
         {console::codeset_encoder(c1_codeset), console::codeset_encoder(latin1)}) {
        const console::glyph_encoding e = console::codeset_glyphs(encode, high_acsc);
        for (int b = 0; b < 256; ++b)
            for (char c : e.of(static_cast<unsigned char>(b)).bytes) {
                const auto byte = static_cast<unsigned char>(c);
                EXPECT_FALSE(byte < 0x20 || (byte >= 0x7F && byte <= 0x9F)) << "glyph " << b << " byte " << int(byte);
            }
        EXPECT_EQ(e.of(0xC4).bytes, "-") << "a C1 character in acsc is not used";
        EXPECT_EQ(e.of(0xB3).bytes, "\xB3");
    }
}

TEST(GlyphEncoding, PlainTextUsesStandInsForTheAlternateSet) {
    const console::glyph_encoding e = console::codeset_glyphs(latin1, xterm_acsc);
    EXPECT_EQ(console::encode_plain(e, "\xC9\xCD\xBB caf\x82\n"), "+-+ caf\xE9\n");
    EXPECT_EQ(console::encode_plain(console::utf8_glyphs(), "\xC9\x82\n"), "\xE2\x95\x94\xC3\xA9\n");
}
