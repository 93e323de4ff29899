#pragma once
// A real terminal emulator (libvterm) fed with a program's output and read back cell by cell,
// so tests see what a user would see, and the benchmark knows when a frame has fully arrived.

#include <cstdint>
#include <memory>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "console/model/palette.hpp"
#include "console/model/screen.hpp"

struct VTerm;

namespace e2e {

// A cell's foreground or background as the emulator holds it.
struct colour {
    bool is_default = true; // nothing set: the terminal's own colour
    bool indexed = false;   // a palette entry (SGR 30-37, 90-97, 38;5;n ...)
    int index = -1;
    std::uint32_t rgb = 0; // 0xRRGGBB as sent with 38;2 / 48;2 (direct colour only)

    bool is_rgb(std::uint32_t want) const { return !is_default && !indexed && rgb == want; }
    bool is_index(int want) const { return !is_default && indexed && index == want; }
    bool operator==(const colour&) const = default;
};
std::ostream& operator<<(std::ostream& out, const colour& c);

struct cell {
    std::string glyph = " "; // UTF-8; a blank for an empty cell
    colour fg, bg;
    bool bold = false;
    bool reverse = false;
    bool operator==(const cell&) const = default;
};
std::ostream& operator<<(std::ostream& out, const cell& c);

// The two cells look alike to a user: a blank that is not reversed shows no foreground or bold.
bool looks_same(const cell& a, const cell& b);

// Every cell of the screen at one moment; images compare by what a user sees.
struct screen_image {
    int rows = 0;
    int columns = 0;
    std::vector<cell> cells;

    const cell& at(int row, int column) const { return cells[(row - 1) * columns + (column - 1)]; }
    bool operator==(const screen_image& other) const;
};
// Where two images first differ, for failure messages; empty when they are equal.
std::string first_difference(const screen_image& a, const screen_image& b);

class vterm_screen {
public:
    vterm_screen(int rows, int columns);
    ~vterm_screen();
    vterm_screen(const vterm_screen&) = delete;
    vterm_screen& operator=(const vterm_screen&) = delete;

    void feed(std::string_view bytes);
    void resize(int rows, int columns);

    int rows() const { return rows_; }
    int columns() const { return columns_; }

    // Rows and columns count from 1.
    cell at(int row, int column) const;
    std::string text(int row, int column, int length) const;
    std::string row_text(int row) const;
    // The row without its trailing blanks.
    std::string trimmed_row(int row) const;
    screen_image image() const;
    // All rows as text, for failure messages.
    std::string dump() const;

    int cursor_row() const;
    int cursor_column() const;
    bool cursor_visible() const { return cursor_visible_; }
    int bells() const { return bells_; }
    bool alternate_screen() const { return alternate_screen_; }
    // The attributes that text written next would get (glyph unused).
    cell pen() const;

    // The first cell (or the cursor) where the terminal does not show `page` with its colours as
    // `mode` sends them, compared as the colours look; empty when it shows the page. A blank's
    // foreground is not compared.
    std::string difference_from(const console::screen& page, console::colour_mode mode) const;
    bool shows(const console::screen& page, console::colour_mode mode) const {
        return difference_from(page, mode).empty();
    }

private:
    friend struct vterm_callbacks;

    std::unique_ptr<VTerm, void (*)(VTerm*)> vt_;
    int rows_;
    int columns_;
    int bells_ = 0;
    bool cursor_visible_ = true;
    bool alternate_screen_ = false;
};

} // namespace e2e
