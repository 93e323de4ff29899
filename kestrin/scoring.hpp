#pragma once
// Area totals judged against the cut-off scores of each sex.

#include <array>

#include "kestrin/areas.hpp"

namespace kestrin {

enum class sex { male, female };
enum class interest_level { above_95, above_75, little_interest };

struct cutoff {
    double cutoff_95; // always a whole number and a half
    double cutoff_75; // always a whole number
};

struct area_cutoff_row {
    cutoff male;
    cutoff female;
};

// Indexed by area_number; element 0 is unused.
extern const std::array<area_cutoff_row, area_count + 1> area_cutoffs;

interest_level classify_area(sex s, int area_number, int total);

} // namespace kestrin
