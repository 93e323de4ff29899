/*
 * Holds the upper-case area names that show_results lists on the screen and sends to the printer.
 */
#include "kestrin/areas.hpp"

namespace kestrin {

// A name's position ties it to the total at the same index in area_totals, so moving a name
// relabels another area's score. The empty first entry lets area number 1 index its own name
// without subtracting 1.
const std::array<std::string_view, area_count + 1> area_names = {
    "",
    "SCIENCE PROFESSIONAL",
    "SCIENCE SKILLED",
    "TECHNICAL PROFESSIONAL",
    "TECHNICAL SKILLED",
    "OUTDOOR",
    "BUSINESS PROFESSIONAL",
    "BUSINESS SKILLED",
    "CLERICAL",
    "LINGUISTIC PROFESSIONAL",
    "LINGUISTIC SKILLED",
    "AESTHETIC PROFESSIONAL",
    "AESTHETIC SKILLED",
    "SERVICE PROFESSIONAL",
    "SERVICE SKILLED",
};

} // namespace kestrin
