#pragma once
// The page model -> the bytes that make a terminal show it, sending only what changed.

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "console/palette.hpp"
#include "console/screen.hpp"

namespace console {

class renderer {
public:
    explicit renderer(colour_mode mode) : mode_(mode) {}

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
        char32_t glyph;
        cell_style style;
    };

    std::string notice(int rows, int columns, bool page_needs_25);
    bool same_look(const shown_cell& a, const shown_cell& b) const;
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

    colour_mode mode_;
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
