#pragma once
// xterm-256color as this host's entry has it: how a terminal whose entry is missing here (kitty,
// foot, ghostty ... reached over ssh) is driven, since every current terminal accepts it; and
// xterm's 24-bit colours, which COLORTERM offers and no installed entry spells. The one place in
// the console where escape sequences are written out.

#include <string>

#include "console/model/palette.hpp"
#include "console/model/terminal_description.hpp"

namespace console {

terminal_description xterm_256color_description(colour_mode colours);

// How xterm shows a PC colour as a foreground or background in `mode` (not monochrome).
std::string xterm_colour(colour_mode mode, bool foreground, int colour);

} // namespace console
