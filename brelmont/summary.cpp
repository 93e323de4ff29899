// The end of a game: the counts, the rating or the early-stop note, and the offer of another game.

#include "brelmont/brelmont.hpp"

namespace brelmont {

using console::line_end;

void Brelmont::show_summary() {
    con.set_colours(13, 0, 0);
    con.clear_screen();
    empty_line();
    empty_line();
    con.move_cursor(con.page().row(), 27);
    con.write_text("You got", line_end::stay);
    con.write_number(right_count, line_end::stay);
    con.write_text("questions right", line_end::newline);
    con.move_cursor(con.page().row(), 27);
    con.write_text("You got", line_end::stay);
    con.write_number(wrong_count, line_end::stay);
    con.write_text("questions wrong", line_end::newline);
    for (int i = 0; i < 4; ++i) empty_line();

    con.set_colours(15, 0);
    // Must run before the test below, since start_game set rating to 0 and only this call works
    // out the new one.
    choose_rating();
    if (rating > 0) {
        // Ratings count from 1 and the messages from element 0, so rating 6 reads element 5.
        con.write_text(rating_messages[static_cast<std::size_t>(rating - 1)], line_end::newline);
    } else {
        con.write_text("         You only tried", line_end::stay);
        con.write_number(questions_tried, line_end::stay);
        con.write_text("of the", line_end::stay);
        con.write_number(question_count, line_end::stay);
        con.write_text("questions in the Brelmont Quiz.", line_end::newline);
        con.write_text("              I hope you come back later to try the entire quiz.", line_end::newline);
    }
    idle_pause(1000);
    for (int i = 0; i < 4; ++i) empty_line();

    con.set_colours(12, 0);
    // Remembered so that any key other than Y or N repeats the question in the same row; unlike
    // offer_instructions, this loop does not beep.
    const int offer_row = con.page().row();
    for (;;) {
        con.move_cursor(offer_row, 25);
        con.write_text("Would you like to try again? ", line_end::stay);
        wait_key();
        // Back to run, whose loop then calls start_game.
        if (last_key == 'Y' || last_key == 'y') return;
        if (last_key == 'N' || last_key == 'n') {
            con.clear_screen();
            con.write_text("Bye...", line_end::newline);
            con.start_program(console::return_program);
        }
    }
}

// Only a complete game is rated, by its wrong answers; 0 means stopped early.
void Brelmont::choose_rating() {
    // Stopping at question 5 before answering gives 4 tried and no rating. Escape after the answer
    // to question 32 still counts as a complete game. The tests run upwards, so each needs only
    // its upper limit: 3 wrong answers fail the first and give rating 2, and 13 or more give 6.
    if (questions_tried < question_count)
        rating = 0;
    else if (wrong_count < 3)
        rating = 1;
    else if (wrong_count <= 4)
        rating = 2;
    else if (wrong_count <= 6)
        rating = 3;
    else if (wrong_count <= 9)
        rating = 4;
    else if (wrong_count <= 12)
        rating = 5;
    else
        rating = 6;
}

} // namespace brelmont
