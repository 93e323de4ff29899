// The locale's codeset, each way it is found: from the C library for a locale this host has (in
// the order LC_ALL, LC_CTYPE, LANG the C library takes), C and POSIX as ASCII, and from the
// locale's name for one it lacks.

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "console/linux/codeset.hpp"
#include "console/model/cp437.hpp"
#include "console/model/glyph_encoding.hpp"
#include "tests/devices/scoped_environment.hpp"
#include "tests/devices/temp_folder.hpp"

using console::locale_codeset;
using device_test::scoped_environment;

// The leak checker of a sanitizer build reads this: glibc's newlocale keeps the copy of LOCPATH it
// splits into folders (29 bytes a call), whatever the caller frees.
extern "C" const char* __lsan_default_suppressions() { return "leak:__argz_add_sep\n"; }

namespace {

const std::vector<std::string> locale_variables = {"LC_ALL", "LC_CTYPE", "LANG", "LOCPATH"};

// The locale named by `assignments` alone.
locale_codeset codeset_with(const std::vector<std::string>& assignments) {
    std::vector<std::string> removed;
    for (const std::string& v : locale_variables) {
        bool set = false;
        for (const std::string& a : assignments) set = set || a.starts_with(v + "=");
        if (!set) removed.push_back(v);
    }
    scoped_environment environment(assignments, removed);
    return console::read_locale_codeset();
}

// How é, box drawing and a smiley go out, and what byte 0xE9 types.
void expect_latin1(const locale_codeset& c) {
    EXPECT_EQ(c.name, "ISO-8859-1");
    EXPECT_FALSE(c.utf8);
    ASSERT_TRUE(c.encode);
    EXPECT_EQ(c.encode(U'\u00E9'), "\xE9");
    EXPECT_FALSE(c.encode(U'\u2554'));
    ASSERT_TRUE(c.keys);
    EXPECT_EQ((*c.keys)[0xE9 - 0x80], 0x82) << "é, as code page 437 has it";
}

void expect_ascii(const locale_codeset& c) {
    EXPECT_EQ(c.name, "ANSI_X3.4-1968");
    EXPECT_FALSE(c.utf8);
    ASSERT_TRUE(c.encode);
    EXPECT_EQ(c.encode(U'A'), "A");
    EXPECT_FALSE(c.encode(U'\u00E9'));
    ASSERT_TRUE(c.keys);
    for (int b = 0x80; b < 0x100; ++b) EXPECT_EQ((*c.keys)[b - 0x80], console::key_none) << b;
}

} // namespace

TEST(LocaleCodeset, FromTheCLibraryInItsOrder) {
    struct {
        std::vector<std::string> environment;
        bool utf8;
    } cases[] = {
        {{"LANG=C.UTF-8"}, true},
        {{"LC_CTYPE=C.UTF-8", "LANG=C"}, true},
        {{"LC_ALL=C.UTF-8", "LC_CTYPE=C", "LANG=C"}, true},
        {{"LC_ALL=C", "LC_CTYPE=C.UTF-8", "LANG=C.UTF-8"}, false},
        {{"LC_CTYPE=POSIX", "LANG=C.UTF-8"}, false},
        // An empty variable is no setting.
        {{"LC_ALL=", "LANG=C.UTF-8"}, true},
    };
    for (const auto& c : cases) {
        std::string shown;
        for (const std::string& e : c.environment) shown += e + " ";
        const locale_codeset codeset = codeset_with(c.environment);
        EXPECT_EQ(codeset.utf8, c.utf8) << shown;
        EXPECT_EQ(codeset.name, c.utf8 ? "UTF-8" : "ANSI_X3.4-1968") << shown;
    }
}

TEST(LocaleCodeset, NoLocaleCAndPosixAreAscii) {
    for (const std::vector<std::string>& environment :
         {std::vector<std::string>{}, {"LC_ALL=C"}, {"LANG=POSIX"}, {"LC_CTYPE=C", "LANG=C.UTF-8"}}) {
        SCOPED_TRACE(environment.empty() ? "no locale" : environment.front());
        expect_ascii(codeset_with(environment));
    }
}

