// brelmont on scripted devices: the title, the instructions, the questions, the summary and replay.

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <utility>
#include <variant>
#include <vector>

#include "brelmont/bank.hpp"
#include "brelmont/brelmont.hpp"
#include "brelmont/title_text.hpp"
#include "console/scripted/scripted.hpp"
#include "testing/scripted_run.hpp"

namespace {

using namespace std::chrono_literals;

constexpr std::string_view esc = "\x1b";

// The fake clock of the scripted devices, keeping the page that stood during each pause.
// A wait that follows a new tone is that tone's length, not a pause.
class pause_recorder final : public console::clock_device {
public:
    // length is the time asked for, and page is a copy of the screen taken as the pause began, so
    // a test can look at text that has since been overwritten.
    struct pause {
        std::chrono::nanoseconds length;
        console::screen page;
    };

    explicit pause_recorder(console::scripted_devices& dev) : dev_(dev) {}

    console::time_point now() override { return dev_.now(); }
    void sleep_until(console::time_point when) override {
        // A tone count that has not moved since the last wait marks a real pause. After a wrong
        // answer the count goes from 0 to 1, so the first wait is taken as the tone's length and
        // the second, still at 1, is stored as the 2000 ms pause. The length is worked out before
        // the wait is passed on, while now() still gives its start.
        if (dev_.tones.size() == tones_seen_) pauses.push_back({when - dev_.now(), con->page()});
        tones_seen_ = dev_.tones.size();
        dev_.sleep_until(when);
    }

    // Null until the session's constructor sets it: Console is built on this clock, so it cannot
    // exist yet when the clock is made. It must be set before the first pause is recorded.
    const console::Console* con = nullptr;
    std::vector<pause> pauses;

private:
    console::scripted_devices& dev_;
    std::size_t tones_seen_ = 0;
};

// Leading blanks are kept, so a comparison with placed() checks the column as well as the words; a
// blank row gives an empty string.
std::string trimmed(const console::screen& page, int row) {
    std::string t = page.row_text(row);
    std::size_t last = t.find_last_not_of(' ');
    return last == std::string::npos ? "" : t.substr(0, last + 1);
}

// Every cell of a stretch of a row has these colours.
bool coloured(const console::screen& page, int row, int from, int to, int fg, int bg) {
    for (int c = from; c <= to; ++c) {
        const auto& x = page.at(row, c);
        if (x.fg != fg || x.bg != bg) return false;
    }
    return true;
}

// `text` from `column` on an otherwise blank row.
std::string placed(std::string_view text, int column) {
    // column must be 1 or more; 1 adds no blanks, while 0 would turn -1 into a huge length.
    return std::string(static_cast<std::size_t>(column - 1), ' ') + std::string(text);
}

struct brelmont_session {
    // Members are built in the order written, and the order matters: clock refers to dev, con
    // takes dev and clock, and b takes con. Moving a line up would hand out references to objects
    // not yet built.
    console::scripted_devices dev;
    pause_recorder clock{dev};
    console::Console con{console::devices{dev, clock, dev, dev, dev}};
    brelmont::Brelmont b{con};
    std::optional<std::string> started;

    brelmont_session() { clock.con = &con; }

    // Runs a phase with these keys until it wants one more key or starts a program.
    void run(std::string_view keys, const std::function<void()>& phase) {
        if (auto name = scripted::run_phase(dev, keys, phase)) started = name;
    }
    void run_program(std::string_view keys) {
        run(keys, [&] { scripted::run_program(b); });
    }
    // The start-up that a test of one question needs, with a bank of its own.
    void use_bank(const std::string& text, int questions) {
        // Prepares the boxes, questions and messages by hand, because tests that call ask_question
        // directly do not go through run_program and its start-up.
        b.build_boxes();
        brelmont::loaded_bank bank = brelmont::load_bank(text, questions).value();
        b.question_bank = std::move(bank.question_bank);
        b.rating_messages = std::move(bank.rating_messages);
    }

