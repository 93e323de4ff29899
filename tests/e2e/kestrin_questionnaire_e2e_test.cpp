// The whole questionnaire through the built kestrin: the 168 items in order, refused keys,
// an unconfirmed quit, typed-ahead ratings, the completion screen and the way on to the results.

#include <gtest/gtest.h>

#include "tests/e2e/binary_run.hpp"

namespace e2e {
namespace {

// Plays one questionnaire through a pseudo-terminal, from the title screen to the question after
// the completion screen. The loop waits for the expected item to show before it types, so a
// skipped or stuck item stops the test there. Some items carry extra checks: refused keys, a
// wrapped text, a burst of ratings, a quit taken back. Two things are kept across the loop: the
// running bell count, which each refused key raises by one, and the picture of the first screen,
// compared again at the last item.
bool in_panel(int row, int column) { return row >= 5 && row <= 13 && column >= 28 && column <= 53; }

void expect_first_item_screen(const vterm_screen& s) {
    EXPECT_EQ(s.trimmed_row(1), "1. Plan laboratory experiments with viruses or other micro-organisms");
    EXPECT_EQ(s.text(6, 28, 26), "  (1) DISLIKE VERY MUCH   ");
    EXPECT_EQ(s.text(9, 28, 26), "  (4) LIKE VERY MUCH      ");
    EXPECT_EQ(s.text(11, 28, 26), "  <ESC> QUIT PROGRAM      ");
    EXPECT_EQ(s.text(13, 28, 26), "  ENTER YOUR RESPONSE:    ");
    // Panel cells must be blue with cyan text, light red on row 13; the rest must be black, with
    // green text on row 1 alone. The foreground of a blank cell is not checked, as it cannot be
    // seen.
    EXPECT_EQ(cells_failing(s,
                            [](int r, int c, const cell& x) {
                                if (in_panel(r, c))
                                    return x.bg.is_rgb(cga::blue) &&
                                           (x.glyph == " " || x.fg.is_rgb(r == 13 ? cga::light_red : cga::cyan));
                                if (!x.bg.is_rgb(cga::black)) return false;
                                return x.glyph == " " || (r == 1 && x.fg.is_rgb(cga::green));
                            }),
              "");
    EXPECT_FALSE(s.cursor_visible());
}

// Rows 3-25: everything but the item.
bool same_below_item(const screen_image& a, const screen_image& b) {
    for (int r = 3; r <= 25; ++r)
        for (int c = 1; c <= 80; ++c)
            if (!looks_same(a.at(r, c), b.at(r, c))) return false;
    return true;
}

// A key from 1 to 4 that changes with the item: 39 gives 4, 40 gives 1, 41 gives 2.
std::string rating_for(int item_number) { return std::string(1, static_cast<char>('1' + item_number % 4)); }

TEST(KestrinQuestionnaire, EveryItemInOrderThenTheCompletionScreenAndTheSexQuestion) {
    kestrin_run run;
    pty_session& p = run.session;
    const vterm_screen& s = run.screen();
    ASSERT_TRUE(wait_for_title(p)) << s.dump();
    p.send("n");

    const std::string refused[] = {"0", "9", "a", "\r", "\x1b[B"};
    int bells = 0;
    screen_image first_screen;
    // The header has no step because the burst at item 40 jumps n to 70; each pass moves n itself
    // or leaves the loop.
    for (int n = 1; n <= kestrin::item_count;) {
        ASSERT_TRUE(p.wait_until([&] { return shows_item(s, n); })) << "item " << n << "\n" << s.dump();
        const kestrin::item_record& item = kestrin::item_bank[static_cast<std::size_t>(n - 1)];
        if (n == 1) {
            ASSERT_TRUE(p.wait_quiet());
            // The item rows can match while the panel is still being drawn, so the picture waits
            // for quiet.
            first_screen = s.image();
            expect_first_item_screen(s);
        }
        if (n == 12) {
            // Broken before its last two words; the rest from column 5, under the text.
            std::string_view text = item.item_text;
            std::size_t cut = text.rfind(' ', text.rfind(' ') - 1);
            EXPECT_EQ(s.trimmed_row(1), "12. " + std::string(text.substr(0, cut)));
            EXPECT_EQ(s.trimmed_row(2), "    " + std::string(text.substr(cut + 1)));
        }
        if (n == 13) {
            EXPECT_EQ(s.trimmed_row(2), "") << "row 2 of item 12 is left behind";
        }
        if (n % 20 == 0) {
            // Item 60 is passed in the burst, so items 20, 40, 80, 100, 120, 140 and 160 use
            // indexes 1, 2, 4, 0, 1, 2, 3: every key is tried.
            p.send(refused[(n / 20) % 5]);
            ASSERT_TRUE(p.wait_for_bells(++bells)) << "item " << n;
            EXPECT_TRUE(shows_item(s, n));
        }
        if (n == 100) {
            // Esc, a rating refused at the prompt, then "n": everything as it was.
            const screen_image before = s.image();
            p.send_escape();
            ASSERT_TRUE(p.wait_for_text(15, 22, "Do you really want to quit now?  <Y/N> ")) << s.dump();
            p.send("3");
            ASSERT_TRUE(p.wait_for_bells(++bells));
            p.send("n");
            ASSERT_TRUE(p.wait_until([&] { return s.image() == before; })) << first_difference(s.image(), before);
        }
        if (n == 40) {
            // Typed ahead: the ratings of items 40-69 in one go, answered in order.
            std::string burst;
            for (int k = 40; k < 70; ++k) burst += rating_for(k);
            p.send(burst);
            // The next pass waits for item 70; one lost rating would leave item 69 showing.
            n = 70;
            continue;
        }
        if (n == kestrin::item_count) {
            EXPECT_EQ(s.trimmed_row(1), "168. Assign rooms and assist hotel guests");
            EXPECT_TRUE(same_below_item(s.image(), first_screen)) << "the panel is never redrawn or damaged";
            // The "r" typed ahead with the last rating must not answer the completion screen.
            p.send(rating_for(n) + "r");
            break;
        }
        p.send(rating_for(n));
        ++n;
    }

    ASSERT_TRUE(p.wait_for_text(7, 27, "TYPE R TO SEE YOUR RESULTS")) << s.dump();
    EXPECT_EQ(s.trimmed_row(1), std::string(19, ' ') + "This completes the question portion of the");
    EXPECT_EQ(s.trimmed_row(3), std::string(19, ' ') + "Kestrin");
    EXPECT_TRUE(s.at(1, 20).fg.is_rgb(cga::green)) << s.at(1, 20);
    EXPECT_TRUE(s.at(7, 27).fg.is_rgb(cga::light_red)) << s.at(7, 27);
    // A beep for the typed-ahead "r" would show here as one bell too many.
    EXPECT_EQ(s.bells(), bells);

    p.send("x");
    ASSERT_TRUE(p.wait_for_bells(bells + 1));
    EXPECT_EQ(s.text(7, 27, 26), "TYPE R TO SEE YOUR RESULTS") << s.dump();
    p.send("R");
    EXPECT_TRUE(p.wait_for_text(9, 7, "PLEASE ENTER YOUR SEX: (M/F):")) << s.dump();
}

} // namespace
} // namespace e2e
