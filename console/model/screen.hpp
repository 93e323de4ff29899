#pragma once
// The 80 x 25 text page and the PC's writing rules. No I/O.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace console {

constexpr int page_rows = 25;
constexpr int page_columns = 80;
constexpr int scrolling_rows = 24; // row 25 never scrolls

enum class line_end { newline, stay, zone };

struct cell {
    std::uint8_t ch = ' ';
    std::uint8_t fg = 7;
    std::uint8_t bg = 0;
    bool operator==(const cell&) const = default;
};

class screen {
public:
    screen();

    void clear();
    void move_cursor(int row, int column);
    void set_cursor_visible(bool visible) { cursor_visible_ = visible; }
    void set_foreground(int colour) { fg_ = static_cast<std::uint8_t>(colour & 15); }
    void set_background(int colour) { bg_ = static_cast<std::uint8_t>(colour & 15); }
    void set_border(int colour) { border_ = static_cast<std::uint8_t>(colour & 15); }

    void write_text(std::string_view text, line_end end);
    void write_number(long value, line_end end);
    void tab_to(int column);
    void end_line(line_end end);

    const cell& at(int row, int column) const { return cells_[(row - 1) * page_columns + column - 1]; }
    int row() const { return row_; }
    int column() const { return column_; }
    bool cursor_visible() const { return cursor_visible_; }
    int foreground() const { return fg_; }
    int background() const { return bg_; }
    int border() const { return border_; }

    // Row 25 holds nothing but black blanks, so a 24-row terminal shows the whole page.
    bool last_row_empty() const;
    // The characters of one row as code page 437 bytes, trailing blanks kept.
    std::string row_text(int row) const;

private:
    void put(std::uint8_t ch);
    void next_row();
    void scroll();

    std::array<cell, page_rows * page_columns> cells_;
    int row_ = 1;
    int column_ = 1;
    bool cursor_visible_ = true;
    std::uint8_t fg_ = 7;
    std::uint8_t bg_ = 0;
    std::uint8_t border_ = 0;
};

} // namespace console
