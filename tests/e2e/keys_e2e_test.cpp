// Keys beyond ASCII, typed as a UTF-8 terminal sends them, or as one byte in a Latin-1 locale:
// where a program echoes a key (brelmont's answer slot, kestrin's menu entry) one that code page
// 437 has shows as itself; one it lacks is no character, refused as every other key is there.

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "kestrin/area_explanations.hpp"
#include "tests/e2e/latin1_locale.hpp"
#include "tests/e2e/reliability_prompts.hpp"

namespace e2e {
namespace {

// "ä" and "é" are in code page 437 (0x84, 0x82); "€" and a four-byte emoji are not.
const std::vector<std::string> beyond_ascii = {"\u00e4", "\u00e9", "\u20ac", "\U0001F600"};

TEST(KeysBeyondAscii, EachOfKestrinsKeyPromptsBeepsAndChangesNothing) {
    kestrin_run run;
    pty_session& p = run.session;
    const vterm_screen& s = run.screen();
    ASSERT_TRUE(wait_for_title(p)) << s.dump();
    ASSERT_TRUE(p.wait_quiet());
    ASSERT_NO_FATAL_FAILURE(expect_each_key_only_beeps(p, beyond_ascii)) << "the title";
    p.send("n");
    ASSERT_TRUE(p.wait_until([&] { return shows_item(s, 1); })) << s.dump();
    ASSERT_TRUE(p.wait_quiet());
    ASSERT_NO_FATAL_FAILURE(expect_each_key_only_beeps(p, beyond_ascii)) << "an item";
    p.send_escape();
    ASSERT_TRUE(p.wait_for_text(15, 22, "Do you really want to quit now?")) << s.dump();
    ASSERT_TRUE(p.wait_quiet());
    ASSERT_NO_FATAL_FAILURE(expect_each_key_only_beeps(p, beyond_ascii)) << "the quit question";
}

TEST(KeysBeyondAscii, KestrinsMenuEntryShowsWhatCodePage437HasAndBeepsAtTheRest) {
    kestrin_run run;
    pty_session& p = run.session;
    const vterm_screen& s = run.screen();
    ASSERT_TRUE(reach_kestrin_menu(p)) << s.dump();
    const int bells = s.bells();
    p.send(beyond_ascii[0]);
    ASSERT_TRUE(p.wait_for_text(23, 1, "Enter choice: \u00e4")) << s.dump();
    p.send(beyond_ascii[1]);
    ASSERT_TRUE(p.wait_for_text(23, 1, "Enter choice: \u00e4\u00e9")) << s.dump();
    for (int i : {2, 3}) {
        p.send(beyond_ascii[static_cast<std::size_t>(i)]);
        ASSERT_TRUE(p.wait_for_bells(bells + i - 1)) << beyond_ascii[static_cast<std::size_t>(i)];
    }
    ASSERT_TRUE(p.wait_quiet());
    EXPECT_EQ(s.trimmed_row(23), "Enter choice: \u00e4\u00e9") << "nothing shown for the keys without a glyph";
    // The entry is no number: refused with a beep, and asked again.
    p.send("\r");
    ASSERT_TRUE(p.wait_for_bells(bells + 3));
    ASSERT_TRUE(p.wait_until([&] { return s.trimmed_row(23) == "Enter choice:"; })) << s.dump();
    p.send("7\r");
    EXPECT_TRUE(p.wait_for_text(3, 3, std::string(kestrin::area_explanations[6].heading))) << s.dump();
}

TEST(KeysBeyondAscii, BrelmontsAnswerSlotShowsWhatCodePage437HasAndWaitsSilentlyForALetter) {
    binary_run run(BRELMONT_BINARY, {});
    pty_session& p = run.session;
    const vterm_screen& s = run.screen();
    ASSERT_TRUE(wait_for_first_prompt(program::brelmont, p)) << s.dump();
    ASSERT_TRUE(p.wait_quiet());
    // The offer of instructions beeps at every key but Y and N.
    ASSERT_NO_FATAL_FAILURE(expect_each_key_only_beeps(p, beyond_ascii)) << "the offer of instructions";
    const int bells = s.bells();
    p.send("n");
    ASSERT_TRUE(p.wait_until([&] { return shows_question(s, 1); })) << s.dump();
    // Shown as typed, never as the letter 32 codes below ("d", "b"); a key without a glyph shows
    // as the blank of a key without a character. The last key shows that the emoji went by too.
    const std::pair<std::string, std::string> slot[] = {
        {beyond_ascii[0], "\u00e4"}, {beyond_ascii[1], "\u00e9"}, {beyond_ascii[2], " "}, {beyond_ascii[3] + "1", "1"}};
    for (const auto& [keys, shown] : slot) {
        p.send(keys);
        ASSERT_TRUE(p.wait_for_text(20, 51, shown)) << keys << "\n" << s.dump();
    }
    ASSERT_TRUE(p.wait_quiet());
    EXPECT_EQ(s.bells(), bells) << "the answer slot refuses keys silently";
    EXPECT_EQ(s.trimmed_row(22), "") << "no key answered";
    p.send("a");
    EXPECT_TRUE(p.wait_for_text(22, 28, "The correct answer is: ")) << s.dump();
}

TEST(KeysBeyondAscii, InALatin1LocaleTheCodesetsByteShowsAsItselfInTheSlot) {
    latin1_locale locale;
    ASSERT_TRUE(locale.made()) << "localedef could not make " << latin1_locale::name;
    terminal_environment terminal = truecolour_terminal;
    for (const std::string& e : locale.environment()) terminal.push_back(e);
    binary_run run(BRELMONT_BINARY, {}, {.terminal = terminal});
    pty_session& p = run.session;
    ASSERT_TRUE(p.wait_until([&] { return p.output().find("(Y/N)") != std::string::npos; }));
    p.send("n");
    ASSERT_TRUE(p.wait_until([&] { return p.output().find("Press <A> <B> <C> <D>") != std::string::npos; }));
    ASSERT_TRUE(p.wait_quiet());
    // Latin-1's "ä" typed, and echoed in Latin-1, where the slot is; then "e", shown as "E".
    const std::size_t before = p.output().size();
    p.send("\xE4"
           "e");
    ASSERT_TRUE(p.wait_until([&] { return p.output().find('E', before) != std::string::npos; }));
    const std::string echoed = p.output().substr(before);
    EXPECT_NE(echoed.find('\xE4'), std::string::npos) << echoed;
    EXPECT_EQ(echoed.find('d'), std::string::npos) << echoed;
}

} // namespace
} // namespace e2e
