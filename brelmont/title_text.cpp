#include "brelmont/title_text.hpp"

namespace brelmont {

const std::string_view presentation_line = "Wendmere Press presents";
const std::string_view byline_name = "Tobin Merle";
const std::string_view year_line = "Edition of 1987";
const std::string_view notice_line_1 = "Free software, MIT license. You may";
// The two leading blanks line the visible text up with the first line.
const std::string_view notice_line_2 = "  use, copy, alter, share or sell it.";

} // namespace brelmont