    const console::screen& page() const { return con.page(); }
    std::string row(int r) const { return trimmed(page(), r); }
    bool colours(int r, int from, int to, int fg, int bg) const { return coloured(page(), r, from, to, fg, bg); }
    // The prompt starts at column 27 and the blank between < and > is its 25th character, so a
    // typed key appears at column 51.
    char slot() const { return static_cast<char>(page().at(20, 51).ch); }
};

// A record whose choices have different lengths, so a bar too long or too short shows.
std::string question_line(std::string_view text, char answer = 'C') {
    // The choices have 12, 16, 12 and 3 characters. The line brings its own newline, which
    // bank_with relies on when it strings the lines together.
    return " \"" + std::string(text) + "\",\"Josiah Brell\",\"Hester Montgrave\",\"Lydia Farrow\",\"Pym\"," + answer +
           "\n";
}

std::string bank_with(const std::vector<std::string>& question_lines) {
    std::string text;
    for (const auto& line : question_lines) text += line;
    for (int m = 1; m <= brelmont::rating_message_count; ++m) text += " \"Message " + std::to_string(m) + "\"\n";
    return text;
}

// One question of this text, asked as question 1.
void ask_one(brelmont_session& s, std::string_view question, std::string_view keys, char answer = 'C') {
    // The answer letter goes into the bank and the keys go to the program; with empty keys the run
    // stops as soon as the question waits for an answer.
    s.use_bank(bank_with({question_line(question, answer)}), 1);
    s.run(keys, [&] { s.b.ask_question(1); });
}

// A question text of exactly `length` characters with no blank at either end.
std::string text_of_length(std::size_t length) {
    std::string text;
    while (text.size() < length) text += "Who crossed the Tamsey valley ";
    text.resize(length);
    // The phrase is 30 characters long with a blank at the end, so a cut can fall on a blank:
    // length 4 gives "Who " and this makes it "Whox". length must be at least 1, as back() needs a
    // character.
    if (text.back() == ' ') text.back() = 'x';
    return text;
}

const brelmont::loaded_bank& embedded_bank() {
    static const brelmont::loaded_bank bank = brelmont::load_bank(brelmont::bank_text, 32).value();
    return bank;
}

char right_key(int n) {
    // n counts from 1. Odd questions get the small letter, 32 codes above the capital, so a whole
    // game tries both.
    const char letter = embedded_bank().question_bank[static_cast<std::size_t>(n - 1)].answer_letter;
    return n % 2 ? static_cast<char>(letter + 32) : letter; // both cases answer
}
char wrong_key(int n) {
    return embedded_bank().question_bank[static_cast<std::size_t>(n - 1)].answer_letter == 'A' ? 'b' : 'A';
}

// Answer and continue keys for questions 1..last of the embedded bank, the first `wrong` answered wrongly.
std::string answers(int last, int wrong) {
    std::string keys;
    for (int n = 1; n <= last; ++n) {
        // Two keys go to a question, the answer and a blank for the continue prompt. answers(2, 1)
        // gives a wrong key, a blank, the right key for question 2 and a blank.
        keys += n <= wrong ? wrong_key(n) : right_key(n);
        keys += ' ';
    }
    return keys;
}

// The rows a text written from column 1 takes.
std::vector<std::string> rows_of(const std::string& text) {
    std::vector<std::string> rows;
    for (std::size_t at = 0; at < text.size(); at += 80) rows.push_back(text.substr(at, 80));
    return rows;
}

const std::string box_top = "\xC9" + std::string(78, '\xCD') + "\xBB";
const std::string box_bottom = "\xC8" + std::string(78, '\xCD') + "\xBC";
const std::string offer = "Do you want instructions ? (Y/N)";
// The replay offer ends in a blank, so it is checked as a whole row.
const std::string replay_row = [] {
    // The text is 29 characters including its last blank, so it covers columns 25 to 53 and the
    // cursor waits at 54.
    std::string row = placed("Would you like to try again? ", 25);
    row.resize(80, ' ');
    return row;
}();

} // namespace

TEST(BrelmontTitle, RowsAndColours) {
    brelmont_session s;
    s.run_program("");
    EXPECT_EQ(s.page().row_text(1), placed(brelmont::presentation_line, 29) + std::string(29, ' '));
    EXPECT_EQ(s.page().row_text(2), placed("THE BRELMONT QUIZ", 31) + std::string(33, ' '));
    EXPECT_TRUE(s.colours(1, 1, 80, 0, 7));
    EXPECT_TRUE(s.colours(2, 1, 80, 0, 7));
    const struct {
        int row;
        std::string_view text;
        int column;
    } lines[] = {{4, "by", 39},
                 {6, brelmont::byline_name, 34},
                 {8, brelmont::year_line, 32},
                 {18, brelmont::notice_line_1, 22},
                 {20, brelmont::notice_line_2, 20}};
    for (const auto& l : lines) {
        EXPECT_EQ(s.row(l.row), placed(l.text, l.column)) << l.row;
        EXPECT_TRUE(s.colours(l.row, l.column, l.column + static_cast<int>(l.text.size()) - 1, 10, 0)) << l.row;
    }
    // The second notice starts at column 20 with two blanks, so its first visible character must
    // stand at 22, below the start of the first notice.
    EXPECT_NE(s.page().at(20, 22).ch, ' ');
    EXPECT_EQ(s.row(22), placed(offer, 24));
    EXPECT_TRUE(s.colours(22, 24, 55, 10, 0));
    for (int r : {3, 5, 7, 9, 10, 11, 12, 13, 14, 15, 16, 17, 19, 21, 23, 24, 25}) {
        EXPECT_EQ(s.row(r), "") << r;
        EXPECT_TRUE(s.colours(r, 1, 80, 7, 0)) << r;
    }
    EXPECT_EQ(s.page().border(), 0);
    EXPECT_EQ(s.page().row(), 22);
    // The offer is 32 characters from column 24, so it ends at 55 and the cursor waits right after
    // it.
    EXPECT_EQ(s.page().column(), 56);
    EXPECT_EQ(s.dev.beeps, 0);
}

