#pragma once
// kestrin's program-wide state and its procedures, one phase per source file.

#include <array>
#include <optional>
#include <string_view>

#include "console/model/console.hpp"
#include "kestrin/scoring.hpp"

namespace kestrin {

enum class questionnaire_result { completed, quit };

struct Kestrin {
    console::Console& con;
    bool colour_display = true;
    // Indexed by area_number 1..14; element 0 is unused.
    std::array<int, 15> area_totals{};

    // The whole program: start-up, questionnaire, results, menu, and the way out.
    [[noreturn]] void run();

    // start_up.cpp
    void start_up();
    void show_title();
    bool ask_instructions();
    void show_instruction_pages();

    // questionnaire.cpp
    questionnaire_result run_questionnaire();
    std::optional<int> read_response();
    bool quit_confirmation();
    void completion_screen();
    void flush_keys();

    // report.cpp
    sex ask_sex();
    bool ask_printer_output();
    void show_results();
    void wait_for_continue(std::string_view prompt);

    // menu.cpp
    [[noreturn]] void area_menu();
    void draw_menu();
    int read_menu_choice();
    void show_area_explanation(int area_number);

    // closing.cpp
    [[noreturn]] void closing_screen();
    [[noreturn]] void exit_prompt();

    // The colour for this display: the first on a colour display, the second on a monochrome one.
    int pick(int colour, int monochrome) const { return colour_display ? colour : monochrome; }
    // Waits until a key of `accepted` is typed, beeping at every other key.
    console::key read_key_in(std::string_view accepted);
    void empty_line() { con.write_text("", console::line_end::newline); }
};

} // namespace kestrin
