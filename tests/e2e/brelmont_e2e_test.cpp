// brelmont as a terminal shows it: the title, the offer and the instruction box, a question on
// its border colour, a wrong answer and its feedback, the summary and the way out to RETURN.

#include <gtest/gtest.h>

#include <chrono>
#include <sys/wait.h>

#include "brelmont/bank.hpp"
#include "brelmont/title_text.hpp"
#include "tests/e2e/binary_run.hpp"
#include "tests/e2e/screen_text.hpp"

namespace e2e {
namespace {

using namespace std::chrono_literals;

// The colours brelmont uses, as a truecolour terminal receives them.
namespace colours {
// These are packed as 0xRRGGBB. white is the dimmer 0xAAAAAA, and full white is bright_white.
constexpr std::uint32_t black = 0x000000, blue = 0x0000AA, green = 0x00AA00, red = 0xAA0000, white = 0xAAAAAA;
constexpr std::uint32_t light_green = 0x55FF55, light_cyan = 0x55FFFF, light_red = 0xFF5555;
constexpr std::uint32_t light_magenta = 0xFF55FF, yellow = 0xFFFF55, bright_white = 0xFFFFFF;
} // namespace colours

// n counts from 1 like the number on the screen, so question(1) is element 0 of the bank.
brelmont::question_record question(int n) {
    return brelmont::load_bank(brelmont::bank_text, 32).value().question_bank[static_cast<std::size_t>(n - 1)];
}

const std::string offer = "Do you want instructions ? (Y/N)";

// A blank passes with any foreground, since a space shows none of it, but its background must
// still match.
bool plain(const cell& x, std::uint32_t fg, std::uint32_t bg) {
    return !x.bold && !x.reverse && x.bg.is_rgb(bg) && (x.glyph == " " || x.fg.is_rgb(fg));
}

TEST(BrelmontStart, TitleOfferWithOneBellPerRefusedKeyAndTheInstructionBox) {
    binary_run run(BRELMONT_BINARY, {});
    pty_session& p = run.session;
    const vterm_screen& s = run.screen();
    ASSERT_TRUE(p.wait_for_text(22, 24, offer)) << s.dump();
    ASSERT_TRUE(p.wait_quiet());

    // Starting from 25 blank rows makes the loop below also check that nothing is written between
    // the texts. Screen row r is title[r - 1].
    std::vector<std::string> title(25, std::string(80, ' '));
    title[0] = row_with(brelmont::presentation_line, 29);
    title[1] = row_with("THE BRELMONT QUIZ", 31);
    title[3] = row_with("by", 39);
    title[5] = row_with(brelmont::byline_name, 34);
    title[7] = row_with(brelmont::year_line, 32);
    title[17] = row_with(brelmont::notice_line_1, 22);
    title[19] = row_with(brelmont::notice_line_2, 20);
    title[21] = row_with(offer, 24);
    for (int r = 1; r <= 25; ++r) EXPECT_EQ(s.row_text(r), title[static_cast<std::size_t>(r - 1)]) << "row " << r;
    // Two white bars, light green texts below.
    EXPECT_EQ(cells_failing(s,
                            [](int r, int, const cell& x) {
                                return r <= 2 ? plain(x, colours::black, colours::white)
                                              : plain(x, colours::light_green, colours::black);
                            }),
              "");
    // The helper's fatal assertions return only from the helper, so the check after it has to end
    // this test.
    expect_each_key_only_beeps(p, refused_keys);
    if (::testing::Test::HasFatalFailure()) return;

    p.send("y");
    ASSERT_TRUE(p.wait_for_text(24, 35, "GOOD LUCK")) << s.dump();
    // Taken as soon as the text is seen, before waiting for quiet, so that wait counts towards the
    // pause measured below.
    const auto good_luck = std::chrono::steady_clock::now();
    ASSERT_TRUE(p.wait_quiet());
    EXPECT_EQ(s.row_text(1), "╔" + repeated("═", 78) + "╗");
    for (int r = 2; r <= 22; ++r) {
        EXPECT_EQ(s.text(r, 1, 1), "║") << "row " << r;
        EXPECT_EQ(s.text(r, 80, 1), "║") << "row " << r;
    }
    EXPECT_EQ(s.row_text(23), "╚" + repeated("═", 78) + "╝");
    // 23 blanks and the 31 characters of the greeting fill the 54 cells read from column 2, so the
    // greeting starts at column 25.
    EXPECT_EQ(s.text(7, 2, 54), std::string(23, ' ') + "Welcome to 'The Brelmont Quiz'.");
    const std::string_view lines[] = {
        "  In this quiz you will be asked questions concerning that peculiar chapter",
        "of American history known as 'Brelmont'.  Questions are all multiple",
        "choice.  When you are through, you will be shown how well you did on the",
        "quiz.  You will be told how many questions you got right and how many you",
        "got wrong.  There are 32 questions.",
    };
    for (int i = 0; i < 5; ++i) {
        // The five lines stand on rows 9, 11, 13, 15 and 17, each with a blank row under it.
        const int r = 9 + 2 * i;
        // The cells are read from column 2, just inside the border, so row_with's column 2 is
        // column 3 of the screen. The cut to 78 leaves out both border columns.
        EXPECT_EQ(s.text(r, 2, 78), row_with(lines[i], 2).substr(0, 78)) << "row " << r;
        EXPECT_EQ(s.text(r + 1, 2, 78), std::string(78, ' ')) << "row " << r + 1;
    }
    EXPECT_EQ(s.trimmed_row(24), std::string(34, ' ') + "GOOD LUCK");
    EXPECT_EQ(cells_failing(s,
                            [](int r, int c, const cell& x) {
                                // GOOD LUCK has nine characters, hence columns 35 to 43.
                                if (r == 24 && c >= 35 && c <= 43) return plain(x, colours::black, colours::white);
                                const bool box = r <= 23 && (r == 1 || r == 23 || c == 1 || c == 80);
                                return plain(x, box ? colours::red : colours::light_green, colours::black);
                            }),
              "");

    ASSERT_TRUE(p.wait_for_text(24, 25, "Press a key when you're ready")) << s.dump();
    // The 100 ms of slack is there because the test sees the text a little after the program has
    // written it.
    EXPECT_GE(std::chrono::steady_clock::now() - good_luck, 2400ms) << "the pause is 2.5 s";
    EXPECT_EQ(s.trimmed_row(24), std::string(24, ' ') + "Press a key when you're ready");
    // White on black, over the whole of GOOD LUCK's bar.
    for (int c = 25; c <= 53; ++c) EXPECT_TRUE(plain(s.at(24, c), colours::white, colours::black)) << s.at(24, c);

    p.send_escape(); // any key, Esc too
    EXPECT_TRUE(p.wait_for_text(2, 34, "Question #  1")) << s.dump();
    // The count covers the whole run, so a bell from the pause or from the last key would show
    // here too.
    EXPECT_EQ(s.bells(), 5);
}

TEST(BrelmontGame, QuestionsOnTheirBorderColourWrongAnswerSummaryAndReturn) {
    // A larger window: the margin shows the border colour.
    constexpr int top = 1, left = 5;
    // The 25 by 80 page sits in the middle: (27 - 25) / 2 = 1 row above it and (90 - 80) / 2 = 5
    // columns to its left.
    binary_run run(BRELMONT_BINARY, {}, {.rows = 27, .columns = 90});
    pty_session& p = run.session;
    const vterm_screen& s = run.screen();
    // Takes positions on the page, not in the window: the answer slot at 20,51 is the window's
    // 21,56. wait_for_text takes window positions, so its calls add top and left themselves.
    auto at = [&](int r, int c) { return s.at(r + top, c + left); };
    auto page_text = [&](int r, int c, int length) { return s.text(r + top, c + left, length); };
    auto margin_is = [&](std::uint32_t rgb) {
        // Cells of the page pass at once. Only rows 1 and 27 and columns 1 to 5 and 86 to 90 are
        // held to the colour, and they must be blank.
        return cells_failing(s, [&](int r, int c, const cell& x) {
            const bool margin = r <= top || r > top + 25 || c <= left || c > left + 80;
            return !margin || (x.glyph == " " && x.bg.is_rgb(rgb));
        });
    };

    ASSERT_TRUE(p.wait_for_text(22 + top, 24 + left, offer)) << s.dump();
    EXPECT_EQ(margin_is(colours::black), "");
    p.send("n");

    const brelmont::question_record first = question(1);
    const std::string prompt = "Press <A> <B> <C> <D>  < >";
    ASSERT_TRUE(p.wait_for_text(20 + top, 27 + left, prompt)) << s.dump();
    ASSERT_TRUE(p.wait_quiet());
    EXPECT_EQ(margin_is(colours::blue), "") << "question 1's border is 1";
    const int length = static_cast<int>(first.question_text.size());
    // A question of 79 characters would start at column 40 - 39 = 1 and its question mark would
    // take column 80. Anything longer does not fit the row.
    ASSERT_LT(length, 80);
    const std::vector<std::pair<int, std::string>> rows = {
        {2, row_with("Question #  1", 34)},
        {5, row_with(first.question_text + "?", 40 - length / 2)},
        {9, row_with("A. " + first.choices[0], 24)},
        {11, row_with("B. " + first.choices[1], 24)},
        {13, row_with("C. " + first.choices[2], 24)},
        {15, row_with("D. " + first.choices[3], 24)},
        {20, row_with(prompt, 27)},
    };
    // next moves on only when its row is reached, so the list above must stay in ascending order.
    // A row it doesn't name must be blank.
    for (int r = 1, next = 0; r <= 25; ++r) {
        const bool written = next < static_cast<int>(rows.size()) && rows[static_cast<std::size_t>(next)].first == r;
        EXPECT_EQ(page_text(r, 1, 80), written ? rows[static_cast<std::size_t>(next++)].second : std::string(80, ' '))
            << "row " << r;
    }
    const std::uint32_t question_fg[] = {colours::light_cyan, colours::yellow, colours::light_green};
    // Each pair is a page row and an index into question_fg: rows 2 and 20 are light cyan, the
    // question yellow, the choices light green.
    for (auto [r, want] : {std::pair{2, 0}, {5, 1}, {9, 2}, {15, 2}, {20, 0}})
        for (int c = 1; c <= 80; ++c) EXPECT_TRUE(plain(at(r, c), question_fg[want], colours::black)) << r << "," << c;

    // Keys that are no answer show in the slot, in capitals, and wait on without a bell.
    p.send("e");
    // The prompt starts at column 27 and the blank between its last brackets is its 25th
    // character, hence column 51.
    ASSERT_TRUE(p.wait_for_text(20 + top, 51 + left, "E"));
    // Capitals are made by taking 32 off the code, for more than letters: { is 123, and 123 - 32 =
    // 91 is [.
    p.send("{");
    ASSERT_TRUE(p.wait_for_text(20 + top, 51 + left, "["));
    // Sent in lower case, so the slot must then show it as a capital: b is 98, and 98 - 32 = 66 is
    // B.
    const char wrong = first.answer_letter == 'A' ? 'b' : 'a';
    p.send(std::string(1, wrong));
    ASSERT_TRUE(p.wait_for_text(21 + top, 35 + left, "WRONG")) << s.dump();
    EXPECT_EQ(page_text(20, 51, 1), std::string(1, static_cast<char>(wrong - 32)));
    for (int c = 35; c <= 39; ++c) EXPECT_TRUE(plain(at(21, c), colours::black, colours::light_cyan)) << at(21, c);
    EXPECT_TRUE(at(21, 40).bg.is_rgb(colours::black)) << at(21, 40);
    // Read as soon as WRONG appears, with no wait for quiet, because the row is blank only until
    // the pause is over.
    EXPECT_EQ(page_text(22, 1, 80), std::string(80, ' ')) << "the answer comes after the tone and the pause";

    ASSERT_TRUE(p.wait_for_text(23 + top, 17 + left, "Press <ESC> to quit, <Space Bar> to continue.")) << s.dump();
    ASSERT_TRUE(p.wait_quiet());
    EXPECT_EQ(page_text(22, 28, 24), std::string("The correct answer is: ") + first.answer_letter);
    EXPECT_TRUE(plain(at(22, 28), colours::light_red, colours::black)) << at(22, 28);
    EXPECT_TRUE(plain(at(23, 17), colours::light_magenta, colours::black)) << at(23, 17);
    const int answer = first.answer_letter - 'A';
    // The choices stand on every second row from 9: for C, answer is 2 and the row is 13.
    const int answer_row = 9 + 2 * answer;
    std::string capitals = first.choices[static_cast<std::size_t>(answer)];
    // The same rule as in the slot: whatever lies above Z loses 32, while blanks, digits and
    // capitals stay as they are.
    for (char& ch : capitals) ch = ch > 'Z' ? static_cast<char>(ch - 32) : ch;
    const int bar = static_cast<int>(capitals.size());
    // The label, such as "C. ", takes columns 24 to 26, so the bar starts at 27.
    EXPECT_EQ(page_text(answer_row, 27, bar), capitals);
    for (int c = 27; c < 27 + bar; ++c) EXPECT_TRUE(plain(at(answer_row, c), colours::black, colours::light_cyan));
    EXPECT_TRUE(at(answer_row, 27 + bar).bg.is_rgb(colours::black)) << "the bar is as long as the text";
    EXPECT_TRUE(plain(at(answer_row, 24), colours::light_green, colours::black)) << "the label keeps its colours";

    p.send(" ");
    ASSERT_TRUE(p.wait_for_text(2 + top, 34 + left, "Question #  2")) << s.dump();
    ASSERT_TRUE(p.wait_quiet());
    EXPECT_EQ(margin_is(colours::green), "") << "question 2's border is 2";
    // WRONG stood in these five cells, and the new question must have cleared them.
    EXPECT_EQ(page_text(21, 35, 5), "     ");

    // Esc at the answer prompt: one question tried, no rating.
    p.send_escape();
    const std::string again = "Would you like to try again? ";
    ASSERT_TRUE(p.wait_for_text(15 + top, 25 + left, again)) << s.dump();
    ASSERT_TRUE(p.wait_quiet());
    EXPECT_EQ(margin_is(colours::black), "");
    // Question 2 was shown but left unanswered, so the counts stay at 0 right and 1 wrong, and 1
    // tried.
    EXPECT_EQ(page_text(3, 1, 80), row_with("You got 0 questions right", 27));
    EXPECT_EQ(page_text(4, 1, 80), row_with("You got 1 questions wrong", 27));
    // The nine leading blanks are part of the text, which is why its colour is checked at column
    // 10 below.
    EXPECT_EQ(page_text(9, 1, 80), row_with("         You only tried 1 of the 32 questions in the Brelmont Quiz.", 1));
    EXPECT_EQ(page_text(10, 1, 80), row_with("              I hope you come back later to try the entire quiz.", 1));
    EXPECT_TRUE(plain(at(3, 27), colours::light_magenta, colours::black)) << at(3, 27);
    EXPECT_TRUE(plain(at(9, 10), colours::bright_white, colours::black)) << at(9, 10);
    EXPECT_TRUE(plain(at(15, 25), colours::light_red, colours::black)) << at(15, 25);
    const screen_image summary = s.image();

    // Any key but y and n asks again, silently.
    p.send("x");
    // Without this the image could be compared before the program has taken the key, and an
    // unchanged screen would prove nothing.
    ASSERT_TRUE(p.wait_until_input_read());
    ASSERT_TRUE(p.wait_quiet());
    EXPECT_EQ(first_difference(s.image(), summary), "");
    // No bell in the whole game: not for the keys that were no answer, the wrong answer or the x.
    EXPECT_EQ(s.bells(), 0);

    p.send("n");
    ASSERT_TRUE(p.wait_for_exit()) << s.dump();
    // The exit status has a meaning only after a normal exit, so this has to stop the test first.
    ASSERT_TRUE(WIFEXITED(p.wait_status()));
    EXPECT_EQ(WEXITSTATUS(p.wait_status()), 0);
    ASSERT_TRUE(run.stub.modes_at_return()) << "RETURN was not started";
    EXPECT_EQ(run.stub.modes_at_return(), run.stub.modes_before());
    EXPECT_FALSE(s.alternate_screen());
    const std::string banner = return_stub::banner();
    // The main screen keeps the summary without its answered offer; then RETURN's line.
    const std::string at_27(26, ' ');
    // The kept rows start at the window's first column, without the margin: 26 blanks put the text
    // at column 27, not 32. visible_lines drops blank rows, so the gaps between them are not
    // checked. The banner is longer than 90 characters and wraps onto a second row.
    EXPECT_EQ(visible_lines(s),
              (std::vector<std::string>{at_27 + "You got 0 questions right", at_27 + "You got 1 questions wrong",
                                        "         You only tried 1 of the 32 questions in the Brelmont Quiz.",
                                        "              I hope you come back later to try the entire quiz.",
                                        banner.substr(0, 90), banner.substr(90)}));
}

} // namespace
} // namespace e2e
