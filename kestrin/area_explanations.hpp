#pragma once
// What each interest area means, with sample occupations, for the explanations menu.

#include <array>
#include <string_view>
#include <vector>

namespace kestrin {

struct sample_row {
    std::string_view left_name;  // written at column 1
    std::string_view right_name; // written at column 29; empty when the row has one name
};

struct area_explanation {
    std::string_view heading;                       // at row 3, column 3
    std::vector<std::string_view> description_rows; // rows 5, 6, ... at column 1
    std::vector<sample_row> sample_rows;            // after one empty row
    int key_prompt_row;                             // 23, or 24
    std::string_view key_prompt_text;               // blanks, then "PRESS ANY KEY"
};

extern const std::array<area_explanation, 14> area_explanations;

} // namespace kestrin