TEST(BrelmontTitle, OfferBeepsAndAsksAgainAtEveryOtherKey) {
    // A second session that gets no keys supplies the page to compare with: at a beep nothing may
    // have been echoed and the cursor must not have moved.
    brelmont_session before;
    before.run_program("");

    brelmont_session s;
    // The length 6 is given because the last key is a zero byte, at which the constructor would
    // otherwise stop. Six refused keys must give six beeps.
    s.run_program(std::string("\x1b\r1qX\0", 6));
    EXPECT_EQ(s.dev.beeps, 6);
    for (const auto& at_beep : s.dev.pages_at_beeps) {
        for (int r = 1; r <= 25; ++r) EXPECT_EQ(at_beep.row_text(r), before.page().row_text(r)) << r;
        EXPECT_EQ(at_beep.row(), 22);
        EXPECT_EQ(at_beep.column(), 56);
    }
    EXPECT_EQ(s.row(22), placed(offer, 24));
}

TEST(BrelmontTitle, YesShowsTheInstructionsAndNoGoesStraightToQuestionOne) {
    for (auto [keys, instructions] : {std::pair{"y", true}, {"Y", true}, {"n", false}, {"N", false}}) {
        brelmont_session s;
        s.run_program(keys);
        EXPECT_EQ(s.row(7).find("Welcome") != std::string::npos, instructions) << keys;
        EXPECT_EQ(s.row(2) == placed("Question #  1", 34), !instructions) << keys;
        EXPECT_EQ(s.clock.pauses.size(), instructions ? 1U : 0U) << keys;
        EXPECT_EQ(s.dev.beeps, 0) << keys;
    }
}

TEST(BrelmontInstructions, BoxInRedAroundTheText) {
    brelmont_session s;
    s.run_program("y");
    EXPECT_EQ(s.page().row_text(1), box_top);
    EXPECT_EQ(s.page().row_text(23), box_bottom);
    EXPECT_TRUE(s.colours(1, 1, 80, 4, 0));
    EXPECT_TRUE(s.colours(23, 1, 80, 4, 0));
    // The empty lines between the text rows leave the sides standing.
    for (int r = 2; r <= 22; ++r) {
        EXPECT_EQ(s.page().at(r, 1).ch, 186) << r;
        EXPECT_EQ(s.page().at(r, 80).ch, 186) << r;
        EXPECT_TRUE(s.colours(r, 1, 1, 4, 0)) << r;
        EXPECT_TRUE(s.colours(r, 80, 80, 4, 0)) << r;
    }

    const std::pair<int, std::string> lines[] = {
        {7, placed("Welcome to 'The Brelmont Quiz'.", 25)},
        {9, placed("  In this quiz you will be asked questions concerning that peculiar chapter", 3)},
        {11, placed("of American history known as 'Brelmont'.  Questions are all multiple", 3)},
        {13, placed("choice.  When you are through, you will be shown how well you did on the", 3)},
        {15, placed("quiz.  You will be told how many questions you got right and how many you", 3)},
        {17, placed("got wrong.  There are 32 questions.", 3)},
    };
    for (const auto& [r, text] : lines) {
        std::string inside = s.page().row_text(r).substr(0, 79);
        // Column 80 was cut off by substr and column 1 is blanked here, so the box sides do not
        // take part in comparing the text, which placed() fills with blanks from column 1.
        inside[0] = ' ';
        EXPECT_EQ(inside, text + std::string(79 - text.size(), ' ')) << r;
        // text carries its leading blanks, so its size is also the column where it ends; the
        // blanks inside the box from column 2 on share the text's colour.
        EXPECT_TRUE(s.colours(r, 2, static_cast<int>(text.size()), 10, 0)) << r;
    }
    for (int r : {2, 3, 4, 5, 6, 8, 10, 12, 14, 16, 18, 19, 20, 21, 22})
        EXPECT_EQ(s.page().row_text(r), "\xBA" + std::string(78, ' ') + "\xBA") << r;
}

TEST(BrelmontInstructions, GoodLuckDuringThePauseThenThePrompt) {
    brelmont_session s;
    s.run_program("y");
    ASSERT_EQ(s.clock.pauses.size(), 1U);
    // The recorder kept the screen as it stood during the wait, which is how GOOD LUCK can still
    // be seen: the prompt has taken over row 24 by the time the run stops.
    const auto& [length, during] = s.clock.pauses[0];
    EXPECT_EQ(length, 2500ms);
    EXPECT_EQ(trimmed(during, 24), placed("GOOD LUCK", 35));
    EXPECT_TRUE(coloured(during, 24, 35, 43, 0, 7));
    for (int c = 44; c <= 80; ++c) EXPECT_EQ(during.at(24, c).bg, 0) << c;
    EXPECT_EQ(during.row_text(23), box_bottom);

    EXPECT_EQ(s.row(24), placed("Press a key when you're ready", 25));
    EXPECT_TRUE(s.colours(24, 25, 53, 7, 0));
    for (int c = 1; c <= 80; ++c) EXPECT_EQ(s.page().at(24, c).bg, 0) << c;
    EXPECT_EQ(s.page().row(), 24);
    EXPECT_EQ(s.page().column(), 54);
}

