#pragma once
// How the console drives a terminal, from what its terminfo entry and the environment say.

#include <string>

#include "console/model/glyph_encoding.hpp"
#include "console/model/renderer.hpp"

namespace console {

// What a terminfo entry says about a terminal type, as far as the console uses it.
struct terminfo_entry {
    int colours = -1;                                           // colors; -1 for none
    bool back_colour_erase = false;                             // bce
    bool erase_characters = false;                              // ech
    bool addresses_cursor = false;                              // cup
    std::string enter_alternate_screen, leave_alternate_screen; // smcup, rmcup
    std::string show_cursor, hide_cursor;                       // cnorm, civis
    std::string acsc, enter_acs, leave_acs, enable_acs;         // acsc, smacs, rmacs, enacs
};

struct terminal_profile {
    terminal_capabilities capabilities;
    bool monochrome = false;
    // Taking the terminal: alternate screen where there is one, autowrap off, cursor hidden,
    // line drawing made ready.
    std::string enter;
    // Giving it back: plain pen, cursor shown, autowrap on, and the main screen; a terminal
    // without an alternate screen is cleared instead, so the page is not left behind.
    std::string leave;
};

// `glyphs` is the locale's: UTF-8, or made by codeset_glyphs from this entry's line drawing.
terminal_profile make_terminal_profile(const terminfo_entry& entry, const char* colorterm, const char* no_color,
                                       glyph_encoding glyphs);

} // namespace console
