// One game's questions: the question screen, the answer, the feedback and the way on.

#include <array>
#include <string>

#include "brelmont/brelmont.hpp"

namespace brelmont {

using console::line_end;

namespace {

constexpr char escape = static_cast<char>(console::key_escape);
constexpr std::array<std::string_view, 4> choice_labels = {"A. ", "B. ", "C. ", "D. "};

// The row of choice 0..3, "A".."D": 9, 11, 13, 15.
int choice_row(int index) { return 9 + 2 * index; }

} // namespace

void Brelmont::run_questions() {
    questions_tried = question_count;
    for (int n = 1; n <= question_count; ++n)
        if (!ask_question(n)) return;
}

bool Brelmont::ask_question(int n) {
    const question_record& question = question_bank[static_cast<std::size_t>(n - 1)];
    con.set_colours(11, 0, n % 16);
    con.clear_screen();
    con.move_cursor(2, 34);
    con.write_text("Question # ", line_end::stay);
    con.write_number(n, line_end::newline);

    // Shorter questions are centred; longer ones carry the blanks that break them at a word.
    const int length = static_cast<int>(question.question_text.size());
    con.move_cursor(5, length < console::page_columns ? 40 - length / 2 : 1);
    con.set_colours(14, 0);
    con.write_text(question.question_text, line_end::stay);
    con.write_text("?", line_end::newline);
    empty_line();

    con.set_colours(10, 0);
    // The question took one or two rows; the choices start at row 9 either way.
    con.move_cursor(8, 1);
    empty_line();
    for (std::size_t i = 0; i < question.choices.size(); ++i) {
        con.move_cursor(con.page().row(), 24);
        con.write_text(choice_labels[i], line_end::stay);
        con.write_text(question.choices[i], line_end::newline);
        if (i < 3) empty_line();
    }
    for (int i = 0; i < 3; ++i) empty_line();

    con.set_colours(11, 0);
    con.move_cursor(20, 27);
    con.write_text("Press <A> <B> <C> <D>  <", line_end::stay);
    con.write_text(" >", line_end::newline);

    char answer_key = 0;
    for (;;) {
        con.move_cursor(20, 51);
        wait_key();
        answer_key = to_capital(last_key);
        con.write_text(std::string(1, answer_key), line_end::stay);
        if (answer_key >= 'A' && answer_key <= 'D') break;
        if (answer_key == escape) {
            questions_tried = n - 1;
            return false;
        }
    }

    if (answer_key == question.answer_letter) {
        ++right_count;
        right_answer_melody();
    } else {
        ++wrong_count;
        con.move_cursor(21, 35);
        con.set_colours(0, 11);
        con.write_text("WRONG", line_end::newline);
        con.set_colours(11, 0);
        con.play_tone(130, 20);
        idle_pause(2000);
    }
    show_correct_answer(question);

    if (last_key == escape) {
        questions_tried = n;
        return false;
    }
    return true;
}

// ASCII codes above "Z" drop by 32: "a".."z" become capitals, and "{" becomes "[" too. A code page
// 437 character beyond ASCII stays itself: 32 codes below "ä" (0x84) lies "d", another key.
char Brelmont::to_capital(char c) {
    const auto code = static_cast<unsigned char>(c);
    return code > 'Z' && code < 0x80 ? static_cast<char>(code - 32) : c;
}

// Six rising sweeps, 440 to 1000 Hz in steps of 20, a tenth of a tick each.
void Brelmont::right_answer_melody() {
    for (int sweep = 0; sweep < 6; ++sweep)
        for (int frequency = 440; frequency <= 1000; frequency += 20) con.play_tone(frequency, 0.1);
}

void Brelmont::show_correct_answer(const question_record& question) {
    con.set_colours(12, 0);
    con.move_cursor(22, 28);
    con.write_text("The correct answer is: ", line_end::stay);
    con.write_text(std::string(1, question.answer_letter), line_end::newline);
    const int index = question.answer_letter - 'A';
    highlight_choice(choice_row(index), question.choices[static_cast<std::size_t>(index)]);
    con.set_colours(13, 0);
    con.move_cursor(23, 17);
    con.write_text("Press <ESC> to quit, <Space Bar> to continue.", line_end::stay);
    wait_key();
}

// The choice rewritten in capitals on a bar exactly as long as its text.
void Brelmont::highlight_choice(int row, std::string_view text) {
    con.move_cursor(row, 27);
    con.set_colours(0, 11);
    for (char c : text) con.write_text(std::string(1, to_capital(c)), line_end::stay);
    con.set_colours(11, 0);
}

} // namespace brelmont