TEST(BrelmontInstructions, AnyKeyStartsTheFirstQuestion) {
    for (std::string_view key : {esc, std::string_view("n"), std::string_view(" ")}) {
        brelmont_session s;
        s.run_program("y" + std::string(key));
        EXPECT_EQ(s.row(2), placed("Question #  1", 34));
        EXPECT_EQ(s.dev.beeps, 0);
    }
}

TEST(BrelmontQuestion, ScreenLayout) {
    brelmont_session s;
    const std::string question = "Who built the grist mill";
    ask_one(s, question, "");
    EXPECT_EQ(s.row(2), placed("Question #  1", 34));
    EXPECT_TRUE(s.colours(2, 34, 47, 11, 0));
    EXPECT_EQ(s.row(5), placed(question + "?", 28));
    EXPECT_TRUE(s.colours(5, 28, 52, 14, 0));
    const std::pair<int, std::string> choices[] = {
        {9, "A. Josiah Brell"}, {11, "B. Hester Montgrave"}, {13, "C. Lydia Farrow"}, {15, "D. Pym"}};
    for (const auto& [r, text] : choices) {
        EXPECT_EQ(s.row(r), placed(text, 24)) << r;
        EXPECT_TRUE(s.colours(r, 24, 23 + static_cast<int>(text.size()), 10, 0)) << r;
    }
    EXPECT_EQ(s.page().row_text(20), placed("Press <A> <B> <C> <D>  < >", 27) + std::string(28, ' '));
    EXPECT_TRUE(s.colours(20, 27, 52, 11, 0));
    for (int r : {1, 3, 4, 6, 7, 8, 10, 12, 14, 16, 17, 18, 19, 21, 22, 23, 24, 25}) EXPECT_EQ(s.row(r), "") << r;
    for (int r = 1; r <= 25; ++r)
        for (int c = 1; c <= 80; ++c) EXPECT_EQ(s.page().at(r, c).bg, 0) << r << "," << c;
    EXPECT_EQ(s.page().border(), 1);
    EXPECT_EQ(s.page().row(), 20);
    EXPECT_EQ(s.page().column(), 51);
}

TEST(BrelmontQuestion, ShortQuestionsAreCentred) {
    // The column fits 40 minus half the length, rounded down: 21 gives 40 - 10 = 30 and 22 gives
    // 40 - 11 = 29. At 79 the result is 1, and the question mark lands on column 80.
    const std::pair<std::size_t, int> cases[] = {{1, 40}, {20, 30}, {21, 30}, {22, 29}, {77, 2}, {78, 1}, {79, 1}};
    for (const auto& [length, column] : cases) {
        brelmont_session s;
        const std::string question = text_of_length(length);
        ask_one(s, question, "");
        std::string expected = placed(question + "?", column);
        expected.resize(80, ' ');
        EXPECT_EQ(s.page().row_text(5), expected) << length;
        EXPECT_EQ(s.row(6), "") << length;
        EXPECT_EQ(s.row(9), placed("A. Josiah Brell", 24)) << length;
        EXPECT_EQ(s.row(15), placed("D. Pym", 24)) << length;
    }
}

TEST(BrelmontQuestion, LongQuestionStartsAtColumnOneAndBreaksAtAWord) {
    const std::string first_row = "In which year did the settlers of the Tamsey valley send their petition";
    // The first part has 71 characters, so 9 blanks bring it to 80 and "to" opens row 6. Nineteen
    // characters and the question mark then end at column 20.
    const std::string question = first_row + std::string(80 - first_row.size(), ' ') + "to the county court";
    brelmont_session s;
    ask_one(s, question, "");
    EXPECT_EQ(s.row(5), first_row);
    EXPECT_EQ(s.row(6), "to the county court?");
    EXPECT_TRUE(s.colours(6, 1, 20, 14, 0));
    EXPECT_EQ(s.row(7), "");
    EXPECT_EQ(s.row(8), "");
    EXPECT_EQ(s.row(9), placed("A. Josiah Brell", 24));
    EXPECT_EQ(s.row(20), placed("Press <A> <B> <C> <D>  < >", 27));
}

