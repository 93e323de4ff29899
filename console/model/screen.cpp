/*
 * Models an 80 x 25 page of coloured cells, with rows and columns counted from 1. Text, numbers
 * and tab blanks all go through put, which stores a cell in the current colours and advances the
 * cursor. A filled row or a newline then goes through next_row, which moves down or scrolls.
 */
#include "console/model/screen.hpp"

#include <algorithm>

namespace console {
namespace {

constexpr std::array<int, 4> zone_columns = {15, 29, 43, 57};

} // namespace

screen::screen() { clear(); }

void screen::clear() {
    cells_.fill(cell{' ', fg_, bg_});
    row_ = 1;
    column_ = 1;
}

void screen::move_cursor(int row, int column) {
    row_ = std::clamp(row, 1, page_rows);
    column_ = std::clamp(column, 1, page_columns);
}

// Moving down from row 24 scrolls rows 1-24; row 25 is left only by move_cursor.
void screen::next_row() {
    column_ = 1;
    if (row_ == scrolling_rows)
        scroll();
    else if (row_ < scrolling_rows)
        ++row_;
}

void screen::scroll() {
    auto first = cells_.begin();
    std::copy(first + page_columns, first + scrolling_rows * page_columns, first);
    // Both ranges end before row 25, so it keeps its cells; the emptied row 24 takes the current
    // background.
    std::fill(first + (scrolling_rows - 1) * page_columns, first + scrolling_rows * page_columns, cell{' ', fg_, bg_});
}

// A character in column 80 moves the cursor on at once.
void screen::put(std::uint8_t ch) {
    cells_[(row_ - 1) * page_columns + column_ - 1] = cell{ch, fg_, bg_};
    if (column_ == page_columns)
        next_row();
    else
        ++column_;
}

void screen::write_text(std::string_view text, line_end end) {
    bool fits_a_row = text.size() <= static_cast<std::size_t>(page_columns);
    // Text that would run past column 80 starts on a new row: 10 characters from column 72 would
    // end at 81. Text longer than a row is left to wrap in put.
    if (fits_a_row && column_ != 1 && column_ + static_cast<int>(text.size()) - 1 > page_columns) next_row();
    for (char c : text) put(static_cast<std::uint8_t>(c));
    end_line(end);
}

void screen::write_number(long value, line_end end) {
    std::string text = value < 0 ? "-" : " ";
    unsigned long magnitude = static_cast<unsigned long>(value);
    // Negated as unsigned, since the smallest long has no positive counterpart in a long.
    if (value < 0) magnitude = 0UL - magnitude;
    text += std::to_string(magnitude);
    text += ' ';
    write_text(text, end);
}

void screen::end_line(line_end end) {
    switch (end) {
    case line_end::stay: break;
    case line_end::newline: next_row(); break;
    case line_end::zone: {
        // The next zone lies strictly beyond the cursor: column 15 goes on to 29, column 57 or
        // later to a new row.
        auto next = std::find_if(zone_columns.begin(), zone_columns.end(), [&](int c) { return c > column_; });
        if (next == zone_columns.end())
            next_row();
        else
            tab_to(*next);
        break;
    }
    }
}

void screen::tab_to(int column) {
    column = std::clamp(column, 1, page_columns);
    // A column already passed is reached on a new row, and the blanks overwrite what stood in the
    // way.
    if (column_ > column) next_row();
    while (column_ < column) put(' ');
}

bool screen::last_row_empty() const {
    for (int c = 1; c <= page_columns; ++c) {
        const cell& x = at(page_rows, c);
        if ((x.ch != ' ' && x.ch != 0 && x.ch != 0xFF) || x.bg != 0) return false;
    }
    return true;
}

std::string screen::row_text(int row) const {
    std::string text;
    for (int c = 1; c <= page_columns; ++c) text += static_cast<char>(at(row, c).ch);
    return text;
}

} // namespace console
