#pragma once
// A page as an SVG picture: PC colours, a monospace font with the box glyphs.

#include <string>

#include "console/model/screen.hpp"

namespace tools {

// The page as shown (row 25 left out while it is empty), with `margin` cells of border around it.
std::string page_to_svg(const console::screen& page, int margin = 1);

} // namespace tools
