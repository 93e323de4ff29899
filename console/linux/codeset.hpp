#pragma once
// The locale's codeset: how glyphs go out and how typed bytes come in when it is not UTF-8.

#include <array>
#include <optional>
#include <string>

#include "console/model/glyph_encoding.hpp"
#include "console/model/keys.hpp"

namespace console {

struct locale_codeset {
    std::string name; // as the locale says, "UTF-8" for UTF-8
    bool utf8 = true;
    // A codeset other than UTF-8: a code point's bytes in it, if it has the glyph.
    codeset_encoder encode;
    // A single-byte codeset: the key each byte 0x80-0xFF types.
    std::optional<high_byte_keys> keys;
};

// The codeset of the locale that LC_ALL, LC_CTYPE or LANG name. No locale (or C / POSIX) counts
// as UTF-8, which every current terminal speaks.
locale_codeset read_locale_codeset();

} // namespace console
