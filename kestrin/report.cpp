// The sex question, the printer question and the two results pages, on screen and printer.

#include <vector>

#include "kestrin/kestrin.hpp"

namespace kestrin {

using console::line_end;

namespace {

// Holds whatever differs between the two sexes' reports, spacing included, so show_results can
// follow one path for both. Screen headings are single strings with blanks inside that carry the
// text over to the second row, while the printer gets the same heading as two separate lines.
struct report_texts {
    std::string_view heading_95;
    int above_band_95; // the row above the 95% page's band
    std::string_view printer_heading_95_first;
    std::string_view printer_heading_95_second;
    int printer_lines_before_95;
    std::string_view no_interest_screen;
    std::string_view no_interest_printer;
    std::string_view heading_75;
    std::string_view printer_heading_75_first;
    std::string_view printer_heading_75_second;
    // Used for the screen and the printer alike, so a change moves the closing line on both.
    int lines_before_closing;
    std::string_view closing_line;
    std::string_view prompt_95;
    std::string_view prompt_75;
};

// The two sexes' texts differ in more than the word, and the printer's in places too.
constexpr report_texts male_texts = {
    "   Your interests are greater than 95% of other males in the following occu-    pational areas:",
    1,
    "   Your interests are greater than 95% of other males in the following occu-",
    "pational areas:",
    1,
    "  You have no interests above the 95% level",
    "  You have no interests above then 95% level",
    "   Your interests are greater than 75% of other males in the following occu-    pational areas",
    "Your interests are greater than 75% of other males in the following occu-",
    "pational areas",
    2,
    "    All other areas are occupations in which you have little interest",
    "TYPE C TO CONTINUE",
    "TYPE C TO CONTINUE",
};

// Must list its values in the order of the struct's fields, because they are matched by position.
// Many neighbours are strings, so swapping two of them would still compile.
constexpr report_texts female_texts = {
    "  Your interests are greater than 95% of other females in the following occu-   pational areas",
    2,
    "  Your interests are greater than 95% of other females in the following occu-",
    "pational areas",
    2,
    "  You have no interests above the 95% level",
    "  You have no interests above the 95% level",
    "   Your interests are greater than 75% of other females in the following occu-  pational areas",
    "Your interests are greater than 75% of other females in the following  occu-",
    "pational areas",
    3,
    "    All other areas are in occupations which you have little interest in",
    "TYPE C TO CONTINUE",
    "  TYPE C TO CONTINUE",
};

} // namespace

// The answer selects both the texts and the thresholds, since show_results passes it on to
// classify_area. It is not stored, so each review asks for it again.
sex Kestrin::ask_sex() {
    con.clear_screen();
    con.move_cursor(5, 1);
    con.write_text("Your profile compares your interests with those of others at your present       "
                   "educational level and of your sex",
                   line_end::newline);
    empty_line();
    empty_line();
    con.set_colours(pick(12, 7), 0);
    con.write_text("      PLEASE ENTER YOUR SEX: (M/F):", line_end::newline);
    console::key k = read_key_in("MmFf");
    // read_key_in lets through just the four listed keys, so whatever is not an M here is an F.
    return k == 'M' || k == 'm' ? sex::male : sex::female;
}

bool Kestrin::ask_printer_output() {
    con.clear_screen();
    con.set_colours(pick(15, 7), pick(1, 0));
    empty_line();
    con.write_text("Output results to printer? <Y/N> ", line_end::stay);
    console::key k = read_key_in("YNyn");
    return k == 'Y' || k == 'y';
}

// Holds a results page on the screen until C is typed in either case. Each turn of the loop sets
// the position again, because writing the prompt with a newline moves the cursor off row 23;
// without that, every wrong key would put another prompt further down.
void Kestrin::wait_for_continue(std::string_view prompt) {
    for (;;) {
        con.move_cursor(23, 1);
        con.set_colours(pick(12, 7), 0);
        con.write_text(prompt, line_end::newline);
        console::key k = con.read_key();
        if (k == 'c' || k == 'C') return;
        con.beep();
    }
}

// Asks its two questions, sorts the areas into two lists, then shows a page for each list while
// sending the same findings to the printer side. It runs once after the questionnaire and again
// for each review from the menu. It reads area_totals without changing them, so it can be
// repeated.
void Kestrin::show_results() {
    const sex s = ask_sex();
    const report_texts& t = s == sex::male ? male_texts : female_texts;
    const bool printer_output = ask_printer_output();

    // Each area has one level, so it lands in at most one list: an area above 95% is not repeated
    // on the 75% page. Areas at neither level are left to the closing line. Going from 1 to 14
    // keeps both lists in area order.
    std::vector<int> list_95, list_75;
    for (int area = 1; area <= area_count; ++area) {
        interest_level level = classify_area(s, area, area_totals[static_cast<std::size_t>(area)]);
        if (level == interest_level::above_95) list_95.push_back(area);
        if (level == interest_level::above_75) list_75.push_back(area);
    }

    // On request to the printer; either way it is the report the terminal keeps at the end.
    auto print = [&](std::string_view text, line_end end) {
        // Both branches pass on the same text and line ending, so output meant for the printer
        // belongs in this helper and not in a direct printer_write, which would ignore the user's
        // answer.
        if (printer_output)
            con.printer_write(text, end);
        else
            con.printer_withhold(text, end);
    };
    auto print_line = [&](std::string_view text) { print(text, line_end::newline); };
    auto print_empty_lines = [&](int count) {
        for (int i = 0; i < count; ++i) print_line("");
    };
    // The text, blanks to column 80 of the band's second row, and an empty row below.
    auto heading_band = [&](std::string_view heading, int row_above) {
        con.set_colours(pick(15, 7), pick(1, 0));
        // The empty line written from row_above brings the cursor to the next row, where the band
        // starts: with row_above 1 the heading takes rows 2 and 3.
        con.move_cursor(row_above, 1);
        empty_line();
        con.write_text(heading, line_end::stay);
        con.tab_to(80);
        con.write_text(" ", line_end::newline);
        con.set_colours(pick(2, 7), 0);
    };

    // Each name on the screen, then on the printer.
    auto list_areas = [&](const std::vector<int>& areas) {
        for (int area : areas) {
            std::string_view name = area_names[static_cast<std::size_t>(area)];
            con.write_text(name, line_end::newline);
            print_line(name);
        }
    };

    // ask_printer_output leaves the band's background set on a colour display. This puts the
    // background back to 0 before the screen is cleared and keeps the foreground as it is.
    con.set_colours(con.page().foreground(), 0);
    con.clear_screen();
    heading_band(t.heading_95, t.above_band_95);
    // Screen and printer calls may be mixed from here on, as each output keeps its own sequence,
    // but the order within each one decides how its page looks.
    print_empty_lines(t.printer_lines_before_95);
    print_line(t.printer_heading_95_first);
    print_line(t.printer_heading_95_second);
    print_empty_lines(2);
    empty_line();
    empty_line();
    list_areas(list_95);
    // The 95% page says so when it has nothing to list. The 75% page has no such message and goes
    // straight on to its closing line.
    if (list_95.empty()) {
        con.write_text(t.no_interest_screen, line_end::newline);
        print_line(t.no_interest_printer);
    }
    wait_for_continue(t.prompt_95);

    con.clear_screen();
    // The 75% band has the same row for both sexes, unlike the 95% band, whose row comes from the
    // texts.
    heading_band(t.heading_75, 2);
    print_empty_lines(2);
    print_line(t.printer_heading_75_first);
    print_line(t.printer_heading_75_second);
    print_empty_lines(2);
    empty_line();
    empty_line();
    list_areas(list_75);
    for (int i = 0; i < t.lines_before_closing; ++i) empty_line();
    con.write_text(t.closing_line, line_end::newline);
    print_empty_lines(t.lines_before_closing);
    print_line(t.closing_line);
    // The form feed ends the printed page, and staying on the line keeps a newline from opening
    // the next page. It is sent before the last wait, so the report is complete while the user is
    // still reading the screen.
    print("\f", line_end::stay);
    wait_for_continue(t.prompt_75);
}

} // namespace kestrin
