#include "console/model/renderer.hpp"

#include <algorithm>
#include <cstring>
#include <type_traits>

#include "console/model/cp437.hpp"

namespace console {
namespace {

constexpr std::uint8_t blank = ' ';
constexpr std::uint8_t unknown = 0;

bool is_blank(std::uint8_t glyph) { return glyph == blank; }

// A page byte as the renderer keeps it: the three bytes that show a blank are one.
std::uint8_t glyph_of(std::uint8_t byte) { return cp437_to_unicode(byte) == U' ' ? blank : byte; }

// Rows of the page are compared as bytes.
static_assert(std::has_unique_object_representations_v<cell>);

// Changed blanks at a row's end spanning fewer cells than this are cheaper written than erased.
constexpr int erase_threshold = 3;

// The foreground of the first glyph (not a blank) in the page's first `rows` rows.
std::optional<std::uint8_t> first_glyph_foreground(const screen& page, int rows) {
    for (int r = 1; r <= rows; ++r)
        for (int c = 1; c <= page_columns; ++c)
            if (!is_blank(glyph_of(page.at(r, c).ch))) return page.at(r, c).fg;
    return std::nullopt;
}

} // namespace

renderer::renderer(terminal_description terminal)
    : term_(std::move(terminal)), mode_(term_.colours),
      corner_scrolls_(term_.autowrap_off.empty() && term_.autowrap && !term_.wrap_deferred) {}

bool renderer::fits(const screen& page, int rows, int columns) {
    return columns >= page_columns && rows >= (page.last_row_empty() ? page_rows - 1 : page_rows);
}

bool renderer::same_look(const shown_cell& a, const shown_cell& b) const {
    if (a.glyph != b.glyph) return false;
    if (mode_ == colour_mode::monochrome) {
        if ((a.style.bg != 0) != (b.style.bg != 0)) return false;
        return is_blank(a.glyph) || (a.style.fg >= 8) == (b.style.fg >= 8);
    }
    if (mode_ == colour_mode::ansi8) {
        if ((a.style.bg & 7) != (b.style.bg & 7)) return false;
        return is_blank(a.glyph) || a.style.fg == b.style.fg;
    }
    return a.style.bg == b.style.bg && (is_blank(a.glyph) || a.style.fg == b.style.fg);
}

bool renderer::erase_gives(const cell_style& pen) const {
    if (!term_.back_colour_erase) return false;
    const bool bold = pen.fg >= 8 && (mode_ == colour_mode::monochrome || mode_ == colour_mode::ansi8);
    const bool reverse = mode_ == colour_mode::monochrome && pen.bg != 0;
    return !bold && !reverse;
}

void renderer::set_alternate(std::string& out, bool on) {
    if (alternate_ == on) return;
    out += on ? term_.enter_line_drawing : term_.leave_line_drawing;
    alternate_ = on;
}

std::optional<std::string> renderer::right_by(int columns) const {
    std::optional<std::string> best;
    if (!term_.cursor_right_by.empty()) best = term_.cursor_right_by(columns);
    if (!term_.cursor_right.empty() && (!best || term_.cursor_right.size() * columns < best->size())) {
        std::string steps;
        for (int i = 0; i < columns; ++i) steps += term_.cursor_right;
        best = steps;
    }
    return best;
}

std::string renderer::move_sequence(int from_row, int from_column, int row, int column) const {
    if (row == from_row && column == from_column) return {};
    std::string best = row == 0 && column == 0 && !term_.cursor_home.empty() ? term_.cursor_home
                                                                             : term_.move_cursor(row, column);
    if (from_row < 0 || row < from_row) return best;
    // Down by line feeds (output processing is off: no CR is added), then along the row.
    std::string relative;
    if (row > from_row) {
        if (term_.cursor_down.empty() || term_.cursor_down.size() * (row - from_row) >= best.size()) return best;
        for (int r = from_row; r < row; ++r) relative += term_.cursor_down;
    }
    int at = from_column;
    if (column < at) {
        if (term_.carriage_return.empty()) return best;
        relative += term_.carriage_return;
        at = 0;
    }
    if (column > at) {
        const std::optional<std::string> right = right_by(column - at);
        if (!right) return best;
        relative += *right;
    }
    return relative.size() < best.size() ? relative : best;
}

void renderer::move_to(std::string& out, int row, int column) {
    out += move_sequence(row, column);
    cursor_row_ = row;
    cursor_column_ = column;
}

void renderer::reset_attributes(std::string& out) {
    // As curses does: the line-drawing set left first, whether or not the reset leaves it too.
    set_alternate(out, false);
    out += term_.reset_attributes;
    pen_.reset();
    alternate_ = false;
}

void renderer::set_style(std::string& out, cell_style style) {
    // Eight colours show a bright foreground in bold; a monochrome display adds reverse video for a
    // background. Only a reset turns an attribute off.
    const bool mono = mode_ == colour_mode::monochrome;
    const bool with_bold = mono || mode_ == colour_mode::ansi8;
    const bool bold = with_bold && style.fg >= 8, reverse = mono && style.bg != 0;
    if (!pen_ || (with_bold && pen_->fg >= 8 && !bold) || (mono && pen_->bg != 0 && !reverse)) reset_attributes(out);
    if (bold && !(pen_ && pen_->fg >= 8)) out += term_.bold;
    if (reverse && !(pen_ && pen_->bg != 0)) out += term_.reverse;
    if (!mono) {
        // Colours that look the same on this terminal (a bright one and its dark twin with eight)
        // have the same string.
        if (!pen_ || term_.foreground[pen_->fg] != term_.foreground[style.fg]) out += term_.foreground[style.fg];
        if (!pen_ || term_.background[pen_->bg] != term_.background[style.bg]) out += term_.background[style.bg];
    }
    pen_ = style;
}

void renderer::write_cell(std::string& out, int index, const shown_cell& w) {
    const glyph_encoding::glyph g = term_.glyphs.of(w.glyph);
    set_alternate(out, g.alternate);
    out += g.bytes;
    shown_[index] = shown_cell{w.glyph, *pen_};
    // In the last column the cursor stays put (autowrap off), or waits to wrap at the next glyph:
    // the next one is placed explicitly either way.
    if (cursor_column_ + 1 < columns_)
        ++cursor_column_;
    else
        cursor_row_ = cursor_column_ = -1;
}

bool renderer::rewrite_gap(std::string& out, int row, int column, const std::vector<shown_cell>& want) {
    if (!pen_ || row != cursor_row_ || cursor_column_ < 0 || column <= cursor_column_) return false;
    const int move = static_cast<int>(move_sequence(row, column).size());
    int bytes = 0;
    for (int x = cursor_column_; x < column; ++x) {
        const shown_cell& w = want[x];
        bytes += static_cast<int>(glyph_length(w.glyph));
        if (bytes >= move || term_.glyphs.of(w.glyph).alternate != alternate_ ||
            !same_look(shown_cell{w.glyph, *pen_}, w))
            return false;
    }
    for (int x = cursor_column_; x < column; ++x) write_cell(out, row * columns_ + x, want[x]);
    return true;
}

void renderer::draw_row(std::string& out, int row, const std::vector<shown_cell>& want) {
    const int base = row * columns_;
    auto changed = [&](int x) { return !same_look(shown_[base + x], want[x]); };
    for (int x = 0; x < columns_;) {
        const shown_cell& w = want[x];
        if (!changed(x) || (corner_scrolls_ && base + x == rows_ * columns_ - 1)) {
            ++x;
            continue;
        }
        const cell_style erase_style{pen_ ? pen_->fg : w.style.fg, w.style.bg};
        if (is_blank(w.glyph) && erase_gives(erase_style)) {
            // The blanks of this look from x, and the last of them that changes.
            const shown_cell blanks{blank, w.style};
            int end = x, last_change = x;
            for (; end < columns_ && is_blank(want[end].glyph) && same_look(want[end], blanks); ++end)
                if (changed(end)) last_change = end;
            const int n = last_change - x + 1;
            if (end == columns_ && n >= erase_threshold && !term_.erase_to_end_of_line.empty()) {
                // The rest of the row one blank colour: erase it in one go.
                move_to(out, row, x);
                set_style(out, erase_style);
                out += term_.erase_to_end_of_line;
                std::fill(shown_.begin() + base + x, shown_.begin() + base + columns_, shown_cell{blank, *pen_});
                return;
            }
            // A run of blanks inside the row: ECH, which leaves the cursor put, when it and the
            // move past the run cost less than writing the blanks.
            int next = x + n;
            while (next < columns_ && !changed(next)) ++next;
            if (!term_.erase_characters.empty()) {
                const std::string erase = term_.erase_characters(n);
                const std::size_t erase_cost = erase.size() +
                                               (next < columns_ ? move_sequence(row, x, row, next).size() : 0);
                const std::size_t write_cost = n + (next < columns_ ? move_sequence(row, x + n, row, next).size() : 0);
                if (erase_cost < write_cost) {
                    if (!rewrite_gap(out, row, x, want)) move_to(out, row, x);
                    set_style(out, erase_style);
                    out += erase;
                    std::fill(shown_.begin() + base + x, shown_.begin() + base + x + n, shown_cell{blank, *pen_});
                    x = next;
                    continue;
                }
            }
        }

        if (!rewrite_gap(out, row, x, want)) move_to(out, row, x);
        // A blank shows only its background: keep the pen's foreground.
        cell_style style = is_blank(w.glyph) && pen_ ? cell_style{pen_->fg, w.style.bg} : w.style;
        if (!pen_ || !same_look(shown_cell{'x', *pen_}, shown_cell{'x', style})) set_style(out, style);
        write_cell(out, base + x, w);
        ++x;
    }
}

std::string renderer::notice(int rows, int columns, bool page_needs_25) {
    std::string out;
    reset_attributes(out);
    if (!term_.clear_screen.empty()) {
        out += term_.clear_screen;
    } else {
        for (int r = 0; r < rows; ++r) {
            out += term_.move_cursor(r, 0);
            const int width = r == rows - 1 && corner_scrolls_ ? columns - 1 : columns;
            out += term_.erase_to_end_of_line.empty() ? std::string(static_cast<std::size_t>(std::max(width, 0)), ' ')
                                                      : term_.erase_to_end_of_line;
        }
        out += term_.move_cursor(0, 0);
    }
    out += term_.hide_cursor;
    std::string text = "Please make the window at least 80 x " + std::to_string(page_needs_25 ? 25 : 24) + " (now " +
                       std::to_string(columns) + " x " + std::to_string(rows) + ").";
    if (static_cast<int>(text.size()) > columns) text = "80x" + std::to_string(page_needs_25 ? 25 : 24) + " please";
    out += text.substr(0, static_cast<std::size_t>(std::max(columns, 0)));
    known_ = false;
    pen_.reset();
    cursor_row_ = cursor_column_ = -1;
    cursor_shown_ = false;
    return out;
}

std::string renderer::frame(const screen& page, int rows, int columns) {
    if (!fits(page, rows, columns)) {
        bool again = !fits_ && rows == rows_ && columns == columns_;
        fits_ = false;
        rows_ = rows;
        columns_ = columns;
        return again ? std::string() : notice(rows, columns, !page.last_row_empty());
    }
    fits_ = true;

    const int shown_rows = std::min(rows, page_rows);
    const int top = (rows - shown_rows) / 2;
    const int left = (columns - page_columns) / 2;
    const bool mono = mode_ == colour_mode::monochrome;
    const cell_style margin{7, static_cast<std::uint8_t>(mono ? 0 : page.border())};

    std::string out;
    const bool redraw = !known_ || rows != rows_ || columns != columns_;
    if (redraw) {
        rows_ = rows;
        columns_ = columns;
        pen_.reset();
        // The erase needs only the background: take the foreground the first glyph drawn needs,
        // its dark form where bold would keep the erase from working.
        cell_style reset{first_glyph_foreground(page, shown_rows).value_or(margin.fg), margin.bg};
        if (!erase_gives(reset)) reset.fg &= 7;
        set_style(out, reset);
        cursor_row_ = cursor_column_ = -1;
        // Where the erase would leave the terminal's own colours, every cell is written.
        const bool erase = erase_gives(reset) && !term_.clear_screen.empty();
        if (erase) {
            out += term_.clear_screen;
            cursor_row_ = cursor_column_ = 0;
        }
        shown_.assign(static_cast<std::size_t>(rows) * columns, shown_cell{erase ? blank : unknown, reset});
        known_ = true;
    }
    // A row whose cells and margin are those of the last frame shows already: most frames change
    // a row or two, and this keeps their cost to those rows.
    const bool same_margin = !redraw && margin == last_margin_;
    std::vector<shown_cell>& want = row_buffer_;
    want.resize(static_cast<std::size_t>(columns));
    for (int r = 0; r < rows; ++r) {
        const int page_row = r - top + 1;
        const bool in_page = page_row >= 1 && page_row <= shown_rows;
        const cell* cells = in_page ? &page.at(page_row, 1) : nullptr;
        cell* last = in_page ? &last_cells_[static_cast<std::size_t>((page_row - 1) * page_columns)] : nullptr;
        if (same_margin && (!in_page || std::memcmp(cells, last, sizeof(cell) * page_columns) == 0)) continue;
        std::fill(want.begin(), want.end(), shown_cell{blank, margin});
        if (in_page) {
            for (int c = 0; c < page_columns; ++c)
                want[left + c] = shown_cell{glyph_of(cells[c].ch), cell_style{cells[c].fg, cells[c].bg}};
            std::copy(cells, cells + page_columns, last);
        }
        draw_row(out, r, want);
    }
    last_margin_ = margin;
    // Whatever comes after the frame (a restore, a notice) finds the usual character set.
    set_alternate(out, false);

    // A cursor that cannot be hidden waits where input goes, not after the frame's last glyph.
    if (page.cursor_visible() || term_.hide_cursor.empty())
        move_to(out, top + std::min(page.row(), shown_rows) - 1, left + page.column() - 1);
    if (page.cursor_visible() && cursor_shown_ != true)
        out += term_.show_cursor;
    else if (!page.cursor_visible() && cursor_shown_ != false)
        out += term_.hide_cursor;
    cursor_shown_ = page.cursor_visible();
    return out;
}

} // namespace console
