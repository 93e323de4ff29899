#include "console/model/palette.hpp"

#include <array>
#include <cstring>

namespace console {
namespace {

constexpr std::array<rgb, 16> cga = {{
    {0x00, 0x00, 0x00},
    {0x00, 0x00, 0xAA},
    {0x00, 0xAA, 0x00},
    {0x00, 0xAA, 0xAA},
    {0xAA, 0x00, 0x00},
    {0xAA, 0x00, 0xAA},
    {0xAA, 0x55, 0x00},
    {0xAA, 0xAA, 0xAA},
    {0x55, 0x55, 0x55},
    {0x55, 0x55, 0xFF},
    {0x55, 0xFF, 0x55},
    {0x55, 0xFF, 0xFF},
    {0xFF, 0x55, 0x55},
    {0xFF, 0x55, 0xFF},
    {0xFF, 0xFF, 0x55},
    {0xFF, 0xFF, 0xFF},
}};

// PC colour order is blue-green-red in its bits; ANSI order is red-green-blue.
constexpr std::array<int, 8> ansi_of_pc = {0, 4, 2, 6, 1, 5, 3, 7};

rgb xterm_256(int index) {
    if (index >= 232) {
        auto v = static_cast<std::uint8_t>(8 + 10 * (index - 232));
        return {v, v, v};
    }
    static constexpr std::array<std::uint8_t, 6> levels = {0, 95, 135, 175, 215, 255};
    int i = index - 16;
    return {levels[i / 36], levels[(i / 6) % 6], levels[i % 6]};
}

int distance(rgb a, rgb b) {
    int dr = a.r - b.r, dg = a.g - b.g, db = a.b - b.b;
    return dr * dr + dg * dg + db * db;
}

void append_param(std::string& out, const std::string& p) {
    if (out.size() > 2) out += ';';
    out += p;
}

// One colour as SGR parameters; `base` is 30 for a foreground, 40 for a background.
std::string colour_param(colour_mode mode, int base, int c) {
    switch (mode) {
    case colour_mode::truecolour: {
        rgb x = cga[c];
        return std::to_string(base + 8) + ";2;" + std::to_string(x.r) + ';' + std::to_string(x.g) + ';' +
               std::to_string(x.b);
    }
    case colour_mode::indexed256: return std::to_string(base + 8) + ";5;" + std::to_string(nearest_256(c));
    case colour_mode::ansi16: return std::to_string((c >= 8 ? base + 60 : base) + ansi_of_pc[c & 7]);
    default: return std::to_string(base + ansi_of_pc[c & 7]);
    }
}

std::string fg_param(colour_mode mode, int c) { return colour_param(mode, 30, c); }
std::string bg_param(colour_mode mode, int c) { return colour_param(mode, 40, c); }

// A monochrome adapter: a non-black background shows as reverse video, a bright foreground as bold.
std::string monochrome_change(const cell_style* from, const cell_style& to) {
    bool bold = to.fg >= 8, reverse = to.bg != 0;
    if (from) {
        bool was_bold = from->fg >= 8, was_reverse = from->bg != 0;
        if (bold == was_bold && reverse == was_reverse) return "";
    }
    std::string out = "\x1b[0";
    if (bold) out += ";1";
    if (reverse) out += ";7";
    return out + 'm';
}

} // namespace

colour_mode choose_colour_mode(int terminfo_colours, const char* colorterm, const char* no_color) {
    if ((no_color && *no_color) || terminfo_colours < 8) return colour_mode::monochrome;
    if (colorterm && (std::strcmp(colorterm, "truecolor") == 0 || std::strcmp(colorterm, "24bit") == 0))
        return colour_mode::truecolour;
    if (terminfo_colours >= 256) return colour_mode::indexed256;
    if (terminfo_colours >= 16) return colour_mode::ansi16;
    return colour_mode::ansi8;
}

rgb cga_colour(int colour) { return cga[colour & 15]; }

int nearest_256(int colour) {
    rgb want = cga[colour & 15];
    int best = 16;
    for (int i = 16; i < 256; ++i)
        if (distance(xterm_256(i), want) < distance(xterm_256(best), want)) best = i;
    return best;
}

std::string style_change(colour_mode mode, const cell_style* from, const cell_style& to) {
    if (mode == colour_mode::monochrome) return monochrome_change(from, to);
    std::string out = "\x1b[";
    if (mode == colour_mode::ansi8) {
        // Eight colours: a bright foreground through bold, a bright background as its dark twin.
        bool bold = to.fg >= 8;
        if (!from) {
            append_param(out, "0");
            if (bold) append_param(out, "1");
        } else if ((from->fg >= 8) != bold) {
            append_param(out, bold ? "1" : "22");
        }
        if (!from || (from->fg & 7) != (to.fg & 7)) append_param(out, fg_param(mode, to.fg));
        if (!from || (from->bg & 7) != (to.bg & 7)) append_param(out, bg_param(mode, to.bg));
    } else {
        if (!from) append_param(out, "0");
        if (!from || from->fg != to.fg) append_param(out, fg_param(mode, to.fg));
        if (!from || from->bg != to.bg) append_param(out, bg_param(mode, to.bg));
    }
    if (out.size() == 2) return "";
    return out + 'm';
}

} // namespace console
