// Code page 437 bytes on their way to the print service.

#include <gtest/gtest.h>

#include <string>

#include "console/model/cp437.hpp"

// Carriage return, line feed and form feed pass unchanged, but 0x01 and 0x1B come out as glyphs
// although they are control codes too.
TEST(PrinterBytes, ControlsPassAndGlyphsBecomeUtf8) {
    const struct {
        const char* bytes;
        const char* printed;
    } cases[] = {
        {"AREA 12", "AREA 12"},
        {"\r\n", "\r\n"},
        {"\f", "\f"},
        {"\xC9\xCD\xBB", "\u2554\u2550\u2557"},
        {"\x82t\xE9", "\u00e9t\u0398"},
        {"\x01\x1b", "\u263a\u2190"},
    };
    for (const auto& c : cases) {
        std::string out;
        // The loop ends at the terminating zero, so a zero byte cannot be a case here.
        for (const char* b = c.bytes; *b; ++b) console::append_printer_byte(out, *b);
        EXPECT_EQ(out, c.printed) << c.bytes;
    }
}
