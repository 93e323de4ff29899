/*
 * Describes an xterm with 256 colours as a terminal_description, without reading a terminfo entry.
 * The colour mode decides only the colour strings, which xterm_colour spells one at a time; the
 * other strings are the same in each mode.
 */
#include "console/model/xterm_fallback.hpp"

namespace console {

std::string xterm_colour(colour_mode mode, bool foreground, int colour) {
    const char* base = foreground ? "3" : "4";
    if (mode == colour_mode::truecolour) {
        const rgb c = cga_colour(colour);
        return "\x1b[" + std::string(base) + "8;2;" + std::to_string(c.r) + ';' + std::to_string(c.g) + ';' +
               std::to_string(c.b) + 'm';
    }
    // setaf / setab: the first eight as 3n / 4n, the next eight as 9n / 10n, the rest by number.
    const int n = terminal_colour(mode, colour);
    // Colour 2 gives 32 as a foreground and 42 as a background.
    if (n < 8) return "\x1b[" + std::string(base) + std::to_string(n) + 'm';
    // Colour 12 gives 94 as a foreground and 104 as a background.
    if (n < 16) return std::string("\x1b[") + (foreground ? "9" : "10") + std::to_string(n - 8) + 'm';
    return "\x1b[" + std::string(base) + "8;5;" + std::to_string(n) + 'm';
}

terminal_description xterm_256color_description(colour_mode colours) {
    using piece = parameter_string::piece;
    terminal_description d;
    // Row 4, column 9, counted from 0, becomes ESC [ 5 ; 10 H.
    d.move_cursor = parameter_string({piece{"\x1b[", 0, 1}, piece{";", 1, 1}, piece{"H"}});
    d.cursor_home = "\x1b[H";
    d.cursor_down = "\n";
    d.carriage_return = "\r";
    d.cursor_right = "\x1b[C";
    // A count, not a position, so nothing is added to it.
    d.cursor_right_by = parameter_string({piece{"\x1b[", 0, 0}, piece{"C"}});
    d.show_cursor = "\x1b[?12l\x1b[?25h";
    d.hide_cursor = "\x1b[?25l";
    // Erasing the display does not move the cursor, so it is sent home explicitly.
    d.clear_screen = "\x1b[H\x1b[2J";
    d.erase_to_end_of_line = "\x1b[K";
    d.erase_characters = parameter_string({piece{"\x1b[", 0, 0}, piece{"X"}});
    d.back_colour_erase = true;
    d.colours = colours;
    // In monochrome the colour strings and default_colours stay empty.
    if (colours != colour_mode::monochrome) {
        for (int c = 0; c < 16; ++c) {
            d.foreground[c] = xterm_colour(colours, true, c);
            d.background[c] = xterm_colour(colours, false, c);
        }
        d.default_colours = "\x1b[39;49m";
    }
    // The reset starts with the string that leaves the line-drawing set, so it ends line drawing
    // along with the attributes.
    d.reset_attributes = "\x1b(B\x1b[m";
    d.bold = "\x1b[1m";
    d.reverse = "\x1b[7m";
    d.enter_alternate_screen = "\x1b[?1049h\x1b[22;0;0t";
    d.leave_alternate_screen = "\x1b[?1049l\x1b[23;0;0t";
    d.autowrap_off = "\x1b[?7l";
    d.autowrap_on = "\x1b[?7h";
    d.autowrap = true;
    d.wrap_deferred = true;
    d.enter_line_drawing = "\x1b(0";
    d.leave_line_drawing = "\x1b(B";
    // Each letter is paired with itself: the line-drawing set shows a piece under its own letter.
    d.line_drawing_pairs = "``aaffggiijjkkllmmnnooppqqrrssttuuvvwwxxyyzz{{||}}~~";
    d.bell = "\a";
    return d;
}

} // namespace console
