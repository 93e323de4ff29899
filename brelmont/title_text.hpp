#pragma once
// The title screen's own lines.

#include <string_view>

namespace brelmont {

extern const std::string_view presentation_line; // 23 characters, row 1 from column 29
extern const std::string_view byline_name;       // 11 characters, row 6 from column 34
extern const std::string_view year_line;         // 15 characters, row 8 from column 32
extern const std::string_view notice_line_1;     // 35 characters, row 18 from column 22
extern const std::string_view notice_line_2;     // 37 characters (two leading blanks), row 20 from column 20

} // namespace brelmont
