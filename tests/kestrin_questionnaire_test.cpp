// The questionnaire on scripted keys: items, panel, refusals, quitting, totals, completion.

#include <gtest/gtest.h>

#include <numeric>
#include <string>
#include <utility>

#include "kestrin/item_bank.hpp"
#include "kestrin_session.hpp"

namespace {

// Ratings for all 168 items: `rating(n)` for item n.
template <class Rating> std::string answers(Rating rating) {
    // The questionnaire takes one key per item, so key n rates item n. A rating must be a single
    // digit: 4 becomes '4', but 10 would become ':'.
    std::string keys;
    for (int n = 1; n <= kestrin::item_count; ++n) keys += static_cast<char>('0' + rating(n));
    return keys;
}

// Rows 1 and 2 as an item shows them: its number and text up to the break on row 1, the last
// `break_words` words on row 2 under the text's first letter (the items that break are numbered
// 10 to 99).
std::pair<std::string, std::string> shown_rows(const kestrin::item_record& item) {
    const std::string text(item.item_text);
    const std::string number = std::to_string(item.item_number) + ". ";
    if (item.break_words == 0) return {number + text, ""};
    // Each pass moves cut one word to the left, as the search starts just before the blank found
    // last. For "a b c" with break_words 2, cut goes 5, 3, 1, giving "a" and "b c". The text must
    // hold at least break_words blanks.
    std::size_t cut = text.size();
    for (int w = 0; w < item.break_words; ++w) cut = text.rfind(' ', cut - 1);
    // The four blanks are as wide as a number like "12. ". The blank at cut belongs to neither
    // row.
    return {number + text.substr(0, cut), "    " + text.substr(cut + 1)};
}

// The n gets past the title and the R answers the completion screen, so the run stops at the sex
// question with every rating counted.
std::array<int, 15> totals_after(const std::string& ratings) {
    kestrin_session s;
    s.run_program("n" + ratings + "R");
    return s.k.area_totals;
}

} // namespace

// The panel fills columns 28 to 53, so each label is padded to exactly 26 characters. Both
// displays get a fresh session that stops at item 1.
TEST(KestrinQuestionnaire, ResponsePanelStandsAtRowsFiveToThirteen) {
    const char* labels[] = {"                          ", "  (1) DISLIKE VERY MUCH   ", "  (2) DISLIKE MODERATELY  ",
                            "  (3) LIKE MODERATELY     ", "  (4) LIKE VERY MUCH      ", "                          ",
                            "  <ESC> QUIT PROGRAM      ", "                          ", "  ENTER YOUR RESPONSE:    "};
    for (console::display_kind display : {console::display_kind::colour, console::display_kind::monochrome}) {
        bool colour = display == console::display_kind::colour;
        kestrin_session s(display);
        s.run_program("n");
        for (int i = 0; i < 9; ++i) {
            int row = 5 + i;
            EXPECT_EQ(s.text(row, 28, 26), labels[i]) << row;
            int fg = !colour ? 7 : row == 13 ? 12 : 3;
            EXPECT_TRUE(s.colours(row, 28, 53, fg, colour ? 1 : 0)) << row;
            EXPECT_TRUE(s.background(row, 1, 27, 0));
            EXPECT_TRUE(s.background(row, 54, 80, 0));
        }
        EXPECT_TRUE(s.colours(1, 1, 68, colour ? 2 : 7, 0));
        EXPECT_FALSE(s.page().cursor_visible());
    }
}

TEST(KestrinQuestionnaire, EveryItemStandsAtRowOneInItsShownForm) {
    kestrin_session s;
    s.run_program("n" + answers([](int n) { return n % 4 + 1; }));
    // The first wait is the title's; then one wait per item.
    ASSERT_EQ(s.dev.pages_at_keys.size(), 1u + kestrin::item_count + 1);
    // Page 0 is the title, so the page for item n has index n, and the size check above keeps that
    // index in range. The last page is the completion screen.
    for (const auto& item : kestrin::item_bank) {
        const console::screen& shown = s.dev.pages_at_keys[static_cast<std::size_t>(item.item_number)];
        auto row = [&](int r) {
            std::string t = shown.row_text(r);
            // On a blank row find_last_not_of gives npos, and npos + 1 wraps to 0, so the result
            // is empty.
            return t.substr(0, t.find_last_not_of(' ') + 1);
        };
        const auto [first, second] = shown_rows(item);
        EXPECT_EQ(row(1), first) << item.item_number;
        EXPECT_EQ(row(2), second) << item.item_number;
        EXPECT_EQ(row(3), "") << item.item_number;
        EXPECT_EQ(row(15), "") << item.item_number;
    }
    // An item added to this list needs a two-digit number, because shown_rows always indents by
    // four blanks.
    std::vector<int> two_row;
    for (const auto& item : kestrin::item_bank)
        if (item.break_words > 0) two_row.push_back(item.item_number);
    EXPECT_EQ(two_row, (std::vector<int>{12, 15, 37}));
}

