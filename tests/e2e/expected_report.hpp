#pragma once
// kestrin's results report as its printer receives it, worked out here from the area totals:
// each area judged against its sex's cut-offs, the lists written with that sex's printer texts.

#include <array>
#include <string>
#include <vector>

#include "kestrin/scoring.hpp"

namespace e2e {

// Indexed by area number 1..14; element 0 is unused.
using area_totals = std::array<int, 15>;

struct area_lists {
    std::vector<int> above_95; // area numbers, in order
    std::vector<int> above_75;
};

area_lists judge_areas(kestrin::sex sex, const area_totals& totals);

// The report's bytes: CR LF line ends and one form feed at the very end.
std::string expected_printout(kestrin::sex sex, const area_lists& lists);

// The report as the terminal keeps it: the printout's lines, without its form feed.
std::string kept_report(kestrin::sex sex, const area_lists& lists);

} // namespace e2e
