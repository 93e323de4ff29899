#pragma once
// Just enough of an ANSI terminal to run what the renderer sends to the terminal types it is
// tested on: cursor moves (CUP, CUF, CR, LF), erases (EL, ECH, ED), SGR (bold, reverse, 8, 16 and
// 256 colours, 24-bit colour), the character sets (ESC ( and ESC ) with SO and SI, the DEC
// line-drawing set behind '0'), autowrap with its deferred wrap, and the modes the entries switch.
// Glyphs are UTF-8, or ISO 8859-1. Anything else it is sent is a test failure.

#include <string>
#include <vector>

namespace terminal_test {

// What an erase (EL, ECH, ED) leaves in the cells it clears.
enum class erase_behaviour {
    whole_pen,       // colours and attributes: back-colour erase at its best
    background_only, // the background colour, never reverse video or bold (xterm)
    default_colours, // the terminal's own colours (no back-colour erase: GNU screen)
};

// A colour as the terminal holds it: -1 its own, 0-255 an index, or direct(r, g, b).
constexpr int direct(int r, int g, int b) { return 0x1000000 | (r << 16) | (g << 8) | b; }

struct mini_terminal {
    struct cell {
        char32_t glyph = U' ';
        int fg = -1, bg = -1;
        bool bold = false, reverse = false;
    };

    mini_terminal(int rows, int columns, erase_behaviour erase = erase_behaviour::whole_pen, bool latin1 = false);

    cell& at(int r, int c) { return cells[static_cast<std::size_t>(r * columns + c)]; }
    void run(const std::string& bytes);

    int rows, columns;
    erase_behaviour erase;
    bool latin1;
    std::vector<cell> cells;
    int row = 0, column = 0, fg = -1, bg = -1;
    bool bold = false, reverse = false;
    bool cursor_visible = true;
    bool autowrap = true;
    bool wrap_at_once = false; // with autowrap, a glyph in the last column wraps there and then
    bool wrap_pending = false; // else the next glyph wraps
    int scrolled = 0;          // times the screen scrolled up
    int bells = 0;
    char g0 = 'B', g1 = 'B'; // designated character sets
    bool shifted = false;    // SO: G1 in use

    bool line_drawing() const { return (shifted ? g1 : g0) == '0'; }

private:
    cell erased() const;
    void sgr(const std::vector<int>& p);
    void csi(char final, bool private_mode, const std::vector<int>& params);
    void line_feed();
    void put(char32_t glyph);
};

} // namespace terminal_test
