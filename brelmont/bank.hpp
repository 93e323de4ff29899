#pragma once
// The quiz's questions and rating messages: the embedded text and its loader.

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "console/model/result.hpp"

namespace brelmont {

struct question_record {
    std::string question_text;          // without its closing question mark
    std::array<std::string, 4> choices; // choice_a to choice_d: the texts of choices "A" to "D"
    char answer_letter;                 // 'A'..'D'
};

struct loaded_bank {
    std::vector<question_record> question_bank; // question n is element n - 1
    std::vector<std::string> rating_messages;   // message m is element m - 1
};

constexpr int rating_message_count = 6;

// Reads question_count question lines, then the six rating messages; a failure names the
// 1-based line at fault first: "line 3: ...".
console::result<loaded_bank> load_bank(std::string_view text, int question_count);

// The bank as embedded in the program, one record per line.
extern const std::string_view bank_text;

} // namespace brelmont
