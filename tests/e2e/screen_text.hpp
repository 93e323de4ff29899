#pragma once
// Texts as they stand on a screen, to check rows and stored screens against.

#include <string>
#include <string_view>

#include "testing/repeated.hpp"
#include "testing/vterm_screen.hpp"

namespace e2e {

// A whole 80-column row holding `text` from `column`, blanks elsewhere.
std::string row_with(std::string_view text, int column);
// The glyphs of a stored screen from (row, column) on.
std::string text_of(const screen_image& image, int row, int column, int length);

} // namespace e2e
