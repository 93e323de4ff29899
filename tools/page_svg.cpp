#include "tools/page_svg.hpp"

#include <cstdio>

#include "console/cp437.hpp"
#include "console/palette.hpp"

namespace tools {
namespace {

constexpr double cell_width = 9;
constexpr double cell_height = 18;
constexpr double font_size = 15;

std::string hex(int colour) {
    console::rgb c = console::cga_colour(colour);
    char out[8];
    std::snprintf(out, sizeof out, "#%02x%02x%02x", c.r, c.g, c.b);
    return out;
}

std::string number(double v) {
    char out[32];
    std::snprintf(out, sizeof out, "%g", v);
    return out;
}

void append_escaped(std::string& out, char32_t glyph) {
    switch (glyph) {
    case U'&': out += "&amp;"; break;
    case U'<': out += "&lt;"; break;
    case U'>': out += "&gt;"; break;
    default: console::append_utf8(out, glyph);
    }
}

} // namespace

std::string page_to_svg(const console::screen& page, int margin) {
    const int rows = page.last_row_empty() ? console::page_rows - 1 : console::page_rows;
    const double width = (console::page_columns + 2 * margin) * cell_width;
    const double height = (rows + 2 * margin) * cell_height;
    std::string svg = "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + number(width) + "\" height=\"" +
                      number(height) + "\" viewBox=\"0 0 " + number(width) + " " + number(height) + "\">\n";
    svg += "<rect width=\"100%\" height=\"100%\" fill=\"" + hex(page.border()) + "\"/>\n";
    svg += "<g font-family=\"DejaVu Sans Mono, Noto Sans Mono, monospace\" font-size=\"" + number(font_size) +
           "\" xml:space=\"preserve\">\n";

    for (int r = 1; r <= rows; ++r) {
        const double y = (r - 1 + margin) * cell_height;
        // Backgrounds in runs of one colour.
        for (int c = 1; c <= console::page_columns;) {
            int end = c;
            while (end < console::page_columns && page.at(r, end + 1).bg == page.at(r, c).bg) ++end;
            svg += "<rect x=\"" + number((c - 1 + margin) * cell_width) + "\" y=\"" + number(y) + "\" width=\"" +
                   number((end - c + 1) * cell_width) + "\" height=\"" + number(cell_height) + "\" fill=\"" +
                   hex(page.at(r, c).bg) + "\"/>\n";
            c = end + 1;
        }
        // Text in runs of one foreground, stretched to the cells so columns line up.
        for (int c = 1; c <= console::page_columns;) {
            int end = c;
            while (end < console::page_columns && page.at(r, end + 1).fg == page.at(r, c).fg) ++end;
            std::string text;
            bool visible = false;
            for (int k = c; k <= end; ++k) {
                char32_t glyph = console::cp437_to_unicode(page.at(r, k).ch);
                visible = visible || glyph != U' ';
                append_escaped(text, glyph);
            }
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
