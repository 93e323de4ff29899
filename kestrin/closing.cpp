// The closing advice and the exit prompt that hands over to RETURN.

#include "kestrin/kestrin.hpp"

namespace kestrin {

using console::line_end;

// Reached from the menu's end choice. It fills a freshly cleared screen with the advice and then
// passes control to exit_prompt, which does not come back, so nothing placed after that call would
// run.
void Kestrin::closing_screen() {
    con.clear_screen();
    con.move_cursor(5, 5);
    con.write_text("Additional sample occupations can be found by turning to the reference", line_end::newline);
    con.write_text("pages of the 'Dictionary of Occupational Titles' (DOT).", line_end::newline);
    empty_line();
    empty_line();
    con.write_text("     With the aid of your parents and guidance counselors, investigate those", line_end::newline);
    con.write_text("occupations which are of interest to you. then, plan your program of", line_end::newline);
    con.write_text("studies to provide as much background and experience as is possible in", line_end::newline);
    con.write_text("preparation for your future.", line_end::newline);
    exit_prompt();
}

// Ends the program on two paths: from closing_screen, and straight from run() when the
// questionnaire is quit. It does not clear the screen, so on the second path the prompt joins what
// the questionnaire left there. For the same reason it sets its own position and colours instead
// of relying on the caller's.
void Kestrin::exit_prompt() {
    con.move_cursor(22, 10);
    con.set_colours(pick(12, 7), 0);
    con.write_text("<PRESS SPACE TO EXIT>", line_end::stay);
    con.read_key();
    // This function and closing_screen are both [[noreturn]], so control must not come back from
    // this call.
    con.start_program(console::return_program);
}

} // namespace kestrin
