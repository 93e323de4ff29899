// The 168 items, the response panel, the quit question and the completion screen.

#include <array>
#include <string>

#include "kestrin/item_bank.hpp"
#include "kestrin/kestrin.hpp"

namespace kestrin {

using console::line_end;

namespace {

constexpr std::array<std::string_view, 9> response_panel = {
    "                          ", "  (1) DISLIKE VERY MUCH   ", "  (2) DISLIKE MODERATELY  ",
    "  (3) LIKE MODERATELY     ", "  (4) LIKE VERY MUCH      ", "                          ",
    "  <ESC> QUIT PROGRAM      ", "                          ", "  ENTER YOUR RESPONSE:    ",
};
constexpr int panel_row = 5;
constexpr int panel_column = 28;

// 50 Hz for a tenth of a tick: a short click.
constexpr double click_hz = 50;
constexpr double click_ticks = 0.1;

} // namespace

questionnaire_result Kestrin::run_questionnaire() {
    con.clear_screen();
    area_totals.fill(0);

    con.set_colours(pick(3, 7), pick(1, 0));
    for (std::size_t i = 0; i < response_panel.size(); ++i) {
        if (i + 1 == response_panel.size() && colour_display) con.set_colours(12, 1);
        con.move_cursor(panel_row + static_cast<int>(i), panel_column);
        con.write_text(response_panel[i], line_end::newline);
    }

    con.set_colours(pick(2, 7), 0);
    con.move_cursor(1, 1, false);
    for (const item_record& item : item_bank) {
        con.write_text(shown_form(item), line_end::newline);
        std::optional<int> points = read_response();
        if (!points) return questionnaire_result::quit;
        area_totals[static_cast<std::size_t>(item.item_area)] += *points;
    }
    completion_screen();
    return questionnaire_result::completed;
}

std::optional<int> Kestrin::read_response() {
    for (;;) {
        // The hidden cursor waits behind the panel's prompt, so that the text the terminal keeps
        // after a quit leaves that prompt out; every item is written from an explicit row 1.
        con.move_cursor(panel_row + static_cast<int>(response_panel.size()) - 1, panel_column + 22, false);
        console::key k = con.read_key();
        if (k == console::key_escape) {
            if (quit_confirmation()) return std::nullopt;
            continue;
        }
        if (k < '1' || k > '4') {
            con.beep();
            continue;
        }
        con.move_cursor(1, 1, false);
        con.set_colours(2, 0);
        con.write_text(std::string(160, ' '), line_end::stay);
        con.move_cursor(1, 1, false);
        con.play_tone(click_hz, click_ticks);
        return k - '1';
    }
}

bool Kestrin::quit_confirmation() {
    con.move_cursor(15, 22);
    con.write_text("Do you really want to quit now?  <Y/N> ", line_end::stay);
    console::key k = read_key_in("YNyn");
    if (k == 'Y' || k == 'y') return true;
    con.move_cursor(15, 10);
    con.write_text(std::string(50, ' '), line_end::newline);
    return false;
}

// Keys typed ahead during the last items must not answer the next prompt.
void Kestrin::flush_keys() {
    while (con.poll_key()) {
    }
}

void Kestrin::completion_screen() {
    con.clear_screen();
    flush_keys();
    con.move_cursor(con.page().row(), 20);
    con.write_text("This completes the question portion of the", line_end::newline);
    empty_line();
    con.tab_to(20);
    con.write_text("Kestrin", line_end::newline);
    for (int row = 4; row <= 6; ++row) empty_line();
    if (colour_display) con.set_colours(12, 0);
    con.tab_to(27);
    con.write_text("TYPE R TO SEE YOUR RESULTS", line_end::newline);
    read_key_in("Rr");
    if (colour_display) con.set_colours(2, 0);
}

} // namespace kestrin
