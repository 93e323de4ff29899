/*
 * Turns a page into terminal bytes by comparing the wanted window with a record of what the
 * terminal shows. A frame builds the wanted cells, page centred in a margin, and draw_row sends
 * those that look different, through move_to and set_style. The record, the pen and the cursor
 * position must follow each byte sent, or later frames leave wrong cells standing. A window too
 * small for the page gets a notice instead, after which the next page that fits is drawn afresh.
 */
#include "console/renderer.hpp"

#include <algorithm>

#include "console/cp437.hpp"

namespace console {
namespace {

bool is_blank(char32_t glyph) { return glyph == U' '; }

// Fewer changed blanks than this at a row's end are cheaper written than erased.
constexpr int erase_threshold = 3;

} // namespace

bool renderer::fits(const screen& page, int rows, int columns) {
    return columns >= page_columns && rows >= (page.last_row_empty() ? page_rows - 1 : page_rows);
}

// Compares what the mode can show, not the stored colours: monochrome tells apart only a zero from
// a non-zero background and a foreground below 8 from one of 8 or more. A blank's foreground does
// not count.
bool renderer::same_look(const shown_cell& a, const shown_cell& b) const {
    if (a.glyph != b.glyph) return false;
    if (mode_ == colour_mode::monochrome) {
        if ((a.style.bg != 0) != (b.style.bg != 0)) return false;
        return is_blank(a.glyph) || (a.style.fg >= 8) == (b.style.fg >= 8);
    }
    if (mode_ == colour_mode::ansi8) {
        // Eight colours have no bright backgrounds, so 1 and 9 count as the same.
        if ((a.style.bg & 7) != (b.style.bg & 7)) return false;
        return is_blank(a.glyph) || a.style.fg == b.style.fg;
    }
    return a.style.bg == b.style.bg && (is_blank(a.glyph) || a.style.fg == b.style.fg);
}

void renderer::move_to(std::string& out, int row, int column) {
    if (row == cursor_row_ && column == cursor_column_) return;
    if (row == cursor_row_ && cursor_column_ >= 0 && column > cursor_column_) {
        int n = column - cursor_column_;
        // From column 10 to 14 of the same row this sends ESC [ 4 C.
        out += n == 1 ? std::string("\x1b[C") : "\x1b[" + std::to_string(n) + 'C';
    } else if (column == 0 && row == cursor_row_) {
        out += '\r';
    } else if (column == 0 && row == cursor_row_ + 1 && cursor_row_ >= 0) {
        // An unknown row is -1, so without the test for 0 or more, row 0 would pass for the row
        // just below it.
        out += "\r\n";
    } else if (row == 0 && column == 0) {
        out += "\x1b[H";
    } else if (column == 0) {
        out += "\x1b[" + std::to_string(row + 1) + 'H';
    } else {
        out += "\x1b[" + std::to_string(row + 1) + ';' + std::to_string(column + 1) + 'H';
    }
    cursor_row_ = row;
    cursor_column_ = column;
}

void renderer::set_style(std::string& out, cell_style style) {
    // With no known pen, style_change gets a null pointer in place of the old style.
    out += style_change(mode_, pen_ ? &*pen_ : nullptr, style);
    pen_ = style;
}

void renderer::draw_row(std::string& out, int row, const std::vector<shown_cell>& want) {
    const int base = row * columns_;
    for (int x = 0; x < columns_; ++x) {
        const shown_cell& w = want[base + x];
        if (same_look(shown_[base + x], w)) continue;

        // The rest of the row one blank colour: erase it in one go.
        bool blank_tail = true;
        // Cells from x to the row's end that differ from what is shown; those already right cost
        // nothing and do not speak for erasing.
        int changed = 0;
        for (int t = x; t < columns_ && blank_tail; ++t) {
            const shown_cell& c = want[base + t];
            // Both sides are blanks here, so only the background decides.
            blank_tail = is_blank(c.glyph) && same_look(c, shown_cell{U' ', w.style});
            if (!same_look(shown_[base + t], c)) ++changed;
        }
        if (blank_tail && changed >= erase_threshold) {
            move_to(out, row, x);
            // The erase fills with the pen's background, so that must be set first; the foreground
            // does not show and stays as it is.
            set_style(out, cell_style{pen_ ? pen_->fg : w.style.fg, w.style.bg});
            out += "\x1b[K";
            std::fill(shown_.begin() + base + x, shown_.begin() + base + columns_, shown_cell{U' ', *pen_});
            return;
        }

        move_to(out, row, x);
        // A blank shows only its background: keep the pen's foreground.
        cell_style style = is_blank(w.glyph) && pen_ ? cell_style{pen_->fg, w.style.bg} : w.style;
        if (!pen_ || !same_look(shown_cell{U'x', *pen_}, shown_cell{U'x', style})) set_style(out, style);
        append_utf8(out, w.glyph);
        // Records the pen that was really used, which may differ from the wanted style where the
        // mode shows no difference.
        shown_[base + x] = shown_cell{w.glyph, *pen_};
        // Autowrap is off: in the last column the cursor stays put.
        if (x + 1 < columns_)
            ++cursor_column_;
        else
            cursor_row_ = cursor_column_ = -1;
    }
}

std::string renderer::notice(int rows, int columns, bool page_needs_25) {
    std::string out = "\x1b[0m\x1b[H\x1b[2J\x1b[?25l";
    std::string text = "Please make the window at least 80 x " + std::to_string(page_needs_25 ? 25 : 24) +
                       " (now " + std::to_string(columns) + " x " + std::to_string(rows) + ").";
    if (static_cast<int>(text.size()) > columns) text = "80x" + std::to_string(page_needs_25 ? 25 : 24) + " please";
    // Even the short text is cut to the window's width; a width of zero or less leaves nothing.
    out += text.substr(0, static_cast<std::size_t>(std::max(columns, 0)));
    // The notice has wiped the page, so the record, pen and cursor position no longer hold.
    known_ = false;
    pen_.reset();
    cursor_row_ = cursor_column_ = -1;
    cursor_shown_ = false;
    return out;
}

std::string renderer::frame(const screen& page, int rows, int columns) {
    if (!fits(page, rows, columns)) {
        // While the window stays too small at the same size, the notice is not sent again.
        bool again = !fits_ && rows == rows_ && columns == columns_;
        fits_ = false;
        rows_ = rows;
        columns_ = columns;
        return again ? std::string() : notice(rows, columns, !page.last_row_empty());
    }
    fits_ = true;

    const int shown_rows = std::min(rows, page_rows);
    // A 30 x 100 window puts the page 2 rows down and 10 columns in; with 24 rows, row 25 is left
    // out and the top is 0.
    const int top = (rows - shown_rows) / 2;
    const int left = (columns - page_columns) / 2;
    const bool mono = mode_ == colour_mode::monochrome;
    const cell_style margin{7, static_cast<std::uint8_t>(mono ? 0 : page.border())};

    std::vector<shown_cell> want(static_cast<std::size_t>(rows) * columns, shown_cell{U' ', margin});
    for (int r = 0; r < shown_rows; ++r)
        for (int c = 0; c < page_columns; ++c) {
            const cell& x = page.at(r + 1, c + 1);
            want[(top + r) * columns + left + c] = shown_cell{cp437_to_unicode(x.ch), cell_style{x.fg, x.bg}};
        }

    std::string out;
    if (!known_ || rows != rows_ || columns != columns_) {
        // draw_row finds its cells by columns_, so the new size must be stored before any row is
        // drawn.
        rows_ = rows;
        columns_ = columns;
        pen_.reset();
        // Set before the clear, so that the window is erased in the margin's colour, as shown_
        // then records.
        set_style(out, margin);
        out += "\x1b[H\x1b[2J";
        cursor_row_ = cursor_column_ = 0;
        shown_.assign(want.size(), shown_cell{U' ', margin});
        cursor_shown_.reset();
        known_ = true;
    }
    for (int r = 0; r < rows; ++r) draw_row(out, r, want);

    if (page.cursor_visible()) {
        // With 24 rows shown, a cursor on row 25 is placed on the last one shown.
        move_to(out, top + std::min(page.row(), shown_rows) - 1, left + page.column() - 1);
        // An unset cursor_shown_ differs from both true and false, so after a full redraw the
        // state is sent either way.
        if (cursor_shown_ != true) out += "\x1b[?25h";
    } else if (cursor_shown_ != false) {
        out += "\x1b[?25l";
    }
    cursor_shown_ = page.cursor_visible();
    return out;
}

} // namespace console