TEST(KestrinQuestionnaire, AnsweringEraseRowsOneAndTwoAndClicks) {
    kestrin_session s;
    // Items 1..12 answered: item 12 is on two rows, then item 13 must leave row 2 empty.
    s.run_program("n" + std::string(11, '2'));
    ASSERT_GT(kestrin::item_bank[11].break_words, 0);
    EXPECT_EQ(s.row(2), shown_rows(kestrin::item_bank[11]).second) << "item 12 has a second row";
    // read_response alone takes the answer without drawing the next item, so the erased rows can
    // be checked. The 12 clicks are the 11 earlier ratings plus this one.
    s.run("4", [&] { s.k.read_response(); });
    EXPECT_TRUE(s.row_blank(1));
    EXPECT_TRUE(s.row_blank(2));
    ASSERT_EQ(s.dev.tones.size(), 12u);
    for (const auto& t : s.dev.tones) {
        EXPECT_EQ(t.frequency_hz, 50);
        EXPECT_NEAR(t.seconds, 0.1 / 18.2, 1e-9);
    }
    EXPECT_EQ(s.dev.beeps, 0);
}

TEST(KestrinQuestionnaire, WrongKeysBeepAndChangeNothing) {
    kestrin_session s;
    s.run_program("n");
    // This has to be a copy, as page() returns a reference to the live screen.
    const console::screen before = s.page();
    // The NUL is added as a char because a C string would end at it. That makes 14 keys, each
    // expected to beep once, after which read_response is still waiting.
    const std::string wrong = std::string("0567895aZ\r \t") + '\0' + "\x7f";
    s.run(wrong, [&] { s.k.read_response(); });
    EXPECT_EQ(s.dev.beeps, static_cast<int>(wrong.size()));
    for (const auto& at_beep : s.dev.pages_at_beeps)
        for (int r = 1; r <= 25; ++r) ASSERT_EQ(at_beep.row_text(r), before.row_text(r));
    EXPECT_TRUE(s.dev.tones.empty());
    ASSERT_FALSE(before.row_text(1).find_first_not_of(' ') == std::string::npos) << "item 1 was not shown";
    for (int r = 1; r <= 25; ++r) EXPECT_EQ(s.page().row_text(r), before.row_text(r)) << r;
}

TEST(KestrinQuestionnaire, QuitPromptShownAndRemovedTwice) {
    // The key string below is split after \x1b because a hex escape takes in every hex digit that
    // follows: "\x1b1" would not be Esc and then 1.
    kestrin_session s;
    // Two items rated, then Esc; at the prompt a rating and Esc beep; N; Esc again; n.
    s.run_program("n44\x1b"
                  "1\x1b"
                  "N"
                  "\x1b"
                  "n");
    const auto& waits = s.dev.pages_at_keys;
    ASSERT_EQ(waits.size(), 10u); // title, items 1-3, prompt x3, item 3, prompt, item 3
    EXPECT_EQ(waits[4].row_text(15).substr(21, 39), "Do you really want to quit now?  <Y/N> ");
    for (int c = 22; c <= 60; ++c) EXPECT_EQ(waits[4].at(15, c).fg, 2);
    EXPECT_EQ(s.dev.beeps, 2);
    EXPECT_TRUE(s.row_blank(15));
    EXPECT_EQ(s.row(1).substr(0, 3), "3. ");
    EXPECT_EQ(s.page().row_text(1), waits[3].row_text(1)) << "the item is not redrawn";
    EXPECT_EQ(s.dev.tones.size(), 2u);
    // Two ratings of 4 add 3 each, which gives 6; the 1 typed at the prompt must not count as a
    // rating.
    int total = std::accumulate(s.k.area_totals.begin(), s.k.area_totals.end(), 0);
    EXPECT_EQ(total, 6);
}

TEST(KestrinQuestionnaire, MonochromeQuitPromptAtTheFirstItemIsWhite) {
    kestrin_session s(console::display_kind::monochrome);
    s.run_program("n\x1b");
    EXPECT_TRUE(s.colours(15, 22, 60, 7, 0));
}

