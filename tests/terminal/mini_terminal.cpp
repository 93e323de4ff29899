/*
 * Plays terminal output onto a grid of cells, so that a test can look at the resulting screen. run
 * splits the bytes into glyphs, single controls and escape sequences; put writes glyphs at the
 * cursor, csi carries out the sequences, and sgr sets the pen that later glyphs take. Cursor, pen
 * and modes carry over from one run to the next. An unexpected sequence fails the running test
 * instead of being passed over.
 */
#include "tests/terminal/mini_terminal.hpp"

#include <algorithm>
#include <cctype>
#include <gtest/gtest.h>

namespace terminal_test {

mini_terminal::mini_terminal(int r, int c, erase_behaviour e, bool latin)
    : rows(r), columns(c), erase(e), latin1(latin), cells(static_cast<std::size_t>(r * c)) {}

// The blank that K, X and J leave behind. It takes the whole pen, only its background, or nothing
// of it, depending on the terminal being played.
mini_terminal::cell mini_terminal::erased() const {
    switch (erase) {
    case erase_behaviour::whole_pen: return cell{U' ', fg, bg, bold, reverse};
    case erase_behaviour::background_only: return cell{U' ', -1, bg, false, false};
    default: return cell{};
    }
}

// Parameters apply from left to right, so a later one overrides an earlier one. A colour of -1 is
// the default; 30 to 37 become 0 to 7 and 90 to 97 become 8 to 15, so 94 gives 12.
void mini_terminal::sgr(const std::vector<int>& p) {
    for (std::size_t i = 0; i < p.size(); ++i) {
        const int v = p[i];
        if (v == 0) {
            fg = bg = -1;
            bold = reverse = false;
        } else if (v == 1) {
            bold = true;
        } else if (v == 7) {
            reverse = true;
        } else if (v >= 30 && v <= 37) {
            fg = v - 30;
        } else if (v >= 40 && v <= 47) {
            bg = v - 40;
        } else if (v >= 90 && v <= 97) {
            fg = v - 90 + 8;
        } else if (v >= 100 && v <= 107) {
            bg = v - 100 + 8;
        } else if (v == 39) {
            fg = -1;
        } else if (v == 49) {
            bg = -1;
        } else if ((v == 38 || v == 48) && i + 2 < p.size() && p[i + 1] == 5) {
            (v == 38 ? fg : bg) = p[i + 2];
            // Steps over the arguments already used. Without this, the 1 in 38;5;1 would be read
            // again as bold.
            i += 2;
        } else if ((v == 38 || v == 48) && i + 4 < p.size() && p[i + 1] == 2) {
            (v == 38 ? fg : bg) = direct(p[i + 2], p[i + 3], p[i + 4]);
            i += 4;
        } else {
            ADD_FAILURE() << "unexpected SGR parameter " << v;
        }
    }
}

void mini_terminal::csi(char final, bool private_mode, const std::vector<int>& params) {
    // A missing or zero parameter counts as the default. Sequences count from 1 and the grid from
    // 0, so 5;10H goes to row 4, column 9, and a bare H to the top left.
    auto param = [&](std::size_t k, int dflt) { return k < params.size() && params[k] > 0 ? params[k] : dflt; };
    // Changing the pen or a mode keeps a held-back wrap; moving or erasing cancels it, so the next
    // glyph lands at the cursor.
    if (final != 'm' && final != 'h' && final != 'l') wrap_pending = false;
    if (private_mode && final == 'c') return; // the Linux console's cursor shape
    if (private_mode) {
        for (int mode : params) {
            const bool on = final == 'h';
            if (mode == 25)
                cursor_visible = on;
            else if (mode == 7)
                autowrap = on;
            else if (mode != 1049 && mode != 12)
                ADD_FAILURE() << "unexpected private mode " << mode;
        }
        return;
    }
    switch (final) {
    case 'H':
        row = std::min(rows, param(0, 1)) - 1;
        column = std::min(columns, param(1, 1)) - 1;
        break;
    case 'C': column = std::min(columns - 1, column + param(0, 1)); break;
    case 'K':
        for (int c = column; c < columns; ++c) at(row, c) = erased();
        break;
    case 'X':
        // The count is cut at the end of the row, and the cursor stays where it is.
        for (int c = column; c < std::min(columns, column + param(0, 1)); ++c) at(row, c) = erased();
        break;
    case 'J': {
        // 0: from the cursor to the end; 2: all.
        const int from = params.empty() || params[0] == 0 ? row * columns + column : 0;
        // Cells lie row after row, so one loop covers the rest of this row and all rows below.
        // With 80 columns, row 2 and column 5 start at cell 165.
        for (std::size_t i = static_cast<std::size_t>(from); i < cells.size(); ++i) cells[i] = erased();
        break;
    }
    case 'm': sgr(params.empty() ? std::vector<int>{0} : params); break;
    case 'h':
    case 'l':
        // GNU screen's cursor visibility (34) is all these entries switch without '?'.
        for (int mode : params)
            if (mode != 34) ADD_FAILURE() << "unexpected mode " << mode;
        break;
    case 't': break;                   // xterm's title stack
    case 'r': row = column = 0; break; // the whole screen as the scrolling region
    default: ADD_FAILURE() << "unexpected sequence ending " << final;
    }
}

void mini_terminal::line_feed() {
    if (row < rows - 1) {
        ++row;
        return;
    }
    // On the bottom row the cursor stays and the text moves up. The rotation brings the old top
    // row to the end, where it is overwritten with default cells, whatever the pen or erase
    // behaviour.
    std::rotate(cells.begin(), cells.begin() + columns, cells.end());
    std::fill(cells.end() - columns, cells.end(), cell{});
    ++scrolled;
}

void mini_terminal::put(char32_t glyph) {
    // Carries out the wrap that the last column held back. On 80 columns the 80th glyph leaves the
    // cursor on its own cell, and only the 81st moves to the next row, scrolling if needed.
    if (wrap_pending && autowrap) {
        column = 0;
        line_feed();
    }
    wrap_pending = false;
    if (line_drawing()) {
        // The two strings run in parallel: the position of a letter is the position of its line
        // glyph, so j gives U+2518 and x gives U+2502. Letters found in neither place below are
        // drawn unchanged.
        static const std::u32string drawing = U"\u2518\u2510\u250C\u2514\u253C\u2500\u251C\u2524\u2534\u252C\u2502";
        static const std::u32string letters = U"jklmnqtuvwx";
        if (const std::size_t k = letters.find(glyph); k != std::u32string::npos)
            glyph = drawing[k];
        else if (glyph == U'a')
            glyph = U'\u2592';
        else if (glyph == U'0')
            glyph = U'\u2588';
    }
    at(row, column) = cell{glyph, fg, bg, bold, reverse};
    if (column < columns - 1) {
        ++column;
    } else if (autowrap && wrap_at_once) {
        column = 0;
        line_feed();
    } else {
        // With autowrap off this has no effect on the next glyph, which overwrites the last
        // column.
        wrap_pending = true;
    }
}

void mini_terminal::run(const std::string& bytes) {
    std::size_t i = 0;
    while (i < bytes.size()) {
        const auto b = static_cast<unsigned char>(bytes[i]);
        if (b == 0x1b && i + 2 < bytes.size() && (bytes[i + 1] == '(' || bytes[i + 1] == ')')) {
            (bytes[i + 1] == '(' ? g0 : g1) = bytes[i + 2];
            i += 3;
        } else if (b == 0x1b) {
            // A failed ASSERT returns from run, so the bytes after a cut-off or unexpected escape
            // are not played.
            ASSERT_LT(i + 1, bytes.size());
            ASSERT_EQ(bytes[i + 1], '[') << "at byte " << i;
            std::size_t j = i + 2;
            const bool private_mode = j < bytes.size() && bytes[j] == '?';
            if (private_mode) ++j;
            std::vector<int> params;
            // -1 means no digit since the last semicolon. An empty place before a semicolon is
            // stored as 0, so ;5H gives 0 and 5, while a bare m gives no parameters at all.
            int value = -1;
            while (j < bytes.size() && (std::isdigit(static_cast<unsigned char>(bytes[j])) || bytes[j] == ';')) {
                if (bytes[j] == ';') {
                    params.push_back(value < 0 ? 0 : value);
                    value = -1;
                } else {
                    value = (value < 0 ? 0 : value * 10) + (bytes[j] - '0');
                }
                ++j;
            }
            if (value >= 0) params.push_back(value);
            ASSERT_LT(j, bytes.size());
            csi(bytes[j], private_mode, params);
            i = j + 1;
        } else if (b == '\r') {
            column = 0;
            wrap_pending = false;
            ++i;
        } else if (b == '\n') {
            // A line feed keeps the column; only a carriage return goes back to column 0.
            line_feed();
            wrap_pending = false;
            ++i;
        } else if (b == 0x0e || b == 0x0f) {
            shifted = b == 0x0e;
            ++i;
        } else if (b == 0x07) {
            ++bells;
            ++i;
        } else if (latin1 || b < 0x80) {
            ASSERT_FALSE(b < 0x20 || (b >= 0x7F && b <= 0x9F)) << "a control byte " << int(b) << " at " << i;
            put(b);
            ++i;
        } else {
            // The lead byte gives the length, and the shifted mask keeps its payload bits. For C3
            // A9 the length is 2, C3 & 1F is 3, and 3 << 6 | 29 gives E9, which is é.
            const int length = b < 0xE0 ? 2 : b < 0xF0 ? 3 : 4;
            char32_t cp = b & (0x7F >> length);
            for (int k = 1; k < length; ++k) cp = (cp << 6) | (static_cast<unsigned char>(bytes[i + k]) & 0x3F);
            put(cp);
            i += static_cast<std::size_t>(length);
        }
    }
}

} // namespace terminal_test
