/*
 * Tests the parser of the quiz's question bank, the bank text built into the program, and the
 * title lines. The loader tests build a small nine-line bank, damage one part of it and check what
 * load_bank returns: the stored fields, or a refusal whose line number and reason read_refusal
 * takes apart. The fixture classes then load the real bank before each test, check its layout
 * against rows of 80 columns, and compare its answers and names with the story read from the
 * document and from the built manual. Layout checks count columns from 1, while string indexes
 * count from 0.
 */
#include "brelmont/bank.hpp"
#include "brelmont/title_text.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstddef>
#include <fstream>
#include <map>
#include <random>
#include <sstream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace {

using brelmont::load_bank;
using brelmont::loaded_bank;

// The loader is told how many questions to expect and takes the lines after them as messages, so
// this number must match the embedded text: 32 questions and 6 messages make its 38 lines.
constexpr int quiz_question_count = 32;

// Builds a record in the stored form: a leading blank, five quoted fields, then the bare answer
// letter. The text is not escaped, so a quote mark inside `question` would end its field early.
std::string question_line(const std::string& question, char letter = 'B') {
    return " \"" + question + "\",\"first\",\"second\",\"third\",\"fourth\"," + letter;
}

std::string message_line(const std::string& message) { return " \"" + message + "\""; }

// Three questions and six messages, each line newline-terminated.
std::vector<std::string> fixture_lines() {
    // The answer letters differ from question to question, so a record stored under the wrong
    // index shows in its letter as well as in its text.
    std::vector<std::string> lines = {question_line("Question one", 'A'), question_line("Question two", 'C'),
                                      question_line("Question three", 'D')};
    // The tests below write the result out as 6 messages, at indexes 3 to 8 of the fixture. A
    // change of rating_message_count therefore means changing those numbers too.
    for (int m = 1; m <= brelmont::rating_message_count; ++m) {
        lines.push_back(message_line("Message " + std::to_string(m)));
    }
    return lines;
}

// Ends the last line with a newline as well. The line at index i of the vector becomes line i + 1
// in the loader's reports.
std::string join(const std::vector<std::string>& lines) {
    std::string text;
    for (const auto& line : lines) {
        text += line + "\n";
    }
    return text;
}

// Counts an unfinished last line but no empty line after a final newline: "a\n" gives one line,
// "a\n\n" gives two, and an empty text gives none. The views point into `text`, which must outlive
// them.
std::vector<std::string_view> split_lines(std::string_view text) {
    std::vector<std::string_view> lines;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos) {
            end = text.size();
        }
        lines.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return lines;
}

// A refusal read back: the line it names ("line 3: ..."), 0 when it names none, and the reason.
struct bank_error {
    int line;
    std::string reason;
};

bank_error read_refusal(const std::string& message) {
    const std::string prefix = "line ";
    if (message.rfind(prefix, 0) != 0) return {0, message};
    const std::size_t colon = message.find(": ", prefix.size());
    if (colon == std::string::npos) return {-1, message};
    return {std::stoi(message.substr(prefix.size(), colon - prefix.size())), message.substr(colon + 2)};
}

// Uses ADD_FAILURE because the fatal ASSERT macros work only in functions that return void. After
// a refusal the caller goes on with an empty bank.
loaded_bank expect_loaded(std::string_view text, int count) {
    auto result = load_bank(text, count);
    if (!result) {
        ADD_FAILURE() << result.error();
        return {};
    }
    return std::move(*result);
}

// An unexpected success prints the text that was accepted and returns line -1, so the caller's
// check of the line number fails too.
bank_error expect_error(std::string_view text, int count) {
    auto result = load_bank(text, count);
    if (result) {
        ADD_FAILURE() << "loaded without error:\n" << text;
        return {-1, ""};
    }
    return read_refusal(result.error());
}

// ---- loader ----

TEST(BankLoader, StoresFieldsWithoutQuotesFromFirstToLastRecord) {
    const loaded_bank bank = expect_loaded(join(fixture_lines()), 3);
    ASSERT_EQ(bank.question_bank.size(), 3u);
    ASSERT_EQ(bank.rating_messages.size(), 6u);

    const auto& first = bank.question_bank.front();
    EXPECT_EQ(first.question_text, "Question one");
    EXPECT_EQ(first.choices[0], "first");
    EXPECT_EQ(first.choices[1], "second");
    EXPECT_EQ(first.choices[2], "third");
    EXPECT_EQ(first.choices[3], "fourth");
    EXPECT_EQ(first.answer_letter, 'A');

    EXPECT_EQ(bank.question_bank[1].answer_letter, 'C');
    EXPECT_EQ(bank.question_bank.back().question_text, "Question three");
    EXPECT_EQ(bank.question_bank.back().answer_letter, 'D');
    EXPECT_EQ(bank.rating_messages.front(), "Message 1");
    EXPECT_EQ(bank.rating_messages.back(), "Message 6");
}

