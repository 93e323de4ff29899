/*
 * Lists the pictures to be made, each with a function that runs one of two programs on a fixed
 * string of keys and returns its screen. The longer key strings are built from the programs' own
 * item and question banks, so they follow a change in either. Nothing is drawn at random here, so
 * the keys are the same each time.
 */
#include "tools/gallery.hpp"

#include <variant>

#include "brelmont/bank.hpp"
#include "kestrin/item_bank.hpp"
#include "testing/scripted_run.hpp"

namespace tools {
namespace {

using scripted::brelmont_screen;
using scripted::kestrin_screen;

// The answer to each question: right, except every fifth one.
std::string quiz_answers(int questions) {
    // The questions are indexed without a check, so `questions` must not exceed the bank's size.
    // The largest number asked for here is 32.
    const auto bank = brelmont::load_bank(brelmont::bank_text, 32).value().question_bank;
    std::string keys;
    for (int n = 0; n < questions; ++n) {
        char right = bank[static_cast<std::size_t>(n)].answer_letter;
        // Every fifth answer, from n = 4, moves on one letter and wraps round, so it is wrong for
        // any letter: B gives C, and D gives (3 + 1) % 4 = 0, which is A.
        keys += n % 5 == 4 ? static_cast<char>('A' + (right - 'A' + 1) % 4) : right;
        // Each question takes two keys. Five questions make ten, and the wrong-answer picture
        // keeps only nine, leaving out the space after the fifth answer.
        keys += ' ';
    }
    return keys;
}

// A user keen on science and technical work, lukewarm elsewhere.
std::string sample_ratings() {
    std::string keys;
    for (const auto& item : kestrin::item_bank) {
        int area = item.item_area;
        // The first condition that holds decides. Areas outside 1 to 4, 9 and 11 get 2 for item
        // numbers divisible by three and 1 for the rest.
        char rating = area <= 2                   ? '4'
                      : area <= 4                 ? '3'
                      : area == 11 || area == 9   ? '3'
                      : item.item_number % 3 == 0 ? '2'
                                                  : '1';
        keys += rating;
    }
    return keys;
}

} // namespace

std::vector<gallery_screen> gallery() {
    // The lambdas below capture this string by value, because they are called after this function
    // has returned.
    const std::string answered = "n" + sample_ratings() + "r";
    return {
        {"kestrin-title", "kestrin: the title", [] { return kestrin_screen(""); }},
        {"kestrin-instructions", "kestrin: the first instruction page", [] { return kestrin_screen("y"); }},
        {"kestrin-item", "kestrin: an activity to rate", [] { return kestrin_screen("n1342"); }},
        {"kestrin-results", "kestrin: the areas above the 95% level",
         [answered] { return kestrin_screen(answered + "fn"); }},
        {"kestrin-menu", "kestrin: the explanations menu", [answered] { return kestrin_screen(answered + "fncc"); }},
        {"kestrin-area", "kestrin: one area explained", [answered] { return kestrin_screen(answered + "fncc1\r"); }},
        {"brelmont-title", "brelmont: the title", [] { return brelmont_screen(""); }},
        {"brelmont-instructions", "brelmont: the instructions", [] { return brelmont_screen("y"); }},
        {"brelmont-question", "brelmont: a question", [] { return brelmont_screen("yx" + quiz_answers(4)); }},
        {"brelmont-wrong", "brelmont: a wrong answer and the right one highlighted",
         [] { return brelmont_screen("n" + quiz_answers(5).substr(0, 9)); }},
        {"brelmont-summary", "brelmont: the score and its rating",
         [] { return brelmont_screen("n" + quiz_answers(32)); }},
    };
}

} // namespace tools
