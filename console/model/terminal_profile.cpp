/*
 * Turns a terminfo entry, the colour settings of the environment and the locale's glyphs into a
 * profile: the capabilities, and the strings that take the terminal and give it back.
 */
#include "console/model/terminal_profile.hpp"

#include <utility>

namespace console {

terminal_profile make_terminal_profile(const terminfo_entry& entry, const char* colorterm, const char* no_color,
                                       glyph_encoding glyphs) {
    terminal_profile p;
    const colour_mode mode = choose_colour_mode(entry.colours, colorterm, no_color);
    p.monochrome = mode == colour_mode::monochrome;
    // The glyphs are moved in here, so the lines below must read them from the capabilities and
    // not from the parameter.
    p.capabilities = terminal_capabilities{
        .colours = mode,
        .back_colour_erase = entry.back_colour_erase,
        .erase_characters = entry.erase_characters,
        .show_cursor = entry.show_cursor,
        .hide_cursor = entry.hide_cursor,
        .glyphs = std::move(glyphs),
    };
    // The alternate screen is used only when the entry can both enter and leave it.
    const bool alternate_screen = !entry.enter_alternate_screen.empty() && !entry.leave_alternate_screen.empty();
    if (alternate_screen) p.enter = entry.enter_alternate_screen;
    // The entry has no field for autowrap, so its sequences are written out here and below.
    p.enter += "\x1b[?7l" + entry.hide_cursor;
    if (!p.capabilities.glyphs.enter_alternate.empty()) p.enter += entry.enable_acs;
    p.enter += "\x1b[H";
    // A signal may end a frame halfway, in the line-drawing set.
    p.leave = p.capabilities.glyphs.leave_alternate + "\x1b[0m" + entry.show_cursor + "\x1b[?7h";
    p.leave += alternate_screen ? entry.leave_alternate_screen : std::string("\x1b[H\x1b[2J");
    return p;
}

} // namespace console
