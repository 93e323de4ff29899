// The explanations menu and the explanation screens.

#include <array>

#include "kestrin/area_explanations.hpp"
#include "kestrin/kestrin.hpp"
#include "kestrin/menu_entry.hpp"

namespace kestrin {

using console::line_end;

namespace {

// The first literal is padded with blanks to the width of an 80-column row, so the second one
// begins at the start of the next row. Rewording the first part means adjusting its blanks.
constexpr std::string_view menu_heading =
    "   For a brief explanation of your interest areas and a few samples of          "
    "occupations in that area, type the number of your choice.";

// An empty text is an empty row.
constexpr std::array<std::string_view, 17> menu_lines = {
    "(1)  Science Professional",
    "(2)  Science Skilled",
    "(3)  Technical Professional",
    "(4)  Technical Skilled",
    "(5)  Outdoor",
    "(6)  Business Professional",
    "(7)  Business Skilled",
    "(8)  Clerical",
    "(9)  Linguistic Professional",
    "(10) Linguistic Skilled",
    "(11) Aesthetic Professional",
    "(12) Aesthetic Skilled",
    "(13) Service Professional",
    "(14) Service Skilled",
    "",
    "(15) Review interest areas",
    "(16) End program",
};

// These two numbers must agree with the last two texts of menu_lines, and end_choice also with
// menu_choice_count, which bounds what menu_choice_of accepts. Numbers below review_choice are
// taken as area numbers.
constexpr int review_choice = 15;
constexpr int end_choice = 16;
constexpr int right_name_column = 29;

} // namespace

// Redraws the menu after each explanation or review, because both of them clear the screen. The
// loop has no exit of its own; the way out is closing_screen, which never returns.
void Kestrin::area_menu() {
    for (;;) {
        draw_menu();
        int choice = read_menu_choice();
        if (choice == end_choice) closing_screen();
        // A review asks for the sex and the printer again and classifies the unchanged area_totals
        // afresh, so another answer to the sex question can give other lists.
        if (choice == review_choice)
            show_results();
        else
            show_area_explanation(choice);
    }
}

// Draws everything except the prompt, which read_menu_choice writes. The two share the colour: the
// last call here sets the one that the prompt appears in.
void Kestrin::draw_menu() {
    con.clear_screen();
    con.set_colours(pick(15, 7), pick(1, 0));
    con.move_cursor(1, 1);
    con.write_text(menu_heading, line_end::stay);
    // Carries the heading's background to the end of its second row, so that on a colour display
    // the band has a straight right edge.
    con.tab_to(80);
    con.write_text(" ", line_end::newline);
    con.set_colours(pick(2, 7), 0);
    empty_line();
    for (std::string_view line : menu_lines) con.write_text(line, line_end::newline);
    con.set_colours(pick(12, 7), 0);
}

// Asks until menu_choice_of accepts the entry, so the caller gets a number from 1 to 16. It
// returns with the normal text colour set, and show_area_explanation relies on that because it
// sets no colours itself.
int Kestrin::read_menu_choice() {
    for (;;) {
        // Placed inside the loop so that a repeated prompt lands on the same row and not below the
        // refused entry.
        con.move_cursor(23, 1);
        std::string entry = con.read_line("Enter choice: ");
        con.set_colours(pick(2, 7), 0);
        if (std::optional<int> choice = menu_choice_of(entry)) return *choice;
        con.beep();
        // Restores the prompt's colour before asking again. A monochrome display uses 7 for both
        // prompt and text, so it needs no change.
        if (colour_display) con.set_colours(12);
    }
}

// Lays out one area's record on a cleared screen, counting rows as it goes, so longer descriptions
// push the samples down. The key prompt does not follow that count: its row comes from the record
// and has to lie below the last sample. After a key is pressed, area_menu draws the menu again.
void Kestrin::show_area_explanation(int area_number) {
    // Area numbers start at 1 and the array at 0. The caller has already taken out choices 15 and
    // 16, leaving 1 to 14; at() would throw std::out_of_range for a number outside that range.
    const area_explanation& e = area_explanations.at(static_cast<std::size_t>(area_number - 1));
    con.clear_screen();
    con.move_cursor(3, 3);
    con.write_text(e.heading, line_end::newline);
    int row = 5;
    for (std::string_view text : e.description_rows) {
        con.move_cursor(row++, 1);
        con.write_text(text, line_end::stay);
    }
    // Leaves the empty row between description and samples: three description rows fill 5 to 7,
    // row then stands at 8, and the first sample goes to row 9.
    ++row;
    for (const sample_row& sample : e.sample_rows) {
        con.move_cursor(row, 1);
        con.write_text(sample.left_name, line_end::stay);
        if (!sample.right_name.empty()) {
            con.move_cursor(row, right_name_column);
            con.write_text(sample.right_name, line_end::stay);
        }
        ++row;
    }
    con.move_cursor(e.key_prompt_row, 1);
    // Row 24 is the last that does not scroll: nothing may go below it.
    con.write_text(e.key_prompt_text, e.key_prompt_row < 24 ? line_end::newline : line_end::stay);
    con.read_key();
}

} // namespace kestrin
