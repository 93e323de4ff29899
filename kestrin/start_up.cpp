// Display detection, the title box and the two instruction pages.

#include <array>
#include <string>

#include "console/model/cp437.hpp"
#include "kestrin/kestrin.hpp"

namespace kestrin {

using console::line_end;

namespace {

using namespace console::double_box;
constexpr int box_inside = 35;

// Five rows of 37 characters: box_inside plus a border at each side. The name row keeps that width
// because 14 + 7 + 14 = 35, so a name of another length needs other blanks around it.
std::array<std::string, 5> title_box() {
    const std::string blanks(box_inside, ' ');
    const std::string rule(box_inside, horizontal);
    return {
        top_left + rule + top_right,
        vertical + blanks + vertical,
        vertical + std::string(14, ' ') + "Kestrin" + std::string(14, ' ') + vertical,
        vertical + blanks + vertical,
        bottom_left + rule + bottom_right,
    };
}

struct page_line {
    std::string_view text;
    line_end end;
};

// An 80-character row ends with `stay`: the cursor is already on the next row.
constexpr std::array<page_line, 21> first_page = {{
    {"", line_end::newline},
    {"  This Kestrin will help you define the kinds of work ", line_end::newline},
    {"you are interested in doing.", line_end::newline},
    {"", line_end::newline},
    {"  You will be given an activity which is performed in certain occupations.", line_end::newline},
    {"", line_end::newline},
    {"  You are to decide whether or not you would like to perform the activity ", line_end::newline},
    {"listed.", line_end::newline},
    {"", line_end::newline},
    {"  Read each one carefully and answer as best you can.", line_end::newline},
    {"", line_end::newline},
    {"  You may not be too familiar with all of the activities, some of which require", line_end::newline},
    {"training you may not have had.", line_end::newline},
    {"", line_end::newline},
    {"  If you are not familiar with an activity, try to determine your feelings based", line_end::stay},
    {" upon what you do know.", line_end::newline},
    {"", line_end::newline},
    {"  Disregard considerations of salary, social standing or future advancement.", line_end::newline},
    {"", line_end::newline},
    {"  For each activity decide the degree of your interest or disinterest", line_end::newline},
    {"in that activity, and type the proper response.", line_end::newline},
}};

} // namespace

// show_title writes the question that ask_instructions then waits on, so the two stay in this
// order. An answer of n or N returns to the caller without the pages.
void Kestrin::start_up() {
    colour_display = con.display_is_colour();
    con.init_text_screen();
    con.set_colours(con.page().foreground(), 0);
    con.clear_screen();
    show_title();
    if (ask_instructions()) show_instruction_pages();
}

void Kestrin::show_title() {
    con.move_cursor(8, 21);
    con.set_colours(pick(14, 0), pick(1, 7));
    const auto box = title_box();
    // The box takes rows 8 to 12, and the 5 must match the size of title_box's array. Row 11 is
    // the blank row under the name.
    for (int i = 0; i < 5; ++i) {
        const int row = 8 + i;
        if (row == 11)
            con.move_cursor(row, 21, false);
        else
            con.move_cursor(row, 21);
        con.write_text(box[i], line_end::newline);
    }
    con.set_colours(pick(12, 7), 0);
    // The row numbers only count: these lines follow on from where the last box row's newline left
    // the cursor.
    for (int row = 13; row <= 16; ++row) empty_line();
    con.tab_to(21);
    con.write_text("   Do you need instructions? (Y/N)", line_end::newline);
}

bool Kestrin::ask_instructions() {
    // read_key_in returns one of the four listed characters, so not finding it in "yY" means n or
    // N.
    return std::string_view("yY").find(static_cast<char>(read_key_in("yYnN"))) != std::string_view::npos;
}

void Kestrin::show_instruction_pages() {
    con.clear_screen();
    con.set_colours(3, 0);
    // The 21 lines and the two empty ones after them bring the prompt to the 24th row.
    for (const page_line& line : first_page) con.write_text(line.text, line.end);
    con.set_colours(pick(12, 7), 0);
    empty_line();
    empty_line();
    con.tab_to(20);
    con.write_text("     PRESS ANY KEY TO CONTINUE", line_end::stay);
    con.read_key();

    con.set_colours(pick(3, 7), 0);
    con.clear_screen();
    empty_line();
    empty_line();
    con.write_text("  There is no time limit, but work rapidly.", line_end::newline);
    // The pair 0, 3 is the reverse of the 3, 0 set after it, which makes this one sentence stand
    // out.
    con.set_colours(0, 3);
    con.write_text(" Be sure to answer every item. ", line_end::newline);
    con.set_colours(3, 0);
    for (int row = 5; row <= 7; ++row) empty_line();
    // This sentence is exactly 80 characters long, hence `stay`, as in first_page.
    con.write_text("  When you have completed all 168 items, you will be given further instructions.", line_end::stay);
    con.move_cursor(20, 8);
    con.set_colours(pick(12, 7), 0);
    con.tab_to(20);
    con.write_text("PRESS ANY KEY TO BEGIN", line_end::newline);
    con.read_key();
}

// Loops until a key from `accepted` arrives and beeps at each other one, key_none included. The
// match is case-sensitive, so callers list both cases; an empty `accepted` would never return.
console::key Kestrin::read_key_in(std::string_view accepted) {
    for (;;) {
        console::key k = con.read_key();
        if (k != console::key_none && accepted.find(static_cast<char>(k)) != std::string_view::npos) return k;
        con.beep();
    }
}

} // namespace kestrin