TEST(LocaleCodeset, AnEightBitLocaleThisHostHasFromTheCLibrary) {
    device_test::temp_folder folder;
    const std::string made = "localedef -i de_DE -f ISO-8859-1 " + (folder.path() / "de_DE.ISO-8859-1").string() +
                             " >/dev/null 2>&1";
    ASSERT_EQ(std::system(made.c_str()), 0) << "localedef";
    // Named without a codeset (nor one an alias gives): only the locale itself knows it is ISO 8859-1.
    std::filesystem::rename(folder.path() / "de_DE.ISO-8859-1", folder.path() / "latin");
    expect_latin1(codeset_with({"LOCPATH=" + folder.path().string(), "LC_CTYPE=latin", "LANG=C.UTF-8"}));
}

TEST(LocaleCodeset, ALocaleThisHostLacksIsTakenAtItsNamesWord) {
    // The C library gives nothing for them: their names say what the terminal speaks.
    expect_latin1(codeset_with({"LANG=de_DE.ISO-8859-1"}));
    expect_latin1(codeset_with({"LC_ALL=de_DE.ISO-8859-1@euro", "LANG=C.UTF-8"}));
    const locale_codeset utf8 = codeset_with({"LC_CTYPE=en_US.UTF-8"});
    EXPECT_TRUE(utf8.utf8);
    EXPECT_EQ(utf8.name, "UTF-8");
    EXPECT_TRUE(codeset_with({"LANG=en_GB.utf8"}).utf8);
    // No codeset in the name: the C library leaves a program in the C locale.
    expect_ascii(codeset_with({"LANG=xx_YY"}));
}

TEST(LocaleCodeset, InACodesetOfLongerCharactersNoHighByteTypesACharacter) {
    // Read as UTF-8, C3 A9 would be é; here it is one character of the codeset, as B0 A1 is.
    for (const char* locale : {"zh_CN.GB18030", "ja_JP.EUC-JP"}) {
        SCOPED_TRACE(locale);
        const locale_codeset c = codeset_with({std::string("LANG=") + locale});
        EXPECT_FALSE(c.utf8);
        console::key_decoder decoder(c.keys);
        decoder.push("\xC3\xA9\xB0\xA1");
        std::vector<console::key> typed;
        while (const std::optional<console::key> k = decoder.next()) typed.push_back(*k);
        ASSERT_FALSE(typed.empty());
        for (console::key k : typed) EXPECT_EQ(k, console::key_none);
    }
}

TEST(LocaleCodeset, GlyphsThatKoi8RPutsOnC1BytesGoOutAsStandIns) {
    const locale_codeset koi8 = codeset_with({"LANG=ru_RU.KOI8-R"});
    ASSERT_TRUE(koi8.encode);
    // KOI8-R's own table: the light shade and the integral's lower half on C1 controls.
    ASSERT_EQ(koi8.encode(U'\u2591'), "\x90");
    ASSERT_EQ(koi8.encode(U'\u2321'), "\x9B");
    for (const std::string acsc : {"", "``aaffggjjkkllmmnnooqqssttuuvvwwxx~~"}) {
        SCOPED_TRACE(acsc.empty() ? "no alternate set" : "xterm's alternate set");
        const console::glyph_encoding e = console::codeset_glyphs(koi8.encode, acsc);
        for (int glyph = 0; glyph < 256; ++glyph)
            for (char c : e.of(static_cast<unsigned char>(glyph)).bytes) {
                const auto byte = static_cast<unsigned char>(c);
                EXPECT_FALSE(byte >= 0x80 && byte <= 0x9F) << "glyph " << glyph << " as byte " << int(byte);
            }
    }
    // What KOI8-R has above 0x9F it keeps: the double horizontal line.
    EXPECT_EQ(console::codeset_glyphs(koi8.encode, "").of(0xCD).bytes, "\xA0");
}