// pop_back takes off just the final newline, which leaves the text ending on the closing quote of
// the last message.
TEST(BankLoader, AcceptsTextWithOrWithoutFinalNewline) {
    std::string text = join(fixture_lines());
    EXPECT_EQ(expect_loaded(text, 3).rating_messages.back(), "Message 6");
    text.pop_back();
    EXPECT_EQ(expect_loaded(text, 3).rating_messages.back(), "Message 6");
}

// Only a comma outside quotes separates fields, and blanks inside quotes belong to the text. The
// messages start at index 3, so 3 + 2 replaces the third one; the fourth is checked as well to
// show that the extra comma moved nothing.
TEST(BankLoader, KeepsCommasApostrophesAndBlankRunsInsideQuotes) {
    auto lines = fixture_lines();
    lines[1] = R"( "Who, then,  won the  feud","Farrow's side","A, B","  padded  ","x",D)";
    lines[3 + 2] = message_line("Well done, you know the story.");
    const loaded_bank bank = expect_loaded(join(lines), 3);

    const auto& q = bank.question_bank[1];
    EXPECT_EQ(q.question_text, "Who, then,  won the  feud");
    EXPECT_EQ(q.choices[0], "Farrow's side");
    EXPECT_EQ(q.choices[1], "A, B");
    EXPECT_EQ(q.choices[2], "  padded  ");
    EXPECT_EQ(q.choices[3], "x");
    EXPECT_EQ(q.answer_letter, 'D');
    ASSERT_EQ(bank.rating_messages.size(), 6u);
    EXPECT_EQ(bank.rating_messages[2], "Well done, you know the story.");
    EXPECT_EQ(bank.rating_messages[3], "Message 4");
}

// Blanks are tried at the start of the line, on both sides of the commas and after the answer
// letter, and the last message gets them at both ends.
TEST(BankLoader, IgnoresBlanksOutsideQuotes) {
    const std::vector<std::string> question_forms = {
        R"("Q","a","b","c","d",C)",
        R"(   "Q"  ,  "a" ,"b",  "c","d" ,  C   )",
        R"("Q","a","b","c","d",C )",
    };
    for (const auto& form : question_forms) {
        auto lines = fixture_lines();
        lines[0] = form;
        lines.back() = "   \"Message 6\"   ";
        const loaded_bank bank = expect_loaded(join(lines), 3);
        ASSERT_EQ(bank.question_bank.size(), 3u) << form;
        EXPECT_EQ(bank.question_bank[0].question_text, "Q") << form;
        EXPECT_EQ(bank.question_bank[0].choices[0], "a") << form;
        EXPECT_EQ(bank.question_bank[0].choices[3], "d") << form;
        EXPECT_EQ(bank.question_bank[0].answer_letter, 'C') << form;
        EXPECT_EQ(bank.rating_messages.back(), "Message 6") << form;
    }
}

// A pair of quotes with nothing between them is a field that holds an empty text. That differs
// from a line with nothing on it, which has no fields, and from an answer left out after its
// comma; both of those are refused below.
TEST(BankLoader, LoadsEmptyQuotedFields) {
    auto lines = fixture_lines();
    lines[0] = R"( "","","","","",A)";
    lines[3] = R"( "")";
    const loaded_bank bank = expect_loaded(join(lines), 3);
    EXPECT_EQ(bank.question_bank[0].question_text, "");
    EXPECT_EQ(bank.question_bank[0].choices[3], "");
    EXPECT_EQ(bank.rating_messages[0], "");
}

// One way to spoil the fixture. `what` only labels a failure; `reason_part` need only occur
// somewhere in the reason, so the rest of the wording may change freely.
struct malformed_case {
    const char* what;
    int line_index; // 0-based line of the fixture to replace
    std::string replacement;
    const char* reason_part;
};

