#pragma once
// Code page 437 <-> Unicode, with the PC's glyphs for the control range too.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace console {

// The double-line box pieces of code page 437.
namespace double_box {
constexpr char top_left = '\xC9', top_right = '\xBB', bottom_left = '\xC8', bottom_right = '\xBC';
constexpr char horizontal = '\xCD', vertical = '\xBA';
} // namespace double_box

// The glyph a PC shows for a code page 437 byte; 0x00 and 0xFF show as blanks.
char32_t cp437_to_unicode(std::uint8_t byte);

// The code page 437 byte whose glyph is this code point, if there is one.
std::optional<std::uint8_t> unicode_to_cp437(char32_t code_point);

void append_utf8(std::string& out, char32_t code_point);

// One byte sent to the printer as the print service takes it: CR, LF and FF unchanged, the rest
// as its glyph in UTF-8.
void append_printer_byte(std::string& out, char byte);

// Code page 437 bytes as UTF-8 text.
std::string cp437_to_utf8(std::string_view bytes);

} // namespace console