TEST(BrelmontQuestion, AnswerKeysShowInTheSlot) {
    // shown is what the slot holds after the last key, and answers tells whether a key was taken
    // as an answer. Small letters, { and ~ appear 32 codes lower, while digits, capitals and
    // control keys appear as typed. In "E1 b" the program passes over three keys and still accepts
    // the fourth.
    struct {
        std::string keys;
        char shown;
        bool answers;
    } cases[] = {
        // clang-format off
        {"a", 'A', true},    {"b", 'B', true},    {"c", 'C', true},  {"d", 'D', true},
        {"A", 'A', true},    {"D", 'D', true},    {"{", '[', false}, {"~", '^', false},
        {"E", 'E', false},   {"e", 'E', false},   {"Z", 'Z', false}, {"1", '1', false},
        {" ", ' ', false},   {"\r", '\r', false}, {std::string(1, '\0'), '\0', false},
        {"E1 ", ' ', false}, {"E1 b", 'B', true},
        // Beyond ASCII a key shows as itself: 32 codes below these lie "a", "d", "b" and "ä".
        {"\x81", '\x81', false}, {"\x84", '\x84', false}, {"\x82", '\x82', false}, {"\xA4", '\xA4', false},
        {"\x84" "b", 'B', true},
        // clang-format on
    };
    for (const auto& c : cases) {
        brelmont_session s;
        ask_one(s, "Who built the grist mill", c.keys);
        EXPECT_EQ(s.slot(), c.shown) << c.keys;
        EXPECT_TRUE(s.colours(20, 51, 51, 11, 0)) << c.keys;
        // Row 22 gets the correct answer once a question has been answered, so an empty row means
        // that the program still waits for A to D.
        EXPECT_EQ(s.row(22).empty(), !c.answers) << c.keys;
        EXPECT_EQ(s.b.right_count + s.b.wrong_count, c.answers ? 1 : 0) << c.keys;
        if (!c.answers) {
            EXPECT_EQ(s.page().row(), 20) << c.keys;
            EXPECT_EQ(s.page().column(), 51) << c.keys;
            EXPECT_TRUE(s.dev.tones.empty()) << c.keys;
        }
        EXPECT_EQ(s.dev.beeps, 0) << c.keys;
    }
}

TEST(BrelmontQuestion, RightAnswerPlaysSixSweepsAndWritesNoVerdict) {
    brelmont_session s;
    ask_one(s, "Who built the grist mill", "c");
    EXPECT_EQ(s.b.right_count, 1);
    EXPECT_EQ(s.b.wrong_count, 0);
    // Six sweeps of 29 tones make 174. Within a sweep the pitch climbs by 20 from 440 to 440 + 20
    // * 28 = 1000, and i % 29 starts it again.
    ASSERT_EQ(s.dev.tones.size(), 174U);
    for (std::size_t i = 0; i < 174; ++i) {
        EXPECT_EQ(s.dev.tones[i].frequency_hz, 440 + 20 * static_cast<double>(i % 29)) << i;
        // A tenth of a tick at 18.2 ticks a second, about 5.5 ms; the 174 tones together last
        // about 0.96 s.
        EXPECT_DOUBLE_EQ(s.dev.tones[i].seconds, 0.1 / 18.2) << i;
    }
    EXPECT_EQ(s.dev.tones[28].frequency_hz, 1000);
    EXPECT_NEAR(std::chrono::duration<double>(s.dev.slept).count(), 174 * 0.1 / 18.2, 1e-6);
    EXPECT_TRUE(s.clock.pauses.empty());
    EXPECT_EQ(s.row(21), "");
    for (int c = 1; c <= 80; ++c) EXPECT_EQ(s.page().at(21, c).bg, 0) << c;
}

TEST(BrelmontQuestion, WrongAnswerShowsWrongSoundsLowThenPauses) {
    brelmont_session s;
    ask_one(s, "Who built the grist mill", "a");
    EXPECT_EQ(s.b.right_count, 0);
    EXPECT_EQ(s.b.wrong_count, 1);
    ASSERT_EQ(s.dev.tones.size(), 1U);
    EXPECT_EQ(s.dev.tones[0].frequency_hz, 130);
    EXPECT_DOUBLE_EQ(s.dev.tones[0].seconds, 20 / 18.2);

    // The wait of about 1.1 s for the tone is not listed, which leaves the 2000 ms pause as the
    // one entry.
    ASSERT_EQ(s.clock.pauses.size(), 1U);
    const auto& [length, during] = s.clock.pauses[0];
    EXPECT_EQ(length, 2000ms);
    EXPECT_EQ(trimmed(during, 21), placed("WRONG", 35));
    EXPECT_TRUE(coloured(during, 21, 35, 39, 0, 11));
    EXPECT_EQ(during.at(21, 34).bg, 0);
    EXPECT_EQ(during.at(21, 40).bg, 0);
    // During the pause the right answer is still held back: row 22 is empty and its choice is not
    // yet in capitals.
    EXPECT_EQ(trimmed(during, 22), "");
    EXPECT_EQ(trimmed(during, 13), placed("C. Lydia Farrow", 24));

    EXPECT_EQ(s.row(21), placed("WRONG", 35));
    EXPECT_TRUE(s.colours(21, 35, 39, 0, 11));
}

