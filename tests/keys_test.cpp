// Terminal bytes to PC keys, on a fake clock.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "console/model/keys.hpp"

using namespace std::chrono_literals;
using console::key;
using console::key_decoder;

namespace {

// All times in these tests are offsets from this fixed point, so no test sleeps or depends on the
// real clock.
const console::time_point t0{};

// Every key the bytes give once no more bytes come.
std::vector<int> decode(const std::string& bytes) {
    key_decoder d;
    // Everything arrives at t0 and is read a full second later, so a lone Esc or an unfinished
    // sequence is settled instead of being held back.
    d.push(bytes, t0);
    std::vector<int> keys;
    while (auto k = d.next(t0 + 1s)) keys.push_back(*k);
    return keys;
}

} // namespace

// A 0 is a key that was read but has no usable character, so unknown input still counts as one key
// press. For example, C3 A9 is U+00E9, which code page 437 keeps at 0x82. The overlong E0 81 A6
// would decode to 0x66, the letter f, and must give 0 instead.
TEST(KeyDecoder, MapsBytesToKeys) {
    struct {
        const char* name;
        std::string bytes;
        std::vector<int> keys;
    } cases[] = {
        {"letters and digits", "aZ3", {'a', 'Z', '3'}},
        {"enter", "\r", {13}},
        {"delete is backspace", "\x7f", {8}},
        {"control keys", "\x15\x08", {21, 8}},
        {"lone escape", "\x1b", {27}},
        {"escape then a key", "\x1bx", {27, 'x'}},
        {"two escapes", "\x1b\x1b", {27, 27}},
        {"arrow", "\x1b[A", {0}},
        {"arrow then key", "\x1b[Bq", {0, 'q'}},
        {"function key", "\x1bOP", {0}},
        {"sequence with parameters", "\x1b[15;2~", {0}},
        {"sequence cut by a control byte", "\x1b[1\r", {0, 13}},
        {"utf-8 with a code page glyph", "\xc3\xa9", {0x82}},
        {"utf-8 a with umlaut, not its ASCII letter", "\xc3\xa4", {0x84}},
        // Glyphs code page 437 keeps at the codes of Enter, Esc, Ctrl-U, Backspace and Delete.
        {"note, not Enter", "\xe2\x99\xaa", {0}},
        {"left arrow glyph, not Esc", "\xe2\x86\x90", {0}},
        {"section sign, not Ctrl-U", "\xc2\xa7", {0}},
        {"inverse bullet, not Backspace", "\xe2\x97\x98", {0}},
        {"house, not Delete", "\xe2\x8c\x82", {0}},
        {"box glyph", "\xe2\x95\x94", {0xC9}},
        {"utf-8 without a glyph", "\xe2\x82\xac", {0}},
        {"four-byte utf-8", "\xf0\x9f\x98\x80", {0}},
        {"stray continuation byte",
         "\x80"
         "a",
         {0, 'a'}},
        {"broken utf-8",
         "\xc3"
         "a",
         {0, 'a'}},
        {"truncated utf-8", "\xe2\x95", {0}},
        {"overlong letter",
         "\xe0\x81\xa6"
         "a",
         {0, 'a'}},
        {"overlong digit in four bytes", "\xf0\x80\x80\xb1", {0}},
    };
    for (const auto& c : cases) EXPECT_EQ(decode(c.bytes), c.keys) << c.name;
}

TEST(KeyDecoder, LoneEscapeWaitsForTheRestOfASequence) {
    key_decoder d;
    d.push("\x1b", t0);
    EXPECT_FALSE(d.next(t0 + 10ms));
    // While an Esc is undecided, the decoder names the moment at which next would give it up as a
    // plain key.
    ASSERT_TRUE(d.deadline());
    EXPECT_EQ(*d.deadline(), t0 + console::escape_wait);

    // The rest arrives in time: one sequence, no Esc.
    d.push("[C", t0 + 10ms);
    // The read comes at 10 ms, within the wait, so the result is due to the completed sequence and
    // not to time running out.
    EXPECT_EQ(d.next(t0 + 10ms), std::optional<key>(0));
    EXPECT_TRUE(d.empty());
}

TEST(KeyDecoder, EscapeAloneIsEscOnceTheWaitIsOver) {
    key_decoder d;
    d.push("\x1b", t0);
    // One millisecond short of the wait nothing comes out; at exactly the wait Esc does, so the
    // limit itself counts as over.
    EXPECT_FALSE(d.next(t0 + console::escape_wait - 1ms));
    EXPECT_EQ(d.next(t0 + console::escape_wait), std::optional<key>(27));
    EXPECT_FALSE(d.deadline());
}

TEST(KeyDecoder, TypedAheadKeysComeOutInOrder) {
    key_decoder d;
    d.push("12", t0);
    // The sequence ends at its letter A, so the 3 in the same batch is a key of its own.
    d.push("\x1b[A3", t0 + 1ms);
    std::vector<int> got;
    while (auto k = d.next(t0 + 1ms)) got.push_back(*k);
    EXPECT_EQ(got, (std::vector<int>{'1', '2', 0, '3'}));
}

TEST(KeyDecoder, OverlongSequenceIsCutShort) {
    // The digits are all valid parameters and the x would be a valid ending. Getting x back as the
    // last key shows that the sequence was given up before it.
    std::string bytes = "\x1b[" + std::string(100, '1') + "x";
    std::vector<int> keys = decode(bytes);
    ASSERT_FALSE(keys.empty());
    EXPECT_EQ(keys.front(), 0);
    EXPECT_EQ(keys.back(), 'x');
    // Every byte is used up: nothing remains that could block the next read.
    key_decoder d;
    d.push(bytes, t0);
    while (d.next(t0 + 1s)) {
    }
    EXPECT_TRUE(d.empty());
}

TEST(KeyDecoder, SingleByteCodesetTakesEachHighByteAsOneKey) {
    // Latin-1's é (0xE9) is code page 437's 0x82; 0xA4 (currency sign) has no glyph there.
    console::high_byte_keys latin1{};
    // The table starts at byte 0x80, so 0xE9 sits at index 0x69. Entries left at zero, such as the
    // one for 0xA4, come out as key 0.
    latin1[0xE9 - 0x80] = 0x82;
    key_decoder d(latin1);
    // In UTF-8 0xE9 would open a three-byte character; the one at the very end shows that no
    // further bytes are awaited. The literal is split so that the a is not read as another hex
    // digit.
    d.push("\xE9\xA4"
           "a\x1b[A\xE9",
           t0);
    std::vector<int> got;
    while (auto k = d.next(t0 + 1s)) got.push_back(*k);
    EXPECT_EQ(got, (std::vector<int>{0x82, 0, 'a', 0, 0x82}));
    EXPECT_FALSE(d.deadline()) << "a high byte never waits for more";
}
