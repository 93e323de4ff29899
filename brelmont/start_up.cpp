// The program's order, the title screen, the instruction box and the offer of instructions.

#include <array>
#include <string>
#include <utility>
#include <variant>

#include "brelmont/brelmont.hpp"
#include "brelmont/title_text.hpp"
#include "console/model/cp437.hpp"

namespace brelmont {

using console::line_end;

namespace {

using namespace console::double_box;
// With a corner or side piece at each end this fills the 80 columns.
constexpr int box_line_length = 78;

constexpr std::array<std::string_view, 5> instruction_lines = {
    "  In this quiz you will be asked questions concerning that peculiar chapter",
    "of American history known as 'Brelmont'.  Questions are all multiple",
    "choice.  When you are through, you will be shown how well you did on the",
    "quiz.  You will be told how many questions you got right and how many you",
    "got wrong.  There are 32 questions.",
};

// One whole row of the banner: `text` from `column`, blanks everywhere else.
std::string banner_row(std::string_view text, int column) {
    // column counts from 1 and must not be less: 0 would turn into a huge length. A text of 23
    // characters from column 29 gets 28 blanks before it and 29 after.
    std::string row(static_cast<std::size_t>(column - 1), ' ');
    row += text;
    row.resize(console::page_columns, ' ');
    return row;
}

} // namespace

console::result<void> Brelmont::run() {
    // The title stays up while the bank loads, and the first offer of instructions is written
    // below it. The boxes must be built before start_game, which may draw them.
    show_title();
    build_boxes();
    if (auto loaded = load_question_bank(bank_text); !loaded) return loaded;
    for (;;) {
        start_game();
        run_questions();
        show_summary();
    }
}

void Brelmont::show_title() {
    con.clear_screen();
    con.set_colours(0, 7, 0);
    // 160 characters: the last one, in column 80 of row 2, already moves the cursor to row 3.
    con.write_text(banner_row(presentation_line, 29) + banner_row("THE BRELMONT QUIZ", 31), line_end::newline);
    con.set_colours(10, 0);
    // The newline after the banner leaves row 3 blank, so "by" stands in row 4, the name in row 6
    // and the year in row 8.
    con.tab_to(39);
    con.write_text("by", line_end::newline);
    empty_line();
    con.tab_to(34);
    con.write_text(byline_name, line_end::newline);
    empty_line();
    con.tab_to(32);
    con.write_text(year_line, line_end::newline);
    con.move_cursor(18, 22);
    con.write_text(notice_line_1, line_end::newline);
    empty_line();
    con.tab_to(20);
    con.write_text(notice_line_2, line_end::newline);
}

void Brelmont::build_boxes() {
    // box_line is appended to below, so a second call would double its length without this.
    box_line.clear();
    for (int i = 0; i < box_line_length; ++i) box_line += horizontal;
    box_top = top_left + box_line + top_right;
    box_bottom = bottom_left + box_line + bottom_right;
    box_side = std::string(1, vertical);
}

console::result<void> Brelmont::load_question_bank(std::string_view text) {
    auto loaded = load_bank(text, question_count);
    if (!loaded) return console::failure{"the question bank cannot be read: " + loaded.error()};
    question_bank = std::move(loaded->question_bank);
    rating_messages = std::move(loaded->rating_messages);
    return {};
}

// questions_tried needs no reset here, because run_questions sets it before the first question.
void Brelmont::start_game() {
    right_count = 0;
    wrong_count = 0;
    rating = 0;
    if (offer_instructions()) show_instructions();
}

// Written in the colours in force: the title's at start-up, the summary's on a new game.
bool Brelmont::offer_instructions() {
    for (;;) {
        // Placed again on each pass, so after a wrong key the question is rewritten over itself
        // instead of further down.
        con.move_cursor(22, 24);
        con.write_text("Do you want instructions ? (Y/N)", line_end::stay);
        wait_key();
        if (last_key == 'Y' || last_key == 'y') return true;
        if (last_key == 'N' || last_key == 'n') return false;
        con.beep();
    }
}

void Brelmont::show_instructions() {
    con.set_colours(10, 0);
    con.clear_screen();
    con.set_colours(4, 0);
    // A full row carries the cursor to the next one by itself, hence no newline. The frame takes
    // row 1 for the top, rows 2 to 22 for the sides and row 23 for the bottom.
    con.write_text(box_top, line_end::stay);
    for (int row = 2; row <= 22; ++row) {
        con.move_cursor(row, 1);
        con.write_text(box_side, line_end::stay);
        con.move_cursor(row, 80);
        con.write_text(box_side, line_end::stay);
    }
    // The side piece in column 80 of row 22 left the cursor at row 23, column 1.
    con.write_text(box_bottom, line_end::stay);

    con.set_colours(10, 0);
    con.move_cursor(7, 25);
    con.write_text("Welcome to 'The Brelmont Quiz'.", line_end::newline);
    empty_line();
    for (std::string_view line : instruction_lines) {
        // Keeps the row and changes only the column, to stay clear of the left side. The five
        // lines fall on rows 9, 11, 13, 15 and 17.
        con.move_cursor(con.page().row(), 3);
        con.write_text(line, line_end::newline);
        empty_line();
    }

    con.move_cursor(24, 35);
    con.set_colours(0, 7);
    con.write_text("GOOD LUCK", line_end::stay);
    con.set_colours(7, 0);
    idle_pause(2500);
    // This prompt covers columns 25 to 53 and so overwrites "GOOD LUCK" in columns 35 to 43, once
    // that has been up for two and a half seconds.
    con.move_cursor(24, 25);
    con.write_text("Press a key when you're ready", line_end::stay);
    wait_key();
}

// Callers find the key in last_key, and the next wait replaces it, so it must be tested before
// then. ask_question depends on this: it looks for the escape key that show_correct_answer waited
// for.
void Brelmont::wait_key() { last_key = static_cast<char>(con.read_key()); }

// One count is one millisecond.
void Brelmont::idle_pause(long count) { con.pause(count); }

} // namespace brelmont