TEST(BankLoader, ReportsEachMalformedLineWithItsNumber) {
    // Indexes 0 to 2 replace questions and 3 to 8 replace messages. In the first case the quote
    // before `a` closes the field opened before Q, so the refusal is about the `a` that follows a
    // closing quote. Fields count from 1 with the question text first, which makes choice D field
    // 5. A comma at the end opens a seventh, empty field. Character codes are reported in decimal
    // and unsigned, so byte 0xe9 is 233, not a negative number.
    const std::vector<malformed_case> cases = {
        {"unclosed question text", 0, R"( "Q,"a","b","c","d",A)", "after the closing quote of field 1"},
        {"unclosed last choice", 1, R"( "Q","a","b","c","d,A)", "closing quote"},
        {"unclosed message", 8, R"( "Message 6)", "closing quote"},
        {"five fields", 1, R"( "Q","a","b","c",A)", "expected 6 fields, found 5"},
        {"seven fields", 2, R"( "Q","a","b","c","d","e",A)", "expected 6 fields, found 7"},
        {"trailing comma", 2, R"( "Q","a","b","c","d",A,)", "expected 6 fields, found 7"},
        {"blank line for a question", 1, "   ", "expected 6 fields, found 0"},
        {"empty line for a message", 5, "", "expected 1 field, found 0"},
        {"two message fields", 4, R"( "Well done","you")", "expected 1 field, found 2"},
        {"message split at its comma", 6, R"( "Well done", you know)", "expected 1 field, found 2"},
        {"text before the opening quote", 0, R"( x"Q","a","b","c","d",A)", "stray quote"},
        {"text after the closing quote", 1, R"( "Q"x,"a","b","c","d",A)", "after the closing quote"},
        {"blank-separated text after a quote", 7, R"( "Message" 5)", "after the closing quote"},
        {"unquoted choice", 2, R"( "Q","a",b,"c","d",A)", "field 3 must be quoted"},
        {"unquoted choice D", 0, R"( "Q","a","b","c",d,A)", "field 5 must be quoted"},
        {"unquoted message", 3, " Message 1", "must be quoted"},
        {"quoted answer", 0, R"( "Q","a","b","c","d","A")", "must not be quoted"},
        {"answer E", 1, R"( "Q","a","b","c","d",E)", "A, B, C or D"},
        {"lower-case answer", 1, R"( "Q","a","b","c","d",a)", "A, B, C or D"},
        {"two answer letters", 2, R"( "Q","a","b","c","d",AB)", "A, B, C or D"},
        {"answer with inner blank", 2, R"( "Q","a","b","c","d",A B)", "A, B, C or D"},
        {"missing answer", 0, R"( "Q","a","b","c","d",)", "missing"},
        {"carriage return", 0, " \"Q\",\"a\",\"b\",\"c\",\"d\",A\r", "code 13"},
        {"tab inside quotes", 6, " \"Mess\tage\"", "code 9"},
        {"byte above ASCII", 1, " \"Q\",\"a\xe9\",\"b\",\"c\",\"d\",A", "code 233"},
        {"DEL inside quotes", 2, " \"Q\",\"a\",\"b\x7f\",\"c\",\"d\",A", "code 127"},
    };
    for (const auto& c : cases) {
        // The fixture is built anew for every case, so the replaced line is the only bad one and
        // the reported number can come from nothing else.
        auto lines = fixture_lines();
        lines[c.line_index] = c.replacement;
        const bank_error error = expect_error(join(lines), 3);
        EXPECT_EQ(error.line, c.line_index + 1) << c.what;
        EXPECT_NE(error.reason.find(c.reason_part), std::string::npos) << c.what << ": " << error.reason;
    }
}

TEST(BankLoader, ReportsMissingAndExtraLines) {
    auto lines = fixture_lines();

    auto short_of_a_question = lines;
    short_of_a_question.resize(2);
    bank_error error = expect_error(join(short_of_a_question), 3);
    EXPECT_EQ(error.line, 3);
    EXPECT_NE(error.reason.find("question"), std::string::npos) << error.reason;

    auto short_of_a_message = lines;
    short_of_a_message.pop_back();
    error = expect_error(join(short_of_a_message), 3);
    EXPECT_EQ(error.line, 9);
    EXPECT_NE(error.reason.find("rating message"), std::string::npos) << error.reason;

    // Four question lines where three are expected shift every message down a line.
    error = expect_error(join(lines), 2);
    EXPECT_EQ(error.line, 3);

    auto one_too_many = lines;
    one_too_many.push_back(message_line("Message 7"));
    error = expect_error(join(one_too_many), 3);
    EXPECT_EQ(error.line, 10);
    EXPECT_NE(error.reason.find("extra"), std::string::npos) << error.reason;

    // Only one final newline is forgiven; a second one is an empty tenth line.
    error = expect_error(join(lines) + "\n", 3);
    EXPECT_EQ(error.line, 10);

    // Even an empty text gets a line number, that of the first question it lacks.
    error = expect_error("", 3);
    EXPECT_EQ(error.line, 1);
}

TEST(BankLoader, ReportsTheFirstBadLine) {
    auto lines = fixture_lines();
    lines[4] = R"( "unclosed)";
    lines[1] = R"( "Q","a","b","c","d",Z)";
    EXPECT_EQ(expect_error(join(lines), 3).line, 2);
}

TEST(BankLoader, QuestionCountBoundsTheRecords) {
    const auto lines = fixture_lines();
    const std::vector<std::string> messages_only(lines.begin() + 3, lines.end());
    const loaded_bank bank = expect_loaded(join(messages_only), 0);
    EXPECT_TRUE(bank.question_bank.empty());
    EXPECT_EQ(bank.rating_messages.size(), 6u);

    const bank_error negative = expect_error(join(lines), -1);
    EXPECT_EQ(negative.line, 0);
    EXPECT_NE(negative.reason.find("negative"), std::string::npos) << negative.reason;

    // A huge count must be met by a missing-line report, not by a huge allocation.
    const std::vector<std::string> questions_only(lines.begin(), lines.begin() + 3);
    const bank_error error = expect_error(join(questions_only), 2147483647);
    EXPECT_EQ(error.line, 4);
    EXPECT_NE(error.reason.find("question"), std::string::npos) << error.reason;
}

