#pragma once
// The ways to each kind of prompt of both programs, from the start; each is true once the prompt
// is on the screen and waiting.

#include <string>

#include "kestrin/item_bank.hpp"
#include "tests/e2e/reliability_run.hpp"

namespace e2e {

inline bool reach_kestrin_item_1(pty_session& p) {
    if (!wait_for_title(p)) return false;
    p.send("n");
    return p.wait_until([&] { return shows_item(p.screen(), 1); });
}

inline bool reach_kestrin_quit_prompt(pty_session& p) {
    if (!reach_kestrin_item_1(p)) return false;
    p.send_escape();
    return p.wait_for_text(15, 22, "Do you really want to quit now?  <Y/N> ");
}

// "Y" to the quit question: the page that waits for the key that ends the program.
inline bool reach_kestrin_exit_prompt(pty_session& p) {
    if (!reach_kestrin_quit_prompt(p)) return false;
    p.send("Y");
    return p.wait_for_text(22, 10, "<PRESS SPACE TO EXIT>");
}

// The ratings typed on the way to the completion screen, item 1 first.
inline std::string completion_ratings() {
    std::string keys;
    for (int n = 1; n <= kestrin::item_count; ++n) keys += static_cast<char>('1' + n % 4);
    return keys;
}

inline bool reach_kestrin_completion(pty_session& p) {
    if (!reach_kestrin_item_1(p)) return false;
    p.send(completion_ratings());
    return p.wait_for_text(7, 27, "TYPE R TO SEE YOUR RESULTS");
}

inline bool reach_kestrin_sex_prompt(pty_session& p) {
    if (!reach_kestrin_completion(p)) return false;
    p.send("r");
    return p.wait_for_text(9, 7, "PLEASE ENTER YOUR SEX: (M/F):");
}

// The explanations menu's read_line, through both results pages, male, with no printer.
inline bool reach_kestrin_menu(pty_session& p) {
    if (!reach_kestrin_sex_prompt(p)) return false;
    p.send("mncc");
    return p.wait_for_text(23, 1, "Enter choice: ");
}

inline bool reach_brelmont_question_1(pty_session& p) {
    if (!wait_for_first_prompt(program::brelmont, p)) return false;
    p.send("n");
    return p.wait_until([&] { return shows_question(p.screen(), 1); });
}

// Question 1 answered "A", right or wrong: the prompt to go on.
inline bool reach_brelmont_continue_prompt(pty_session& p) {
    if (!reach_brelmont_question_1(p)) return false;
    p.send("A");
    return p.wait_for_text(23, 17, "Press <ESC> to quit, <Space Bar> to continue.");
}

// Esc at question 1, then the summary's offer of another game.
inline bool reach_brelmont_replay_offer(pty_session& p) {
    if (!reach_brelmont_question_1(p)) return false;
    p.send_escape();
    return p.wait_for_text(15, 25, "Would you like to try again? ");
}

// The instruction page's GOOD LUCK, shown for the 2.5 s pause before its key prompt.
inline bool reach_brelmont_good_luck(pty_session& p) {
    if (!wait_for_first_prompt(program::brelmont, p)) return false;
    p.send("y");
    return p.wait_for_text(24, 35, "GOOD LUCK");
}

} // namespace e2e
