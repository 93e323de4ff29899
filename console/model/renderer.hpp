#pragma once
// The page model -> the bytes that make a terminal show it, sending only what changed.

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "console/model/glyph_encoding.hpp"
#include "console/model/palette.hpp"
#include "console/model/screen.hpp"

namespace console {

// What the terminal can do; the defaults are those of xterm-256color in a UTF-8 locale.
struct terminal_capabilities {
    colour_mode colours = colour_mode::indexed256;
    // EL, ECH and ED fill in the current background (terminfo's bce); without it they leave the
    // terminal's own colours, so blanks are written instead.
    bool back_colour_erase = true;
    bool erase_characters = true;          // ECH (ech)
    std::string show_cursor = "\x1b[?25h"; // cnorm; empty when the terminal has none
    std::string hide_cursor = "\x1b[?25l"; // civis
    glyph_encoding glyphs = utf8_glyphs();
};

class renderer {
public:
    explicit renderer(terminal_capabilities capabilities) : caps_(std::move(capabilities)), mode_(caps_.colours) {}
    explicit renderer(colour_mode mode) : renderer(terminal_capabilities{.colours = mode}) {}

    // Bytes that take the terminal from what it shows now to `page` on a rows x columns window.
    std::string frame(const screen& page, int rows, int columns);

    // The terminal's contents are unknown (after a stop, say): the next frame redraws everything.
    void invalidate() { known_ = false; }

    // Whether the last frame had room for the page or showed the size notice instead.
    bool page_fits() const { return fits_; }

    colour_mode mode() const { return mode_; }

    static bool fits(const screen& page, int rows, int columns);

private:
    struct shown_cell {
        std::uint8_t glyph; // code page 437, every blank as 0x20; 0 for a cell not known
        cell_style style;
    };

    std::string notice(int rows, int columns, bool page_needs_25);
    bool same_look(const shown_cell& a, const shown_cell& b) const;
    // Whether an erase in this pen gives exactly blanks of its background on this terminal:
    // erased cells take the background colour at most, never reverse video or bold.
    bool erase_gives(const cell_style& pen) const;
    std::size_t glyph_length(std::uint8_t glyph) const { return caps_.glyphs.of(glyph).bytes.size(); }
    void set_alternate(std::string& out, bool on);
    // The shortest bytes that take the cursor from where it is to (row, column), 0-based.
    std::string move_sequence(int row, int column) const;
    void move_to(std::string& out, int row, int column);
    void set_style(std::string& out, cell_style style);
    // Writes one glyph in the pen at the cursor, which stands at `index` of the window.
    void write_cell(std::string& out, int index, const shown_cell& w);
    // Instead of a move along the row: rewrites the cells up to `column` of the row `want` when
    // they look right in the pen and cost fewer bytes than the move.
    bool rewrite_gap(std::string& out, int row, int column, const std::vector<shown_cell>& want);
    // Brings one window row up to `want`, that row's cells.
    void draw_row(std::string& out, int row, const std::vector<shown_cell>& want);

    terminal_capabilities caps_;
    colour_mode mode_;
    bool alternate_ = false; // the alternate character set is on
    bool known_ = false;
    bool fits_ = true;
    int rows_ = 0;
    int columns_ = 0;
    std::vector<shown_cell> shown_;
    // The page and margin of the last frame, to pass over rows that have not changed.
    std::array<cell, page_rows * page_columns> last_cells_{};
    cell_style last_margin_{};
    std::vector<shown_cell> row_buffer_;
    std::optional<cell_style> pen_;
    int cursor_row_ = -1; // -1: unknown
    int cursor_column_ = -1;
    std::optional<bool> cursor_shown_;
};

} // namespace console
