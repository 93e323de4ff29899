/*
 * Draws a console page as an SVG picture. page_to_svg fills the whole picture with the border
 * colour, then adds the background rectangles and last the text, since SVG paints later elements
 * over earlier ones. background_blocks merges equal cells into as few shapes as its row-by-row
 * matching allows, and the text is likewise grouped by foreground colour. Page rows and columns
 * count from 1, so each position subtracts 1 before adding the margin and scaling by the cell
 * size.
 */
#include "tools/page_svg.hpp"

#include <algorithm>
#include <cstddef>
#include <cstdio>
#include <vector>

#include "console/model/cp437.hpp"
#include "console/model/palette.hpp"

namespace tools {
namespace {

constexpr double cell_width = 9;
constexpr double cell_height = 18;
constexpr double font_size = 15;

std::string hex(int colour) {
    console::rgb c = console::cga_colour(colour);
    // Exactly enough for the hash sign, six digits and the closing null, given components of at
    // most 255.
    char out[8];
    std::snprintf(out, sizeof out, "#%02x%02x%02x", c.r, c.g, c.b);
    return out;
}

std::string number(double v) {
    char out[32];
    // %g drops trailing zeros, so 720.0 is written as 720 and 14.04 stays as it is. It keeps six
    // significant digits.
    std::snprintf(out, sizeof out, "%g", v);
    return out;
}

void append_escaped(std::string& out, char32_t glyph) {
    switch (glyph) {
    // These three would otherwise be read as markup inside the text element.
    case U'&': out += "&amp;"; break;
    case U'<': out += "&lt;"; break;
    case U'>': out += "&gt;"; break;
    default: console::append_utf8(out, glyph);
    }
}

// A rectangle of cells in one background colour.
struct block {
    // Both ends are inclusive, so a width or height is last - first + 1.
    int first_column, last_column, colour, first_row, last_row;
};

// The backgrounds in runs of one colour per row; a run repeated on the rows below grows into one
// taller block, so that a band of rows is one shape and shows no seam between its rows.
std::vector<block> background_blocks(const console::screen& page, int rows) {
    std::vector<block> blocks;
    // Holds indices and not pointers, because push_back may move the blocks.
    std::vector<std::size_t> above; // the blocks that reach the previous row
    for (int r = 1; r <= rows; ++r) {
        std::vector<std::size_t> here;
        for (int c = 1; c <= console::page_columns;) {
            const int colour = page.at(r, c).bg;
            int end = c;
            while (end < console::page_columns && page.at(r, end + 1).bg == colour) ++end;
            // Only an exact match of both columns and the colour lets a block grow. If columns 1
            // to 80 are blue on one row and 1 to 40 on the next, a new block starts.
            const auto same = std::find_if(above.begin(), above.end(), [&](std::size_t i) {
                return blocks[i].first_column == c && blocks[i].last_column == end && blocks[i].colour == colour;
            });
            if (same != above.end()) {
                blocks[*same].last_row = r;
                here.push_back(*same);
            } else {
                blocks.push_back({c, end, colour, r, r});
                here.push_back(blocks.size() - 1);
            }
            c = end + 1;
        }
        // Only blocks that reached this row can grow on the next one. A band that stops and comes
        // back further down starts a new block, and so never covers the rows between.
        above = here;
    }
    return blocks;
}

} // namespace

std::string page_to_svg(const console::screen& page, int margin) {
    // An empty last row is left out and the picture is one row shorter.
    const int rows = page.last_row_empty() ? console::page_rows - 1 : console::page_rows;
    // The margin counts cells on each side: 80 columns with a margin of 2 make (80 + 4) * 9 = 756
    // units.
    const double width = (console::page_columns + 2 * margin) * cell_width;
    const double height = (rows + 2 * margin) * cell_height;
    std::string svg = "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + number(width) + "\" height=\"" +
                      number(height) + "\" viewBox=\"0 0 " + number(width) + " " + number(height) + "\">\n";
    svg += "<rect width=\"100%\" height=\"100%\" fill=\"" + hex(page.border()) + "\"/>\n";

    svg += "<g shape-rendering=\"crispEdges\">\n";
    for (const auto& b : background_blocks(page, rows)) {
        svg += "<rect x=\"" + number((b.first_column - 1 + margin) * cell_width) + "\" y=\"" +
               number((b.first_row - 1 + margin) * cell_height) + "\" width=\"" +
               number((b.last_column - b.first_column + 1) * cell_width) + "\" height=\"" +
               number((b.last_row - b.first_row + 1) * cell_height) + "\" fill=\"" + hex(b.colour) + "\"/>\n";
    }
    svg += "</g>\n";

    // Without xml:space the spaces inside a run would be collapsed, and the remaining glyphs would
    // be stretched over the wrong cells.
    svg += "<g font-family=\"DejaVu Sans Mono, Noto Sans Mono, monospace\" font-size=\"" + number(font_size) +
           "\" xml:space=\"preserve\">\n";
    for (int r = 1; r <= rows; ++r) {
        const double y = (r - 1 + margin) * cell_height;
        // Text in runs of one foreground, stretched to the cells so columns line up.
        for (int c = 1; c <= console::page_columns;) {
            // A background change does not end a run, since the backgrounds are already painted.
            int end = c;
            while (end < console::page_columns && page.at(r, end + 1).fg == page.at(r, c).fg) ++end;
            std::string text;
            bool visible = false;
            for (int k = c; k <= end; ++k) {
                char32_t glyph = console::cp437_to_unicode(page.at(r, k).ch);
                visible = visible || glyph != U' ';
                append_escaped(text, glyph);
            }
            // Runs of nothing but spaces draw nothing and are left out. For the others y is the
            // baseline, 18 * 0.78 = 14.04 units below the top of the row, and textLength fits the
            // run to its cells whatever font is found.
            if (visible)
                svg += "<text x=\"" + number((c - 1 + margin) * cell_width) + "\" y=\"" +
                       number(y + cell_height * 0.78) + "\" textLength=\"" + number((end - c + 1) * cell_width) +
                       "\" lengthAdjust=\"spacingAndGlyphs\" fill=\"" + hex(page.at(r, c).fg) + "\">" + text +
                       "</text>\n";
            c = end + 1;
        }
    }
    svg += "</g>\n</svg>\n";
    return svg;
}

} // namespace tools
