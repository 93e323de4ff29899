#include "kestrin/scoring.hpp"

namespace kestrin {

// Halves and whole numbers are exact in a double, so the comparisons are exact.
const std::array<area_cutoff_row, area_count + 1> area_cutoffs = {{
    {{0, 0}, {0, 0}},
    //  male 95  75    female 95  75
    {{28.5, 21}, {29.5, 21}}, //  1 SCIENCE PROFESSIONAL
    {{24.5, 17}, {23.5, 14}}, //  2 SCIENCE SKILLED
    {{31.5, 24}, {25.5, 14}}, //  3 TECHNICAL PROFESSIONAL
    {{24.5, 16}, {19.5, 11}}, //  4 TECHNICAL SKILLED
    {{29.5, 18}, {24.5, 13}}, //  5 OUTDOOR
    {{29.5, 17}, {25.5, 13}}, //  6 BUSINESS PROFESSIONAL
    {{25.5, 14}, {30.5, 19}}, //  7 BUSINESS SKILLED
    {{22.5, 14}, {30.5, 23}}, //  8 CLERICAL
    {{23.5, 15}, {28.5, 20}}, //  9 LINGUISTIC PROFESSIONAL
    {{21.5, 14}, {23.5, 17}}, // 10 LINGUISTIC SKILLED
    {{25.5, 18}, {33.5, 27}}, // 11 AESTHETIC PROFESSIONAL
    {{23.5, 15}, {31.5, 25}}, // 12 AESTHETIC SKILLED
    {{24.5, 16}, {33.5, 25}}, // 13 SERVICE PROFESSIONAL
    {{21.5, 14}, {27.5, 19}}, // 14 SERVICE SKILLED
}};

interest_level classify_area(sex s, int area_number, int total) {
    const area_cutoff_row& row = area_cutoffs.at(static_cast<std::size_t>(area_number));
    const cutoff& c = s == sex::male ? row.male : row.female;
    if (total > c.cutoff_95) return interest_level::above_95;
    if (total > c.cutoff_75) return interest_level::above_75;
    return interest_level::little_interest;
}

} // namespace kestrin
