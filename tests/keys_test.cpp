// Terminal bytes to PC keys, on a fake clock.

#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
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

// How long a lone ESC waits once nothing more is to be read: long enough for a slow link.
constexpr auto esc_wait = 100ms;

// Every key the bytes give once no more bytes come.
std::vector<int> decode(const std::string& bytes) {
    key_decoder d;
    d.push(bytes);
    std::vector<int> keys;
    while (auto k = d.next_when_idle(t0)) keys.push_back(*k);
    while (auto k = d.next_when_idle(t0 + 1s)) keys.push_back(*k);
    return keys;
}

struct piece {
    std::chrono::milliseconds at;
    std::string bytes;
};

struct decided {
    int k;
    std::chrono::milliseconds at;
    bool operator==(const decided&) const = default;
};

std::ostream& operator<<(std::ostream& out, const decided& d) { return out << d.k << "@" << d.at.count() << "ms"; }

// A program that waits for keys as the terminal does: it reads each piece as it arrives, hands out
// every whole key at once, and lets the decoder decide the rest only when nothing is left to read,
// waking at the decoder's deadline or the next piece, whichever comes first.
std::vector<decided> keys_over_time(const std::vector<piece>& pieces) {
    key_decoder d;
    std::vector<decided> out;
    std::size_t arrived = 0;
    console::time_point now = t0;
    for (int steps = 0; steps < 1000; ++steps) {
        while (arrived < pieces.size() && t0 + pieces[arrived].at <= now) d.push(pieces[arrived++].bytes);
        if (auto k = d.next_when_idle(now)) {
            out.push_back({*k, std::chrono::duration_cast<std::chrono::milliseconds>(now - t0)});
            continue;
        }
        std::optional<console::time_point> wake = d.deadline();
        if (arrived < pieces.size() && (!wake || t0 + pieces[arrived].at < *wake)) wake = t0 + pieces[arrived].at;
        if (!wake) break;
        now = *wake;
    }
    return out;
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

TEST(KeyDecoder, ASequenceIsOneKeyHoweverItsBytesAreSpreadInTime) {
    struct {
        const char* name;
        std::vector<piece> pieces;
        std::vector<decided> keys;
    } cases[] = {
        {"arrow at once", {{0ms, "\x1b[A"}}, {{0, 0ms}}},
        {"rest of an arrow 30 ms later", {{0ms, "\x1b"}, {30ms, "[A"}}, {{0, 30ms}}},
        {"rest of an arrow 60 ms later", {{0ms, "\x1b"}, {60ms, "[A"}}, {{0, 60ms}}},
        {"each byte 60 ms after the one before", {{0ms, "\x1b"}, {60ms, "["}, {120ms, "A"}}, {{0, 120ms}}},
        {"function key with parameters in pieces",
         {{0ms, "\x1b[1"}, {40ms, "5;"}, {80ms, "2~q"}},
         {{0, 80ms}, {'q', 80ms}}},
        {"lone Esc, decided once the wait is over", {{0ms, "\x1b"}}, {{27, esc_wait}}},
        {"Esc, then a letter long after", {{0ms, "\x1b"}, {500ms, "x"}}, {{27, esc_wait}, {'x', 500ms}}},
        {"Esc then a letter at once", {{0ms, "\x1bx"}}, {{27, 0ms}, {'x', 0ms}}},
        {"a bracket after the wait is a key of its own",
         {{0ms, "\x1b"}, {esc_wait + 10ms, "[A"}},
         {{27, esc_wait}, {'[', esc_wait + 10ms}, {'A', esc_wait + 10ms}}},
        {"the wait counts again from the last byte", {{0ms, "\x1b["}, {90ms, "1"}, {180ms, "~"}}, {{0, 180ms}}},
        {"a sequence cut short is no key", {{0ms, "\x1b[1"}}, {{0, esc_wait}}},
        {"utf-8 split between reads", {{0ms, "\xc3"}, {50ms, "\xa9"}}, {{0x82, 50ms}}},
    };
    for (const auto& c : cases) EXPECT_EQ(keys_over_time(c.pieces), c.keys) << c.name;
}

TEST(KeyDecoder, NothingIsDecidedUntilTheCallerHasFoundNothingMoreToRead) {
    key_decoder d;
    d.push("\x1b");
    EXPECT_FALSE(d.next());
    EXPECT_FALSE(d.deadline()) << "no wait has begun while bytes may be waiting";
    EXPECT_FALSE(d.next_when_idle(t0 + 10s));
    ASSERT_TRUE(d.deadline());
    EXPECT_EQ(*d.deadline(), t0 + 10s + esc_wait);
    EXPECT_FALSE(d.next_when_idle(t0 + 10s + esc_wait - 1ms));
    EXPECT_EQ(d.next_when_idle(t0 + 10s + esc_wait), std::optional<key>(27));
    EXPECT_TRUE(d.empty());
    EXPECT_FALSE(d.deadline());
}

// One write of 20 ratings, 235 NULs, an arrow and "y", read 256 bytes at a time: the first read
// ends with the arrow's ESC. However long the keys before it take, the ESC waits for the read
// that brings the rest.
TEST(KeyDecoder, ASequenceCutByTheReadSizeWaitsForTheNextReadAfterSlowHandling) {
    const std::string written = std::string(20, '1') + std::string(235, '\0') + "\x1b[Ay";
    key_decoder d;
    d.push(std::string_view(written).substr(0, 256));
    std::vector<int> got;
    console::time_point now = t0;
    while (auto k = d.next()) {
        got.push_back(*k);
        now += 200ms; // a click, a redraw: whatever handling the key takes
    }
    ASSERT_EQ(got.size(), 255U);
    EXPECT_EQ(std::count(got.begin(), got.begin() + 20, '1'), 20);
    EXPECT_EQ(std::count(got.begin() + 20, got.end(), 0), 235);
    EXPECT_FALSE(d.next()) << "the ESC at the end of the read is not yet a key";
    d.push(std::string_view(written).substr(256));
    std::vector<int> rest;
    while (auto k = d.next_when_idle(now)) rest.push_back(*k);
    EXPECT_EQ(rest, (std::vector<int>{0, 'y'}));
}

TEST(KeyDecoder, AKeyHandedOutStartsTheWaitForTheNextAfresh) {
    key_decoder d;
    d.push("1\x1b");
    EXPECT_EQ(d.next_when_idle(t0), std::optional<key>('1'));
    // The program comes back long after: the ESC has its whole wait from then.
    EXPECT_FALSE(d.next_when_idle(t0 + 500ms));
    EXPECT_EQ(d.deadline(), std::optional(t0 + 500ms + esc_wait));
    d.push("[A");
    EXPECT_EQ(d.next_when_idle(t0 + 550ms), std::optional<key>(0));
}

TEST(KeyDecoder, TypedAheadKeysComeOutInOrderUpToTheBound) {
    key_decoder d;
    d.push("12");
    d.push("\x1b[A3");
    std::vector<int> got;
    while (auto k = d.next()) got.push_back(*k);
    EXPECT_EQ(got, (std::vector<int>{'1', '2', 0, '3'}));

    // A paste longer than the bound keeps its first bytes; room comes back as keys are taken.
    std::string paste;
    for (std::size_t i = 0; i < 6000; ++i) paste += static_cast<char>('a' + i % 26);
    d.push(paste);
    EXPECT_EQ(d.buffered(), console::typed_ahead_bound);
    for (std::size_t i = 0; i < 10; ++i) EXPECT_EQ(d.next(), std::optional<key>(paste[i])) << i;
    d.push("XYZ" + std::string(20, '!'));
    EXPECT_EQ(d.buffered(), console::typed_ahead_bound);
    std::string kept;
    while (auto k = d.next()) kept += static_cast<char>(*k);
    EXPECT_EQ(kept, paste.substr(10, console::typed_ahead_bound - 10) + "XYZ!!!!!!!");
}

TEST(KeyDecoder, OverlongSequenceIsCutShort) {
    std::string bytes = "\x1b[" + std::string(100, '1') + "x";
    std::vector<int> keys = decode(bytes);
    ASSERT_FALSE(keys.empty());
    EXPECT_EQ(keys.front(), 0);
    EXPECT_EQ(keys.back(), 'x');
    // Every byte is used up: nothing remains that could block the next read.
    key_decoder d;
    d.push(bytes);
    while (d.next_when_idle(t0)) {
    }
    EXPECT_TRUE(d.empty());
}

TEST(KeyDecoder, SingleByteCodesetTakesEachHighByteAsOneKey) {
    // Latin-1's é (0xE9) is code page 437's 0x82; 0xA4 (currency sign) has no glyph there.
    console::high_byte_keys latin1{};
    latin1[0xE9 - 0x80] = 0x82;
    key_decoder d(latin1);
    d.push("\xE9\xA4"
           "a\x1b[A\xE9");
    std::vector<int> got;
    while (auto k = d.next_when_idle(t0)) got.push_back(*k);
    EXPECT_EQ(got, (std::vector<int>{0x82, 0, 'a', 0, 0x82}));
    EXPECT_FALSE(d.deadline()) << "a high byte never waits for more";
}
