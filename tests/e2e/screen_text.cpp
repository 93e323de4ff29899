/*
 * Builds an expected row, or joins a stored screen's glyphs, for comparing as plain strings.
 */
#include "tests/e2e/screen_text.hpp"

namespace e2e {

std::string row_with(std::string_view text, int column) {
    // Columns count from 1: column 1 adds no blanks.
    std::string row(static_cast<std::size_t>(column - 1), ' ');
    row += text;
    row.resize(80, ' ');
    return row;
}

std::string text_of(const screen_image& image, int row, int column, int length) {
    std::string out;
    for (int c = column; c < column + length; ++c) out += image.at(row, c).glyph;
    return out;
}

} // namespace e2e