// The first run halts at the exit prompt for want of a key, so no program has started yet.
// exit_prompt is then run by itself with Enter, which it accepts although its text names the space
// bar.
TEST(KestrinQuestionnaire, ConfirmedQuitEndsAtTheExitPromptOverTheScreen) {
    for (const char* yes : {"Y", "y"}) {
        kestrin_session s;
        s.run_program(std::string("n\x1b") + yes);
        EXPECT_EQ(s.row(1), "1. Plan laboratory experiments with viruses or other micro-organisms");
        EXPECT_EQ(s.text(6, 28, 26), "  (1) DISLIKE VERY MUCH   ");
        EXPECT_EQ(s.text(15, 22, 39), "Do you really want to quit now?  <Y/N> ");
        EXPECT_EQ(s.text(22, 10, 21), "<PRESS SPACE TO EXIT>");
        EXPECT_TRUE(s.colours(22, 10, 30, 12, 0));
        for (int total : s.k.area_totals) EXPECT_EQ(total, 0);
        EXPECT_FALSE(s.started);
        s.run("\r", [&] { s.k.exit_prompt(); });
        EXPECT_EQ(s.started, "RETURN") << yes;
    }
}

TEST(KestrinQuestionnaire, TotalsFollowTheItemAreas) {
    // An area at 36 means 12 items at 3 points each. The single raised items below show which area
    // they feed, and the first 14 items cover each area once.
    auto all4 = totals_after(answers([](int) { return 4; }));
    auto all1 = totals_after(answers([](int) { return 1; }));
    for (int a = 1; a <= 14; ++a) {
        EXPECT_EQ(all4[a], 36) << a;
        EXPECT_EQ(all1[a], 0) << a;
    }
    auto only48 = totals_after(answers([](int n) { return n == 48 ? 4 : 1; }));
    auto only49 = totals_after(answers([](int n) { return n == 49 ? 4 : 1; }));
    auto first14 = totals_after(answers([](int n) { return n <= 14 ? 4 : 1; }));
    for (int a = 1; a <= 14; ++a) {
        EXPECT_EQ(only48[a], a == 13 ? 3 : 0) << a;
        EXPECT_EQ(only49[a], a == 11 ? 3 : 0) << a;
        EXPECT_EQ(first14[a], 3) << a;
    }
    // Each rating adds one less than its value.
    auto mixed = totals_after(answers([](int n) { return n % 4 + 1; }));
    // Slot 0 belongs to no area and stays 0, so comparing whole arrays checks it too. Item 7 is
    // rated 4 and adds 7 % 4 = 3.
    std::array<int, 15> expected{};
    for (const auto& item : kestrin::item_bank) expected[item.item_area] += item.item_number % 4;
    EXPECT_EQ(mixed, expected);
}

TEST(KestrinQuestionnaire, CompletionScreenDropsTypedAheadKeys) {
    kestrin_session s;
    // Keys typed right after the last rating, before the completion screen shows.
    s.dev.type("n" + answers([](int) { return 2; }));
    // If these keys reached the prompt, r would bring up the sex question on row 9, and 1 or Esc
    // would beep. The checks below rule out both.
    s.dev.type_ahead("rRr1\x1b");
    s.run_program("");
    EXPECT_EQ(s.dev.keys_left(), 0u);
    EXPECT_EQ(s.row(1), std::string(19, ' ') + "This completes the question portion of the");
    EXPECT_TRUE(s.row_blank(2));
    EXPECT_EQ(s.row(3), std::string(19, ' ') + "Kestrin");
    EXPECT_EQ(s.row(7), std::string(26, ' ') + "TYPE R TO SEE YOUR RESULTS");
    EXPECT_TRUE(s.colours(7, 27, 52, 12, 0));
    EXPECT_TRUE(s.colours(1, 20, 61, 2, 0));
    EXPECT_EQ(s.dev.beeps, 0);
    EXPECT_TRUE(s.row(9).empty()) << "a typed-ahead R answered the prompt";
}

TEST(KestrinQuestionnaire, CompletionWaitsForR) {
    for (console::display_kind display : {console::display_kind::colour, console::display_kind::monochrome}) {
        kestrin_session s(display);
        s.run_program("n" + answers([](int) { return 3; }) + "x1\x1b");
        EXPECT_EQ(s.dev.beeps, 3);
        // Here monochrome uses 2, not the 7 of the item screens, and the sex question keeps it.
        EXPECT_TRUE(s.colours(7, 27, 52, display == console::display_kind::monochrome ? 2 : 12, 0));
        // Then the sex question, in the colours the completion screen left.
        kestrin_session t(display);
        t.run_program("n" + answers([](int) { return 3; }) + "r");
        EXPECT_EQ(t.row(9), "      PLEASE ENTER YOUR SEX: (M/F):");
        EXPECT_TRUE(t.colours(5, 1, 80, 2, 0));
    }
}
