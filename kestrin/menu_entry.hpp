#pragma once
// The menu's entry rule: a whole number 1..16 typed in at most two characters.

#include <optional>
#include <string_view>

namespace kestrin {

constexpr int menu_choice_count = 16;

// The number an entry reads as: leading blanks, a sign, digits and a decimal point;
// reading stops at the first character that cannot continue it; no digits gives 0.
double entry_value(std::string_view entry);

// The accepted menu_choice, or nothing for an entry to refuse.
std::optional<int> menu_choice_of(std::string_view menu_entry);

} // namespace kestrin
