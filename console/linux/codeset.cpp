#include "console/linux/codeset.hpp"

#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <iconv.h>
#include <langinfo.h>
#include <locale.h>
#include <memory>
#include <string_view>

#include "console/model/cp437.hpp"

namespace console {
namespace {

bool is_utf8_name(const std::string& name) {
    std::string plain;
    for (char c : name)
        if (std::isalnum(static_cast<unsigned char>(c)))
            plain += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return plain == "utf8";
}

// The codeset a locale of that name has: from the C library where this host has the locale.
std::optional<std::string> installed_codeset(const char* locale_name) {
    locale_t l = newlocale(LC_CTYPE_MASK, locale_name, locale_t(0));
    if (l == locale_t(0)) return std::nullopt;
    std::string codeset = nl_langinfo_l(CODESET, l);
    freelocale(l);
    return codeset;
}

// The locale the C library looked for and could not load: the first of LC_ALL, LC_CTYPE and
// LANG that is set, the order it takes them in.
std::string missing_locale_name() {
    for (const char* variable : {"LC_ALL", "LC_CTYPE", "LANG"})
        if (const char* value = std::getenv(variable); value && *value) return value;
    return "C";
}

// The codeset a locale's name spells ("de_DE.ISO-8859-1@euro" -> "ISO-8859-1"), else the C
// locale's.
std::string codeset_in_name(const std::string& locale_name) {
    const std::size_t dot = locale_name.find('.');
    if (dot != std::string::npos) return locale_name.substr(dot + 1, locale_name.find('@', dot) - dot - 1);
    return installed_codeset("C").value_or("ANSI_X3.4-1968");
}

using iconv_handle = std::shared_ptr<void>;

iconv_handle open_iconv(const char* to, const char* from) {
    iconv_t cd = iconv_open(to, from);
    if (cd == reinterpret_cast<iconv_t>(-1)) return nullptr;
    // iconv_close fails only for a handle iconv_open did not give.
    return iconv_handle(cd, [](void* h) { iconv_close(static_cast<iconv_t>(h)); });
}

// Converts `in` whole, or nothing when any of it has no form in the target codeset.
std::optional<std::string> convert(const iconv_handle& cd, std::string_view in) {
    if (!cd) return std::nullopt;
    // Back to the initial shift state.
    if (iconv(static_cast<iconv_t>(cd.get()), nullptr, nullptr, nullptr, nullptr) == static_cast<std::size_t>(-1))
        return std::nullopt;
    std::string source(in);
    char out[32];
    char* in_ptr = source.data();
    std::size_t in_left = source.size();
    char* out_ptr = out;
    std::size_t out_left = sizeof out;
    if (iconv(static_cast<iconv_t>(cd.get()), &in_ptr, &in_left, &out_ptr, &out_left) == static_cast<std::size_t>(-1))
        return std::nullopt;
    // Stateful codesets end their shift here.
    if (iconv(static_cast<iconv_t>(cd.get()), nullptr, nullptr, &out_ptr, &out_left) == static_cast<std::size_t>(-1))
        return std::nullopt;
    return std::string(out, static_cast<std::size_t>(out_ptr - out));
}

} // namespace

locale_codeset read_locale_codeset() {
    locale_codeset c;
    // "": the locale the environment names, found as setlocale(LC_CTYPE, "") would find it.
    if (std::optional<std::string> installed = installed_codeset(""))
        c.name = *installed;
    else
        c.name = codeset_in_name(missing_locale_name());
    c.utf8 = is_utf8_name(c.name);
    if (c.utf8) return c;

    iconv_handle to_codeset = open_iconv(c.name.c_str(), "UTF-8");
    c.encode = [to_codeset](char32_t cp) -> std::optional<std::string> {
        std::string utf8;
        append_utf8(utf8, cp);
        return convert(to_codeset, utf8);
    };
    // A byte that is a whole character by itself types that character. In a codeset of longer
    // characters (EUC, GB18030), or one iconv lacks, no high byte types one: read as UTF-8, some
    // of their pairs would pass for Latin letters.
    high_byte_keys none{};
    none.fill(key_none);
    c.keys = none;
    iconv_handle from_codeset = open_iconv("UTF-8", c.name.c_str());
    if (from_codeset) {
        high_byte_keys keys{};
        bool single_byte = true;
        for (int b = 0x80; b < 0x100; ++b) {
            const std::optional<std::string> utf8 = convert(from_codeset, std::string(1, static_cast<char>(b)));
            key k = key_none;
            if (utf8) {
                key_decoder d;
                d.push(*utf8);
                // One UTF-8 character, mapped to code page 437 by the decoder's own rule.
                std::optional<key> decoded = d.next();
                if (decoded && d.empty()) k = *decoded;
            } else if (errno == EINVAL) {
                single_byte = false; // the start of a longer character
            }
            keys[static_cast<std::size_t>(b - 0x80)] = k;
        }
        if (single_byte) c.keys = keys;
    }
    return c;
}

} // namespace console
