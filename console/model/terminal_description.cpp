/*
 * Expands strings with number parameters, and joins a description's strings into the two sequences
 * that frame the console's use of the terminal.
 */
#include "console/model/terminal_description.hpp"

namespace console {

std::string parameter_string::operator()(int first, int second) const {
    std::string out;
    for (const piece& p : pieces_) {
        out += p.text;
        // The offset turns counts from 0 into counts from 1: row 4 with offset 1 goes out as 5.
        if (p.parameter >= 0) out += std::to_string((p.parameter == 0 ? first : second) + p.offset);
    }
    return out;
}

std::string taking_sequence(const terminal_description& d) {
    std::string out = d.enter_alternate_screen + d.autowrap_off + d.hide_cursor;
    if (d.glyphs.line_drawing) out += d.enable_line_drawing;
    return out;
}

std::string giving_back_sequence(const terminal_description& d) {
    std::string out = d.glyphs.line_drawing ? d.leave_line_drawing : std::string();
    out += d.reset_attributes + d.default_colours + d.clear_screen + d.show_cursor + d.autowrap_on;
    return out + d.leave_alternate_screen;
}

} // namespace console