// A successful load must hand over only fields that could have come from well-formed
// records; a failed one must point at a line that exists or at the first one missing.
void check_outcome(std::string_view text, int count) {
    // Holds for any text as long as `count` is not negative, because that refusal carries no line
    // number and would fail the lower bound of 1.
    const auto result = load_bank(text, count);
    const std::size_t line_total = split_lines(text).size();
    if (!result) {
        const bank_error error = read_refusal(result.error());
        EXPECT_GE(error.line, 1);
        EXPECT_LE(static_cast<std::size_t>(error.line), line_total + 1);
        EXPECT_FALSE(error.reason.empty());
        return;
    }
    const auto& bank = *result;
    ASSERT_EQ(bank.question_bank.size(), static_cast<std::size_t>(count));
    ASSERT_EQ(bank.rating_messages.size(), 6u);
    for (const auto& q : bank.question_bank) {
        EXPECT_TRUE(q.answer_letter >= 'A' && q.answer_letter <= 'D');
        // Quote marks and newlines delimit fields and lines, so finding one inside a stored text
        // would mean that the loader cut the text at the wrong place.
        EXPECT_EQ(q.question_text.find_first_of("\"\n"), std::string::npos);
        for (const std::string& choice : q.choices) EXPECT_EQ(choice.find_first_of("\"\n"), std::string::npos);
    }
    for (const auto& m : bank.rating_messages) {
        EXPECT_EQ(m.find_first_of("\"\n"), std::string::npos);
    }
}

TEST(BankLoader, EveryPrefixOfTheBankIsRejectedUntilTheLastQuote) {
    const std::string_view text = brelmont::bank_text;
    ASSERT_FALSE(text.empty());
    // The length of the bank without its final newline. The prefixes of this length and of the
    // full text must load; one byte less loses the closing quote of the last message.
    const std::size_t complete = text.back() == '\n' ? text.size() - 1 : text.size();
    for (std::size_t n = 0; n <= text.size(); ++n) {
        const auto result = load_bank(text.substr(0, n), quiz_question_count);
        EXPECT_EQ(result.ok(), n >= complete) << "prefix of " << n;
    }
}

TEST(BankLoader, SurvivesRandomDamage) {
    // Characters that stand here more than once are drawn more often, which favours quotes,
    // commas, blanks and newlines, the ones that shape a record. The NUL is added as a char,
    // because a string literal taken as a C string would end at it.
    const std::string alphabet = std::string("\"\", ,  \n\nAAEx\r\t") + '\0' + "\x7f\xff";
    // The fixed seed makes a failure repeatable, since the standard defines the numbers mt19937
    // yields. One more or one fewer call of random() changes every edit that follows.
    std::mt19937 random(20240611u);
    const std::vector<std::string> seeds = {std::string(brelmont::bank_text), join(fixture_lines())};
    const std::vector<int> counts = {quiz_question_count, 3};
    for (std::size_t s = 0; s < seeds.size(); ++s) {
        for (int round = 0; round < 3000; ++round) {
            std::string text = seeds[s];
            const int edits = 1 + static_cast<int>(random() % 4);
            // An erase may take up to three characters, so the text is checked for emptiness
            // before its size is used as a divisor.
            for (int e = 0; e < edits && !text.empty(); ++e) {
                const std::size_t at = random() % text.size();
                const char c = alphabet[random() % alphabet.size()];
                // Overwrites a character, inserts one, or erases one to three; erase stops by
                // itself at the end of the text.
                switch (random() % 3) {
                case 0: text[at] = c; break;
                case 1: text.insert(text.begin() + static_cast<std::ptrdiff_t>(at), c); break;
                default: text.erase(at, 1 + random() % 3); break;
                }
            }
            check_outcome(text, counts[s]);
            // One question fewer makes the loader read the last question's line as a message. The
            // counts become 31 and 2, never negative, as check_outcome requires.
            check_outcome(text, counts[s] - 1);
        }
    }
}

// ---- embedded content ----

