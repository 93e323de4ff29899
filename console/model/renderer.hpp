#pragma once
// The page model -> the bytes that make a terminal show it, sending only what changed.

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "console/model/palette.hpp"
#include "console/model/screen.hpp"
#include "console/model/terminal_description.hpp"

namespace console {

class renderer {
public:
    explicit renderer(terminal_description terminal);

    // Bytes that take the terminal from what it shows now to `page` on a rows x columns window.
    std::string frame(const screen& page, int rows, int columns);

    // The terminal's contents are unknown (after a stop, say): the next frame redraws everything.
    void invalidate() {
        known_ = false;
        cursor_shown_.reset();
    }

    // The taking sequence (terminal_description.hpp) has just gone out, hiding the cursor where the
    // terminal can: the next frame draws everything and hides it no second time.
    void terminal_taken() {
        invalidate();
        if (!term_.hide_cursor.empty()) cursor_shown_ = false;
    }

    // Whether the last frame had room for the page or showed the size notice instead.
    bool page_fits() const { return fits_; }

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
    std::size_t glyph_length(std::uint8_t glyph) const { return term_.glyphs.of(glyph).bytes.size(); }
    void set_alternate(std::string& out, bool on);
    // The shortest relative move `columns` to the right, if the terminal has one.
    std::optional<std::string> right_by(int columns) const;
    // The shortest bytes that take the cursor from (from_row, from_column) to (row, column),
    // 0-based; a from_row of -1 is a cursor not known.
    std::string move_sequence(int from_row, int from_column, int row, int column) const;
    std::string move_sequence(int row, int column) const {
        return move_sequence(cursor_row_, cursor_column_, row, column);
    }
    void move_to(std::string& out, int row, int column);
    // Attributes off: the line-drawing set off, the pen unknown.
    void reset_attributes(std::string& out);
    void set_style(std::string& out, cell_style style);
    // Writes one glyph in the pen at the cursor, which stands at `index` of the window.
    void write_cell(std::string& out, int index, const shown_cell& w);
    // Instead of a move along the row: rewrites the cells up to `column` of the row `want` when
    // they look right in the pen and cost fewer bytes than the move.
    bool rewrite_gap(std::string& out, int row, int column, const std::vector<shown_cell>& want);
    // Brings one window row up to `want`, that row's cells.
    void draw_row(std::string& out, int row, const std::vector<shown_cell>& want);

    terminal_description term_;
    colour_mode mode_;
    // Autowrap stays on and wraps at once: a glyph in the window's last cell would scroll it.
    bool corner_scrolls_;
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
