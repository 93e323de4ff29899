#pragma once
// brelmont's program-wide state and its procedures, one phase per source file.

#include <string>
#include <string_view>
#include <vector>

#include "brelmont/bank.hpp"
#include "console/model/console.hpp"

namespace brelmont {

struct Brelmont {
    console::Console& con;
    std::string box_line{};
    std::string box_top{};
    std::string box_bottom{};
    std::string box_side{};
    static constexpr int question_count = 32;
    char last_key = 0;
    // Question n is element n - 1, rating message m element m - 1.
    std::vector<question_record> question_bank{};
    std::vector<std::string> rating_messages{};
    int right_count = 0;
    int wrong_count = 0;
    int rating = 0;
    int questions_tried = 0;

    // The whole program: start-up once, then games until the user declines another, when it
    // starts the next program. Returns only when the quiz cannot be shown.
    console::result<void> run();

    // start_up.cpp
    void show_title();
    void build_boxes();
    // Fails when `text` does not hold question_count questions and the messages.
    console::result<void> load_question_bank(std::string_view text);
    void start_game();
    bool offer_instructions();
    void show_instructions();
    void wait_key();
    void idle_pause(long count);

    // quiz.cpp
    void run_questions();
    // False when the user stopped during question n.
    bool ask_question(int n);
    static char to_capital(char c);
    void right_answer_melody();
    void show_correct_answer(const question_record& question);
    void highlight_choice(int row, std::string_view text);

    // summary.cpp
    // Returns when the user wants another game; otherwise ends the program.
    void show_summary();
    void choose_rating();

    void empty_line() { con.write_text("", console::line_end::newline); }
};

} // namespace brelmont