bool allowed_character(char c) { return (c >= ' ' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

// `start` is an index from 0, so start + length is the 1-based column of the last blank: a run
// with start 78 and length 2 covers columns 79 and 80.
struct blank_run {
    std::size_t start;
    std::size_t length;
};

// Finds runs of two or more blanks at their full length; single blanks are passed over. "a  b c"
// gives one run with start 1 and length 2. Since j ends past i, the outer loop moves on after
// every run.
std::vector<blank_run> double_blank_runs(const std::string& text) {
    std::vector<blank_run> runs;
    for (std::size_t i = 0; i < text.size();) {
        if (text[i] != ' ') {
            ++i;
            continue;
        }
        std::size_t j = i;
        while (j < text.size() && text[j] == ' ') {
            ++j;
        }
        if (j - i >= 2) {
            runs.push_back({i, j - i});
        }
        i = j;
    }
    return runs;
}

// True when the 1-based character `column` begins a word that follows a blank.
bool word_starts_at(const std::string& text, std::size_t column) {
    // `column` must be 2 or more, because the character before it is read. The cast matters since
    // isalnum is undefined for negative values, which a plain char may hold.
    const std::size_t i = column - 1;
    return i < text.size() && text[i - 1] == ' ' && std::isalnum(static_cast<unsigned char>(text[i]));
}

// Both columns are included. A range that runs past the end of the text counts as not blank.
bool blanks_at(const std::string& text, std::size_t first_column, std::size_t last_column) {
    for (std::size_t c = first_column; c <= last_column; ++c) {
        if (c > text.size() || text[c - 1] != ' ') {
            return false;
        }
    }
    return true;
}

// googletest makes a new object of this class for each test, so a test may change `bank` without
// affecting the next one. When an assertion in SetUp fails, the test body is not run.
class EmbeddedBank : public ::testing::Test {
protected:
    void SetUp() override {
        auto result = load_bank(brelmont::bank_text, quiz_question_count);
        ASSERT_TRUE(result) << result.error();
        bank = std::move(*result);
        ASSERT_EQ(bank.question_bank.size(), static_cast<std::size_t>(quiz_question_count));
        ASSERT_EQ(bank.rating_messages.size(), 6u);
    }

    std::vector<std::string> all_texts() const {
        std::vector<std::string> texts = bank.rating_messages;
        for (const auto& q : bank.question_bank) {
            texts.push_back(q.question_text);
            texts.insert(texts.end(), q.choices.begin(), q.choices.end());
        }
        return texts;
    }

    loaded_bank bank;
};

// Writes the loaded records out again and compares them with the stored lines. This catches what
// the loader would accept in silence, such as extra blanks outside the quotes.
TEST_F(EmbeddedBank, IsStoredAsThirtyEightLinesInTheCanonicalForm) {
    const auto lines = split_lines(brelmont::bank_text);
    ASSERT_EQ(lines.size(), 38u);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        std::string expected;
        if (i < bank.question_bank.size()) {
            const auto& q = bank.question_bank[i];
            expected = " \"" + q.question_text + "\",\"" + q.choices[0] + "\",\"" + q.choices[1] + "\",\"" +
                       q.choices[2] + "\",\"" + q.choices[3] + "\"," + q.answer_letter;
        } else {
            expected = message_line(bank.rating_messages[i - bank.question_bank.size()]);
        }
        EXPECT_EQ(lines[i], expected) << "line " << i + 1;
    }
}

TEST_F(EmbeddedBank, TextsUseOnlyCharactersTheHighlightCanCapitalise) {
    for (const auto& text : all_texts()) {
        EXPECT_FALSE(text.empty());
        // allowed_character takes the range from the blank to Z and the range from a to z. That
        // shuts out the characters between Z and a, such as the underscore and the square
        // brackets, and everything after z.
        for (const char c : text) {
            EXPECT_TRUE(allowed_character(c))
                << "code " << static_cast<int>(static_cast<unsigned char>(c)) << " in: " << text;
        }
        // Needed besides the check above, because the quote mark lies between the blank and Z and
        // so passes it.
        EXPECT_EQ(text.find('"'), std::string::npos) << text;
        // The loader keeps blanks inside quotes, so padding in the bank would become part of the
        // text.
        EXPECT_NE(text.front(), ' ') << text;
        EXPECT_NE(text.back(), ' ') << text;
    }
}

// A question is stored without its '?', which takes one more column. Up to 79 characters it fits
// one row of 80 with the mark; a longer one must fill the rest of row 1 with blanks, so that row 2
// starts with a whole word at column 81.
TEST_F(EmbeddedBank, QuestionsBreakBetweenWords) {
    int long_questions = 0;
    bool has_79 = false;
    bool has_21 = false;
    for (std::size_t n = 0; n < bank.question_bank.size(); ++n) {
        const std::string& text = bank.question_bank[n].question_text;
        const auto runs = double_blank_runs(text);
        SCOPED_TRACE("question " + std::to_string(n + 1) + ": " + text);
        EXPECT_GE(text.size(), 21u);
        EXPECT_LE(text.size(), 135u);
        EXPECT_NE(text.back(), '?');
        has_79 = has_79 || text.size() == 79;
        has_21 = has_21 || text.size() == 21;
        if (text.size() < 80) {
            EXPECT_TRUE(runs.empty());
            continue;
        }
        ++long_questions;
        EXPECT_GE(text.size(), 82u);
        // The only double blank allowed is the one at the row break. The check is fatal because
        // runs[0] is read next.
        ASSERT_EQ(runs.size(), 1u);
        EXPECT_GE(runs[0].length, 2u);
        EXPECT_LE(runs[0].length, 9u);
        EXPECT_EQ(runs[0].start + runs[0].length, 80u) << "the run must end at character 80";
        EXPECT_TRUE(word_starts_at(text, 81));
        EXPECT_LE(text.size() + 1, 160u) << "question and '?' must fit in two rows";
    }
    EXPECT_EQ(long_questions, 8);
    EXPECT_TRUE(has_79) << "no question puts its '?' on column 80";
    EXPECT_TRUE(has_21) << "no question of the shortest length";
}

TEST_F(EmbeddedBank, ChoicesAreDistinctAndFitTheirRow) {
    for (std::size_t n = 0; n < bank.question_bank.size(); ++n) {
        const auto& q = bank.question_bank[n];
        const auto& choices = q.choices;
        for (const auto& choice : choices) {
            EXPECT_GE(choice.size(), 3u) << "question " << n + 1 << ": " << choice;
            EXPECT_LE(choice.size(), 31u) << "question " << n + 1 << ": " << choice;
            EXPECT_TRUE(double_blank_runs(choice).empty()) << "question " << n + 1 << ": " << choice;
            // The choice counts itself, so a result of 1 means that no other choice has the same
            // text. The comparison is exact, including upper and lower case.
            EXPECT_EQ(std::count(choices.begin(), choices.end(), choice), 1) << "question " << n + 1;
        }
    }
}

TEST_F(EmbeddedBank, AnswerLettersAreSpreadOut) {
    std::map<char, int> tally;
    std::size_t run = 0;
    std::size_t longest_run = 0;
    for (std::size_t n = 0; n < bank.question_bank.size(); ++n) {
        const char letter = bank.question_bank[n].answer_letter;
        ++tally[letter];
        // Length of the current run of equal letters: B, B, C gives 1, 2, 1. The test n > 0 comes
        // first so that n - 1 cannot wrap around on the first question.
        run = (n > 0 && bank.question_bank[n - 1].answer_letter == letter) ? run + 1 : 1;
        longest_run = std::max(longest_run, run);
    }
    // Each letter is right equally often, so no letter is a safe guess.
    for (const char letter : std::string("ABCD")) {
        // 32 questions make 8 for each letter. A letter that never occurs is created here with a
        // tally of 0 and fails as well.
        EXPECT_EQ(tally[letter], quiz_question_count / 4) << letter;
    }
    EXPECT_LE(longest_run, 3u);
}

// Four digits as a year, or 0.
long year_of(std::string_view text) {
    if (text.size() != 4 || !std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return 0;
    return std::stol(std::string(text));
}

// A year ("1852") or a date ("March 4, 1856") as a number that sorts by time; 0 for any other text.
long moment(const std::string& choice) {
    // "March 4, 1856" has its blank at 5 and its comma at 7, which leaves a day of one character,
    // and becomes 18560304. A bare "1852" becomes 18520000, ahead of any date in that year. The
    // year counts most and the day least, so comparing two numbers compares the times.
    static const std::vector<std::string> months = {"January",   "February", "March",    "April",
                                                    "May",       "June",     "July",     "August",
                                                    "September", "October",  "November", "December"};
    if (const long year = year_of(choice)) return year * 10000;
    const std::size_t blank = choice.find(' ');
    const std::size_t comma = choice.find(", ");
    // The comma must stand two or three places after the blank, so that the day has one or two
    // characters and the call of stol below stays in range.
    if (blank == std::string::npos || comma == std::string::npos || comma <= blank + 1 || comma > blank + 3) return 0;
    // For an unknown month find returns the end of the list, index 12, so `month` becomes 13 and
    // is turned down below.
    const auto month = std::find(months.begin(), months.end(), choice.substr(0, blank)) - months.begin() + 1;
    const std::string day = choice.substr(blank + 1, comma - blank - 1);
    const long year = year_of(std::string_view(choice).substr(comma + 2));
    if (month > 12 || year == 0 || !std::all_of(day.begin(), day.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return 0;
    return year * 10000 + month * 100 + std::stol(day);
}

TEST_F(EmbeddedBank, YearAndDateChoicesAreInTimeOrder) {
    std::vector<int> dated;
    for (std::size_t n = 0; n < bank.question_bank.size(); ++n) {
        const auto& q = bank.question_bank[n];
        const auto& choices = q.choices;
        std::vector<long> moments;
        for (const auto& choice : choices) moments.push_back(moment(choice));
        // One choice that is neither a year nor a date takes the whole question out of this test,
        // so the order is checked only where all the choices can be compared.
        if (std::count(moments.begin(), moments.end(), 0L) > 0) continue;
        dated.push_back(static_cast<int>(n) + 1);
        for (std::size_t i = 1; i < moments.size(); ++i) {
            EXPECT_LT(moments[i - 1], moments[i])
                << "question " << n + 1 << ": " << choices[i - 1] << " before " << choices[i];
        }
    }
    // Written out, so that a choice the reader cannot parse does not drop out unseen.
    EXPECT_EQ(dated, (std::vector<int>{5, 9, 12, 23}));
}

TEST_F(EmbeddedBank, RatingMessagesFillTheirRows) {
    const auto& m = bank.rating_messages;
    // The first four lengths fit a row of 80. The fifth message takes two rows, and the sixth
    // takes three, with 20 characters on the last. Any rewording of a message must keep these
    // lengths or change them here.
    const std::vector<std::size_t> lengths = {76, 78, 68, 77, 88, 180};
    for (std::size_t i = 0; i < m.size(); ++i) {
        EXPECT_EQ(m[i].size(), lengths[i]) << "message " << i + 1 << ": " << m[i];
    }
    for (std::size_t i = 0; i < 4; ++i) {
        EXPECT_TRUE(double_blank_runs(m[i]).empty()) << "message " << i + 1;
    }

    // Message 5: eight blanks close row 1 so that row 2 starts with a word.
    const auto runs5 = double_blank_runs(m[4]);
    ASSERT_EQ(runs5.size(), 1u) << m[4];
    EXPECT_TRUE(blanks_at(m[4], 73, 80)) << m[4];
    // Index 71 is column 72. A character there that is not blank makes the run exactly the eight
    // blanks of columns 73 to 80.
    EXPECT_NE(m[4][71], ' ');
    EXPECT_TRUE(word_starts_at(m[4], 81));

    // Message 6: row 1 ends on an ordinary blank, row 2 on a run of seven.
    const auto runs6 = double_blank_runs(m[5]);
    ASSERT_EQ(runs6.size(), 1u) << m[5];
    // Indexes 79 and 78 are columns 80 and 79: a single blank closes row 1, so it does not count
    // as a run, and the one run found above must be the one that ends row 2.
    EXPECT_EQ(m[5][79], ' ');
    EXPECT_NE(m[5][78], ' ');
    EXPECT_TRUE(word_starts_at(m[5], 81));
    EXPECT_TRUE(blanks_at(m[5], 154, 160)) << m[5];
    EXPECT_NE(m[5][152], ' ');
    EXPECT_TRUE(word_starts_at(m[5], 161));

    // One message with a comma is enough for the embedded text itself to depend on the rule that a
    // quoted comma does not split a field.
    const auto with_comma = std::count_if(m.begin(), m.end(),
                                          [](const std::string& text) { return text.find(',') != std::string::npos; });
    EXPECT_EQ(with_comma, 1);
}

// ---- the story the quiz asks about ----

std::string file_text(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    EXPECT_TRUE(in) << path;
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The prose of a document as one line: lines that `skip` marks are left out, blank runs become one.
template <typename Skip> std::string prose(const std::string& text, Skip skip) {
    // Words are joined with one blank, also across line ends, so two texts wrapped at different
    // widths come out equal. With headings skipped, "# Title\nA  man\nwent" becomes "A man went".
    std::string out;
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);) {
        if (skip(line)) continue;
        std::istringstream words(line);
        for (std::string word; words >> word;) out += (out.empty() ? "" : " ") + word;
    }
    return out;
}

std::string lower(std::string text) {
    // The lambda takes unsigned char because tolower is undefined for negative values other than
    // EOF. The length stays the same, so positions in the lowered text fit the original.
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
    return text;
}

// The capitalised words of a text that do not open a sentence: the names it speaks of.
std::vector<std::string> names_in(const std::string& text) {
    // "Who won? Then Farrow's men left." gives only "Farrow": "Who" and "Then" open sentences and
    // are passed over, because their capital says nothing about being a name. A name in that place
    // is therefore not found.
    std::vector<std::string> names;
    std::istringstream words(text);
    bool sentence_start = true;
    for (std::string word; words >> word;) {
        // Must be read before the punctuation is stripped below, since the strip removes the mark
        // that ends the sentence.
        const bool ends_sentence = std::string(".!?").find(word.back()) != std::string::npos;
        while (!word.empty() && std::ispunct(static_cast<unsigned char>(word.back()))) word.pop_back();
        if (word.size() > 2 && word.compare(word.size() - 2, 2, "'s") == 0) word.resize(word.size() - 2);
        if (!sentence_start && !word.empty() && std::isupper(static_cast<unsigned char>(word.front()))) {
            names.push_back(word);
        }
        sentence_start = ends_sentence;
    }
    return names;
}

// Adds the story to the loaded bank, once from the document and once from the manual, both reduced
// to one line by prose() so that they can be compared and searched.
class BrelmontStory : public EmbeddedBank {
protected:
    void SetUp() override {
        EmbeddedBank::SetUp();
        const std::string docs = std::string(SCREENS_DIR) + "/..";
        const std::string document = file_text(docs + "/brelmont-story.md");
        const auto heading = [](const std::string& line) { return line.rfind('#', 0) == 0; };
        story = prose(document, heading);

        // The built manual's section of the same name, without its requests.
        const std::string manual = file_text(std::string(MANUAL_DIR) + "/brelmont.6");
        const std::size_t start = manual.find(".SH THE BRELMONT STORY\n");
        ASSERT_NE(start, std::string::npos);
        // When the section is the last one, find returns npos; the count passed to substr is then
        // larger than what is left, and substr stops at the end of the text. Searching from start
        // + 1 steps past the section's own heading.
        const std::size_t end = manual.find("\n.SH ", start + 1);
        manual_story = prose(manual.substr(start, end - start),
                             [](const std::string& line) { return line.rfind('.', 0) == 0; });
    }

    // Finds whole words only, with case: "Ann" is not found in "Annual" but is found in "Ann's",
    // as only letters count as part of a word. After a match inside a longer word the search goes
    // on one character further.
    bool story_has_word(const std::string& word) const {
        for (std::size_t at = story.find(word); at != std::string::npos; at = story.find(word, at + 1)) {
            const auto letter = [&](std::size_t i) {
                return i < story.size() && std::isalpha(static_cast<unsigned char>(story[i]));
            };
            if ((at == 0 || !letter(at - 1)) && !letter(at + word.size())) return true;
        }
        return false;
    }

    std::string story;
    std::string manual_story;
};

TEST_F(BrelmontStory, ManualTellsTheSameStoryAsTheDocument) {
    // Without a minimum length, two empty texts would pass as the same story. The comparison below
    // is literal, so the manual's text may hold no formatting that the document lacks, apart from
    // the lines that start with a dot.
    EXPECT_GT(story.size(), 4000u);
    EXPECT_EQ(manual_story, story);
}

TEST_F(BrelmontStory, TellsEveryRightAnswer) {
    const std::string told = lower(story);
    for (std::size_t n = 0; n < bank.question_bank.size(); ++n) {
        const auto& q = bank.question_bank[n];
        // The loader admits only A to D, so the index lies between 0 and 3.
        const std::string& right = q.choices[static_cast<std::size_t>(q.answer_letter - 'A')];
        EXPECT_NE(told.find(lower(right)), std::string::npos) << "question " << n + 1 << ": " << right;
    }
}

// A player who has read the story meets its events in the same order in the quiz: each right
// answer is told at or after the place in the story that told the one before it.
TEST_F(BrelmontStory, QuestionsFollowTheOrderOfTheStory) {
    const std::string told = lower(story);
    std::size_t at = 0;
    for (std::size_t n = 0; n < bank.question_bank.size(); ++n) {
        const auto& q = bank.question_bank[n];
        const std::string right = lower(q.choices[static_cast<std::size_t>(q.answer_letter - 'A')]);
        const std::size_t found = told.find(right, at);
        ASSERT_NE(found, std::string::npos)
            << "question " << n + 1 << " (" << right << ") is not told after \"" << told.substr(at, 60) << "...\"";
        // The next search starts at this answer, not after it, so two questions in a row may rest
        // on the same passage. Taking the earliest match leaves the most of the story for the
        // questions still to come.
        at = found;
    }
}

TEST_F(BrelmontStory, QuestionsAndMessagesNameOnlyWhatItTells) {
    // The choices are left out, so a wrong answer may name something the story never mentions.
    std::vector<std::string> texts = bank.rating_messages;
    for (const auto& q : bank.question_bank) texts.push_back(q.question_text);
    for (const auto& text : texts) {
        for (const auto& name : names_in(text)) {
            EXPECT_TRUE(story_has_word(name)) << name << " in: " << text;
        }
    }
}

TEST(TitleText, LinesHaveTheirPlacesLengths) {
    // The lengths are exact, so a title line cannot be reworded to another length without a change
    // here. The second notice line's 37 characters include two leading blanks, which leaves 35,
    // the length of the first.
    const std::vector<std::pair<std::string_view, std::size_t>> lines = {
        {brelmont::presentation_line, 23}, {brelmont::byline_name, 11},   {brelmont::year_line, 15},
        {brelmont::notice_line_1, 35},     {brelmont::notice_line_2, 37},
    };
    for (const auto& [text, length] : lines) {
        EXPECT_EQ(text.size(), length) << text;
        for (const char c : text) {
            EXPECT_TRUE(c >= ' ' && c <= '~') << text;
        }
        ASSERT_FALSE(text.empty());
        EXPECT_NE(text.back(), ' ') << text;
    }
    // The second notice line starts two columns left of the first, behind two blanks.
    EXPECT_EQ(brelmont::notice_line_2.substr(0, 3).find_first_not_of(' '), 2u);
    // The second notice line is not in this list because it has to start with blanks.
    for (const auto text :
         {brelmont::presentation_line, brelmont::byline_name, brelmont::year_line, brelmont::notice_line_1}) {
        EXPECT_NE(text.front(), ' ') << text;
    }
}

} // namespace