TEST(BrelmontQuestion, CorrectAnswerLineHighlightAndContinuePrompt) {
    // The key a is right for A and c is right for C, while c is wrong for B and D, so the same
    // lines are checked after right and wrong answers.
    const std::tuple<const char*, char, int, const char*> cases[] = {
        {"a", 'A', 9, "A. JOSIAH BRELL"},
        {"c", 'B', 11, "B. HESTER MONTGRAVE"},
        {"c", 'C', 13, "C. LYDIA FARROW"},
        {"c", 'D', 15, "D. PYM"},
    };
    for (auto [key, answer, row, highlighted] : cases) {
        brelmont_session s;
        ask_one(s, "Who built the grist mill", key, answer);
        EXPECT_EQ(s.row(row), placed(highlighted, 24)) << answer;
        EXPECT_EQ(s.row(22), placed(std::string("The correct answer is: ") + answer, 28)) << answer;
        EXPECT_EQ(s.page().at(22, 51).ch, answer);
        EXPECT_TRUE(s.colours(22, 28, 51, 12, 0)) << answer;
        EXPECT_EQ(s.row(23), placed("Press <ESC> to quit, <Space Bar> to continue.", 17)) << answer;
        EXPECT_TRUE(s.colours(23, 17, 61, 13, 0)) << answer;
        for (int r : {9, 11, 13, 15}) {
            // Just the right choice has the bar at column 27, where the choice text starts; the
            // letter, dot and blank at 24 to 26 keep their colour.
            EXPECT_EQ(s.page().at(r, 27).bg == 11, r == row) << answer << r;
            EXPECT_TRUE(s.colours(r, 24, 26, 10, 0)) << answer << r;
        }
        EXPECT_EQ(s.page().row(), 23);
        EXPECT_EQ(s.page().column(), 62);
    }
}

TEST(BrelmontQuestion, HighlightRewritesTheChoiceInCapitalsOnABarOfItsLength) {
    const std::pair<std::string, std::string> cases[] = {
        {"Hester Montgrave", "HESTER MONTGRAVE"},
        {"March 4, 1856", "MARCH 4, 1856"},
        {"1852", "1852"},
        {"THE (OLD) MILL-RACE!", "THE (OLD) MILL-RACE!"},
        {"{x}~", "[X]^"},
        {"Caf\x82 M\x81ller", "CAF\x82 M\x81LLER"}, // "é" and "ü" stay as they are
    };
    for (const auto& [choice, shown] : cases) {
        brelmont_session s;
        s.run("", [&] { s.b.highlight_choice(11, choice); });
        const int end = 26 + static_cast<int>(choice.size());
        EXPECT_EQ(s.row(11), placed(shown, 27)) << choice;
        EXPECT_TRUE(s.colours(11, 27, end, 0, 11)) << choice;
        EXPECT_TRUE(s.colours(11, end + 1, 80, 7, 0)) << choice;
        EXPECT_TRUE(s.colours(11, 1, 26, 7, 0)) << choice;
        // The bar must not leak into what is written next, so the method has to leave ordinary
        // colours behind: 11 on 0.
        EXPECT_EQ(s.page().foreground(), 11);
        EXPECT_EQ(s.page().background(), 0);
    }
}

TEST(BrelmontQuiz, EveryQuestionHasItsNumberAndBorderColour) {
    brelmont_session s;
    // Wrong answers are used throughout because they pause, and a pause keeps the page that shows
    // the number and border. The 33rd pause is the one of 1000 ms before the replay offer.
    s.run_program("n" + answers(32, 32));
    ASSERT_EQ(s.clock.pauses.size(), 33U);
    for (int n = 1; n <= 32; ++n) {
        const auto& [length, page] = s.clock.pauses[static_cast<std::size_t>(n - 1)];
        EXPECT_EQ(length, 2000ms) << n;
        EXPECT_EQ(trimmed(page, 2), placed("Question #  " + std::to_string(n), 34)) << n;
        // The border colour wraps after 15: question 15 has 15, questions 16 and 32 have 0 and
        // question 17 has 1.
        EXPECT_EQ(page.border(), n % 16) << n;
    }
    EXPECT_EQ(s.clock.pauses[15].page.border(), 0);
    EXPECT_EQ(s.clock.pauses[31].page.border(), 0);
    EXPECT_EQ(s.clock.pauses[32].page.border(), 0);
    EXPECT_EQ(s.b.wrong_count, 32);
    EXPECT_EQ(s.dev.beeps, 0);
}

TEST(BrelmontQuiz, EscapeStopsTheRun) {
    // Where Esc comes matters. At a new question that question is not counted as tried, so
    // answers(2, 1) and Esc give 2; at the continue prompt after an answer it is, so the extra
    // wrong key gives 3. The keys xE{ are ignored and count for nothing.
    struct {
        std::string keys;
        int tried, right, wrong;
    } cases[] = {
        {"n" + std::string(esc), 0, 0, 0},
        {"n" + answers(2, 1) + std::string(esc), 2, 1, 1},
        {"n" + answers(31, 0) + std::string(esc), 31, 31, 0},
        {"n" + answers(2, 1) + wrong_key(3) + std::string(esc), 3, 1, 2},
        {"n" + answers(2, 0) + "xE{" + right_key(3) + std::string(esc), 3, 3, 0},
        {"n" + answers(31, 5) + right_key(32) + std::string(esc), 32, 27, 5},
    };
    for (const auto& c : cases) {
        brelmont_session s;
        s.run_program(c.keys);
        EXPECT_EQ(s.b.questions_tried, c.tried) << c.tried;
        EXPECT_EQ(s.b.right_count, c.right) << c.tried;
        EXPECT_EQ(s.b.wrong_count, c.wrong) << c.tried;
        EXPECT_EQ(s.row(3), placed("You got " + std::to_string(c.right) + " questions right", 27)) << c.tried;
        EXPECT_EQ(s.row(4), placed("You got " + std::to_string(c.wrong) + " questions wrong", 27)) << c.tried;
        EXPECT_EQ(s.dev.beeps, 0);
    }
}

