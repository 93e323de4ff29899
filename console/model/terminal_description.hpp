#pragma once
// Everything the console sends a terminal, as that terminal spells it: one plain value, made from
// its terminfo entry (console/linux/describe_terminal.hpp), or xterm-256color's for a terminal this
// host has no entry for (console/model/xterm_fallback.hpp). What the entry lacks is empty here
// and is never sent.

#include <array>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "console/model/glyph_encoding.hpp"
#include "console/model/keys.hpp"
#include "console/model/palette.hpp"

namespace console {

// A terminfo string with number parameters, as tparm expands it: text, and the parameters in
// decimal.
class parameter_string {
public:
    struct piece {
        std::string text;   // sent as it stands
        int parameter = -1; // then parameter 0 or 1, plus `offset`, in decimal; -1 for none
        int offset = 0;
        bool operator==(const piece&) const = default;
    };

    parameter_string() = default;
    explicit parameter_string(std::vector<piece> pieces) : pieces_(std::move(pieces)) {}

    // Absent from the entry.
    bool empty() const { return pieces_.empty(); }
    std::string operator()(int first, int second = 0) const;
    bool operator==(const parameter_string&) const = default;

private:
    std::vector<piece> pieces_;
};

// Strings are expanded and free of padding. Pairs (the alternate screen, autowrap, the cursor, the
// line-drawing set) are both there or both empty: what is switched on can be switched off.
struct terminal_description {
    // Cursor moves; rows and columns count from 0.
    parameter_string move_cursor;     // cup (row, column)
    std::string cursor_home;          // home
    std::string cursor_down;          // cud1
    std::string carriage_return;      // cr
    std::string cursor_right;         // cuf1
    parameter_string cursor_right_by; // cuf (columns)
    std::string show_cursor;          // cnorm
    std::string hide_cursor;          // civis

    // Erases. They fill in the current background only with back-colour erase (bce); without it
    // they leave the terminal's own colours.
    std::string clear_screen;          // clear: the cursor goes home too
    std::string erase_to_end_of_line;  // el
    parameter_string erase_characters; // ech (count), the cursor staying put
    bool back_colour_erase = false;    // bce

    // Colours: the strings for each PC colour in the chosen mode (none in monochrome), and the
    // attributes a monochrome display and eight colours use.
    colour_mode colours = colour_mode::monochrome;
    std::array<std::string, 16> foreground; // setaf, or 24-bit with COLORTERM
    std::array<std::string, 16> background; // setab
    std::string reset_attributes;           // sgr0: every attribute off
    std::string default_colours;            // op; none on a monochrome display, which sets no colour
    std::string bold;                       // bold
    std::string reverse;                    // rev

    // Modes.
    std::string enter_alternate_screen; // smcup
    std::string leave_alternate_screen; // rmcup
    std::string autowrap_off;           // rmam
    std::string autowrap_on;            // smam
    bool autowrap = false;              // am: a glyph in the last column wraps ...
    bool wrap_deferred = false;         // xenl: ... only when the next glyph comes

    // Line drawing: which glyphs go through it is the glyph encoding's business.
    std::string enter_line_drawing;  // smacs
    std::string leave_line_drawing;  // rmacs
    std::string enable_line_drawing; // enacs
    std::string line_drawing_pairs;  // acsc: the letter for each piece, and what shows it

    std::string bell; // bel

    // The locale's codeset: how each glyph goes out, and in a single-byte codeset the key each
    // byte 0x80-0xFF types (else keys are UTF-8).
    glyph_encoding glyphs = utf8_glyphs();
    std::optional<high_byte_keys> keys;

    bool operator==(const terminal_description&) const = default;
};

// Taking the terminal: the alternate screen where there is one, autowrap off, the cursor hidden,
// the line-drawing set made ready where glyphs use it.
std::string taking_sequence(const terminal_description& d);

// Giving it back: plain pen and the terminal's own colours, the page cleared while still on the
// alternate screen (a terminal without one, or one that ignores it, is left clean too), cursor
// shown, autowrap on, and the main screen. A signal may end a frame halfway, in the line-drawing
// set: that is left first.
std::string giving_back_sequence(const terminal_description& d);

} // namespace console
