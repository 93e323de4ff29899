/*
 * Turns the text typed at the menu prompt into a choice or a refusal. menu_choice_of first refuses
 * by length, then has entry_value read the text as a number, and finally checks that the number is
 * whole and in range. entry_value reports no errors: text without digits reads as zero, which the
 * range check then refuses. Neither function keeps state.
 */
#include "kestrin/menu_entry.hpp"

#include <cmath>

namespace kestrin {

// Works through the text once with a single index: blanks, then at most one sign, then digits. For
// example, "-2.5" gives sign -1, value 2 and then 2 + 5 * 0.1, so the result is -2.5.
double entry_value(std::string_view entry) {
    std::size_t i = 0;
    while (i < entry.size() && entry[i] == ' ') ++i;
    double sign = 1;
    // The index moves past the sign while it is being tested, so the digit loop starts on the
    // character after it. A second sign ends the reading there.
    if (i < entry.size() && (entry[i] == '+' || entry[i] == '-')) sign = entry[i++] == '-' ? -1 : 1;
    double value = 0;
    double scale = 0; // 0 before the decimal point, then the place value of the next digit
    for (; i < entry.size(); ++i) {
        char c = entry[i];
        // Only the first point gets in here. Once scale is nonzero, another point falls through to
        // the break and ends the number, so "1.2.3" reads as 1.2.
        if (c == '.' && scale == 0) {
            scale = 0.1;
        } else if (c >= '0' && c <= '9') {
            if (scale == 0) {
                // Before the point each digit shifts the earlier ones up a place: "16" gives 1,
                // then 1 * 10 + 6.
                value = value * 10 + (c - '0');
            } else {
                value += (c - '0') * scale;
                scale /= 10;
            }
        } else {
            break;
        }
    }
    return sign * value;
}

// Judges the value and not the spelling: "7", "07", " 7", "+7" and "7." all give 7, and "5x" gives
// 5 because reading stops at the x. ".5" is refused as not whole, "17" as too large, and an empty
// entry as 0.
std::optional<int> menu_choice_of(std::string_view menu_entry) {
    // Counts every character, blanks and leading zeros included, so "007" and " 12" are refused
    // although they would read as 7 and 12.
    if (menu_entry.size() >= 3) return std::nullopt;
    double value = entry_value(menu_entry);
    // Testing for a whole number before the cast matters, since the cast would silently cut off a
    // fraction.
    if (value != std::floor(value) || value < 1 || value > menu_choice_count) return std::nullopt;
    return static_cast<int>(value);
}

} // namespace kestrin