TEST(BrelmontQuiz, PausesKeepTheirProportions) {
    brelmont_session s;
    // The blank leaves the instructions, and Esc is pressed at the continue prompt. That gives the
    // 2500 ms, 2000 ms and 1000 ms pauses in that order.
    s.run_program("y " + std::string(1, wrong_key(1)) + std::string(esc));
    ASSERT_EQ(s.clock.pauses.size(), 3U);
    EXPECT_EQ(s.clock.pauses[0].length, 2500ms);
    EXPECT_EQ(s.clock.pauses[1].length, 2000ms);
    EXPECT_EQ(s.clock.pauses[2].length, 1000ms);
    EXPECT_EQ(s.dev.slept,
              2500ms + 2000ms + 1000ms +
                  std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::duration<double>(20 / 18.2)));
}

TEST(BrelmontSummary, EarlyStopText) {
    struct {
        std::string keys;
        int tried;
    } cases[] = {{"n" + std::string(esc), 0}, {"n" + answers(31, 3) + std::string(esc), 31}};
    for (const auto& c : cases) {
        brelmont_session s;
        s.run_program(c.keys);
        // A game stopped early gets no rating, whatever the score: 28 right out of 31 still gives
        // 0.
        EXPECT_EQ(s.b.rating, 0);
        EXPECT_EQ(s.row(9),
                  "         You only tried " + std::to_string(c.tried) + " of the 32 questions in the Brelmont Quiz.");
        EXPECT_EQ(s.row(10), "              I hope you come back later to try the entire quiz.");
        EXPECT_TRUE(s.colours(9, 1, static_cast<int>(s.row(9).size()), 15, 0));
        EXPECT_TRUE(s.colours(3, 27, 51, 13, 0));
        for (int r : {1, 2, 5, 6, 7, 8, 11, 12, 13, 14, 16}) EXPECT_EQ(s.row(r), "") << r;
        EXPECT_EQ(s.page().row_text(15), replay_row);
        EXPECT_TRUE(s.colours(15, 25, 53, 12, 0));
        EXPECT_EQ(s.page().border(), 0);

        ASSERT_FALSE(s.clock.pauses.empty());
        const auto& [length, during] = s.clock.pauses.back();
        EXPECT_EQ(length, 1000ms);
        // The last pause sits between the result and the offer: row 9 is already written and row
        // 15 is still empty.
        EXPECT_EQ(trimmed(during, 9), s.row(9));
        EXPECT_EQ(trimmed(during, 15), "");
    }
}

TEST(BrelmontSummary, RatingFollowsTheWrongAnswersOfACompleteGame) {
    // The wrong counts are picked at the edges of the ratings: 2 and 3 part ratings 1 and 2, 9 and
    // 10 part 4 and 5, and 12 and 13 part 5 and 6. offer_row is 13 plus the rows of the message,
    // so 180 characters in three rows put the offer on row 16.
    const struct {
        int wrong, rating, offer_row;
    } cases[] = {{0, 1, 14}, {2, 1, 14}, {3, 2, 14},  {4, 2, 14},  {5, 3, 14},  {6, 3, 14},
                 {7, 4, 14}, {9, 4, 14}, {10, 5, 15}, {12, 5, 15}, {13, 6, 16}, {32, 6, 16}};
    for (const auto& c : cases) {
        brelmont_session s;
        // The last continue key is Esc: after question 32 it ends the run like any other key.
        std::string keys = "n" + answers(32, c.wrong);
        keys.back() = esc[0];
        s.run_program(keys);
        EXPECT_EQ(s.b.questions_tried, 32) << c.wrong;
        EXPECT_EQ(s.b.rating, c.rating) << c.wrong;
        EXPECT_EQ(s.row(3), placed("You got " + std::to_string(32 - c.wrong) + " questions right", 27));
        EXPECT_EQ(s.row(4), placed("You got " + std::to_string(c.wrong) + " questions wrong", 27));

        const auto rows = rows_of(embedded_bank().rating_messages[static_cast<std::size_t>(c.rating - 1)]);
        for (std::size_t i = 0; i < rows.size(); ++i) {
            const int r = 9 + static_cast<int>(i);
            EXPECT_EQ(s.page().row_text(r).substr(0, rows[i].size()), rows[i]) << c.wrong;
            EXPECT_TRUE(s.colours(r, 1, static_cast<int>(rows[i].size()), 15, 0)) << c.wrong;
        }
        for (int r = 9 + static_cast<int>(rows.size()); r < c.offer_row; ++r) EXPECT_EQ(s.row(r), "") << c.wrong << r;
        EXPECT_EQ(s.page().row_text(c.offer_row), replay_row) << c.wrong;
        EXPECT_EQ(s.page().row(), c.offer_row);
        EXPECT_EQ(s.page().column(), 54);
        EXPECT_EQ(s.dev.beeps, 0);
    }
}

