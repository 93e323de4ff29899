#pragma once
// The 14 interest areas, numbered 1..14 in report and menu order.

#include <array>
#include <string_view>

namespace kestrin {

constexpr int area_count = 14;

// Indexed by area_number; element 0 is unused.
extern const std::array<std::string_view, area_count + 1> area_names;

} // namespace kestrin
