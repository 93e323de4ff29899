#pragma once
// The locale's codeset: how glyphs go out and how typed bytes come in when it is not UTF-8.

#include <optional>
#include <string>

#include "console/model/glyph_encoding.hpp"
#include "console/model/keys.hpp"

namespace console {

struct locale_codeset {
    std::string name; // as the C library names it: "UTF-8", "ISO-8859-1", "ANSI_X3.4-1968" ...
    bool utf8 = true;
    // A codeset other than UTF-8: a code point's bytes in it, if it has the glyph.
    codeset_encoder encode;
    // A codeset other than UTF-8: the key each byte 0x80-0xFF types; none in one of longer characters.
    std::optional<high_byte_keys> keys;
};

// The codeset of the locale the C library takes from LC_ALL, LC_CTYPE and LANG; no locale, C
// and POSIX are ASCII. A locale this host lacks (one named on the machine an ssh session came
// from, say) is taken at its name's word: "de_DE.ISO-8859-1" is ISO 8859-1, and a name without a
// codeset is the C locale.
locale_codeset read_locale_codeset();

} // namespace console