TEST(BrelmontSummary, OtherKeysAtTheReplayOfferAreIgnoredSilently) {
    brelmont_session before;
    before.run_program("n" + std::string(esc));

    brelmont_session s;
    // None of the keys after the first Esc is y or n, and unlike the offer of instructions this
    // one gives no beep. A second Esc does not leave the program either.
    s.run_program("n" + std::string(esc) + "x" + std::string(esc) + "1 \r");
    for (int r = 1; r <= 25; ++r) EXPECT_EQ(s.page().row_text(r), before.page().row_text(r)) << r;
    EXPECT_EQ(s.page().row(), 15);
    EXPECT_EQ(s.page().column(), 54);
    EXPECT_EQ(s.dev.beeps, 0);
    EXPECT_FALSE(s.started);
}

TEST(BrelmontSummary, YesOffersInstructionsOverTheSummaryForANewGame) {
    brelmont_session s;
    // A complete game, so that it leaves a rating behind.
    s.run_program("n" + answers(32, 3) + "y");
    EXPECT_EQ(s.row(22), placed(offer, 24));
    EXPECT_TRUE(s.colours(22, 24, 55, 12, 0));
    EXPECT_EQ(s.row(3), placed("You got 29 questions right", 27));
    EXPECT_EQ(s.row(4), placed("You got 3 questions wrong", 27));
    EXPECT_EQ(s.page().row_text(9).substr(0, 20), embedded_bank().rating_messages[1].substr(0, 20));
    EXPECT_EQ(s.page().row_text(14), replay_row);
    // The counts are cleared as soon as a new game is accepted, while rows 3 and 4 still show the
    // old result.
    EXPECT_EQ(s.b.right_count, 0);
    EXPECT_EQ(s.b.wrong_count, 0);
    EXPECT_EQ(s.b.rating, 0);
    EXPECT_EQ(s.dev.beeps, 0);
}

TEST(BrelmontSummary, SecondGameStartsAtQuestionOneWithCountsCleared) {
    brelmont_session s;
    // Question 1 is answered wrongly and question 2 rightly, Esc stops the game at the continue
    // prompt, y accepts the replay, ? is refused with the single beep and n skips the
    // instructions.
    s.run_program("n" + answers(1, 1) + std::string(1, right_key(2)) + std::string(esc) + "y?n");
    EXPECT_EQ(s.dev.beeps, 1);
    ASSERT_EQ(s.dev.pages_at_beeps.size(), 1U);
    EXPECT_EQ(trimmed(s.dev.pages_at_beeps[0], 22), placed(offer, 24));
    EXPECT_EQ(trimmed(s.dev.pages_at_beeps[0], 3), placed("You got 1 questions right", 27));
    EXPECT_EQ(s.row(2), placed("Question #  1", 34));
    EXPECT_EQ(s.page().border(), 1);
    EXPECT_EQ(s.b.right_count, 0);
    EXPECT_EQ(s.b.wrong_count, 0);
    // The first game stopped after 2 questions; a new game starts from the full 32 again.
    EXPECT_EQ(s.b.questions_tried, 32);
}

TEST(BrelmontSummary, NoSaysByeAndStartsReturn) {
    for (std::string_view key : {"n", "N"}) {
        brelmont_session s;
        s.run_program("n" + std::string(esc) + std::string(key));
        ASSERT_TRUE(s.started);
        EXPECT_EQ(*s.started, "RETURN");
        EXPECT_EQ(s.row(1), "Bye...");
        EXPECT_TRUE(s.colours(1, 1, 6, 12, 0));
        for (int r = 2; r <= 25; ++r) EXPECT_EQ(s.row(r), "") << r;
        EXPECT_EQ(s.page().row(), 2);
        EXPECT_EQ(s.dev.restores, 1);
        EXPECT_EQ(s.dev.beeps, 0);
    }
}

TEST(BrelmontBank, AnUnreadableBankIsRefusedWithItsLine) {
    brelmont_session s;
    // E is not among A to D, so the second question is the first line that cannot be read. In the
    // check below, find() returning 0 means that the error starts with these words.
    const std::string text = bank_with({question_line("Who built the mill"), question_line("Who wrote it", 'E')});
    const auto loaded = s.b.load_question_bank(text);
    ASSERT_FALSE(loaded) << "loaded a bank with answer letter E";
    EXPECT_EQ(loaded.error().find("the question bank cannot be read: line 2: "), 0u) << loaded.error();
    // A refused text must leave the bank empty, not half filled with question 1, which was well
    // formed.
    EXPECT_TRUE(s.b.question_bank.empty());
}
