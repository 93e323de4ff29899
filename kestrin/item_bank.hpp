#pragma once
// The 168 activity statements and the interest area each one counts towards.

#include <array>
#include <string>
#include <string_view>

namespace kestrin {

struct item_record {
    int item_number;            // 1..168, the asking order
    int item_area;              // area_number 1..14 the answer's points go to
    std::string_view item_text; // the statement, single blanks between words
    int break_words;            // words moved to a second row (0 for one-row items)
};

constexpr int item_count = 168;

extern const std::array<item_record, item_count> item_bank;

// The item as shown from row 1, column 1: number, full stop, blank, text. A two-row
// item carries blanks up to its break so that the rest starts at row 2, column 5.
std::string shown_form(const item_record& item);

} // namespace kestrin
