/*
 * Feeds program output to libvterm and translates its cells, colours, cursor and pen into the
 * plain types tests compare. Bytes enter through feed, during which libvterm calls back with bells
 * and mode changes that are kept as members; the rest is queried from libvterm on demand.
 * Positions count from 1 outside and from 0 inside libvterm, so each query shifts by one. Two
 * comparisons exist: snapshots against each other, which tell a default colour from an explicit
 * one, and the live screen against a console page, which reduces colours to RGB first.
 */
#include "testing/vterm_screen.hpp"

#include <cstdio>
#include <sstream>
#include <vterm.h>

#include "console/model/cp437.hpp"

namespace e2e {
namespace {

// Reads the RGB member, so a palette colour must be converted before it comes here. Red 170, green
// 85, blue 0 pack to 0xAA5500.
std::uint32_t packed(const VTermColor& c) {
    return static_cast<std::uint32_t>(c.rgb.red) << 16 | static_cast<std::uint32_t>(c.rgb.green) << 8 | c.rgb.blue;
}

colour colour_of(const VTermColor& c, bool background) {
    colour out;
    out.is_default = background ? VTERM_COLOR_IS_DEFAULT_BG(&c) : VTERM_COLOR_IS_DEFAULT_FG(&c);
    if (out.is_default) return out; // its value is the emulator's choice
    // The index and the RGB value share storage in VTermColor, so the type decides which one may
    // be read.
    out.indexed = VTERM_COLOR_IS_INDEXED(&c);
    if (out.indexed)
        out.index = c.indexed.idx;
    else
        out.rgb = packed(c);
    return out;
}

std::string position(int row, int column) { return "row " + std::to_string(row) + " column " + std::to_string(column); }

// The colour a PC colour shows as, in the encoding `mode` sends.
std::uint32_t shown_as(VTermScreen* screen, int pc_colour, console::colour_mode mode) {
    VTermColor c;
    if (mode == console::colour_mode::truecolour) {
        console::rgb x = console::cga_colour(pc_colour);
        vterm_color_rgb(&c, x.r, x.g, x.b);
    } else {
        // Outside truecolour the page's colour becomes a 256-colour index, and the emulator's own
        // palette decides what RGB that shows as. Asking the emulator keeps the expected value in
        // step with what its cells convert to.
        vterm_color_indexed(&c, static_cast<std::uint8_t>(console::nearest_256(pc_colour)));
        vterm_screen_convert_color_to_rgb(screen, &c);
    }
    return packed(c);
}

// Pads to six digits, which suits both a packed colour and a code point: a blank prints as 000020.
std::string hex(std::uint32_t v) {
    char text[16];
    std::snprintf(text, sizeof text, "%06X", static_cast<unsigned>(v));
    return text;
}

} // namespace

std::ostream& operator<<(std::ostream& out, const colour& c) {
    if (c.is_default) return out << "default";
    if (c.indexed) return out << "index " << c.index;
    // Exactly enough for '#', six digits and the terminating zero, as a packed colour has 24 bits.
    char hex[8];
    std::snprintf(hex, sizeof hex, "#%06X", static_cast<unsigned>(c.rgb));
    return out << hex;
}

std::ostream& operator<<(std::ostream& out, const cell& c) {
    out << '\'' << c.glyph << "' fg " << c.fg << " bg " << c.bg;
    if (c.bold) out << " bold";
    if (c.reverse) out << " reverse";
    return out;
}

bool looks_same(const cell& a, const cell& b) {
    // Reverse must match even on blanks, because it paints the foreground colour over the whole
    // cell. Two plain blanks with red and green foregrounds are alike; reversed, they are not.
    if (a.glyph != b.glyph || a.bg != b.bg || a.reverse != b.reverse) return false;
    return (a.glyph == " " && !a.reverse) || (a.fg == b.fg && a.bold == b.bold);
}

bool screen_image::operator==(const screen_image& other) const {
    if (rows != other.rows || columns != other.columns) return false;
    // Indexes both vectors together, which relies on each holding rows * columns cells, as image()
    // fills them.
    for (std::size_t i = 0; i < cells.size(); ++i)
        if (!looks_same(cells[i], other.cells[i])) return false;
    return true;
}

std::string first_difference(const screen_image& a, const screen_image& b) {
    if (a.rows != b.rows || a.columns != b.columns)
        return "sizes differ: " + std::to_string(a.columns) + "x" + std::to_string(a.rows) + " and " +
               std::to_string(b.columns) + "x" + std::to_string(b.rows);
    for (int r = 1; r <= a.rows; ++r)
        for (int c = 1; c <= a.columns; ++c)
            if (!looks_same(a.at(r, c), b.at(r, c))) {
                std::ostringstream out;
                out << position(r, c) << ": " << a.at(r, c) << " vs " << b.at(r, c);
                return out.str();
            }
    return {};
}

// libvterm's C callbacks. The user pointer is the vterm_screen given at registration, and the
// friendship lets these functions write its private members.
struct vterm_callbacks {
    static int settermprop(VTermProp prop, VTermValue* value, void* user) {
        auto* self = static_cast<vterm_screen*>(user);
        if (prop == VTERM_PROP_CURSORVISIBLE) self->cursor_visible_ = value->boolean;
        if (prop == VTERM_PROP_ALTSCREEN) self->alternate_screen_ = value->boolean;
        return 1; // accept it, or libvterm keeps the old mode
    }
    static int bell(void* user) {
        ++static_cast<vterm_screen*>(user)->bells_;
        return 1;
    }
    // The slots are positional, so the order must follow libvterm's struct; a null slot means the
    // event is ignored. The table is static because libvterm keeps the pointer rather than a copy.
    static constexpr VTermScreenCallbacks table = {
        nullptr, nullptr, nullptr, settermprop, bell, nullptr, nullptr, nullptr,
    };
};

vterm_screen::vterm_screen(int rows, int columns)
    : vt_(vterm_new(rows, columns), vterm_free), rows_(rows), columns_(columns) {
    vterm_set_utf8(vt_.get(), 1);
    // Answers to queries would go back to the program; none of ours asks.
    vterm_output_set_callback(
        vt_.get(), [](const char*, std::size_t, void*) {}, nullptr);
    VTermScreen* screen = vterm_obtain_screen(vt_.get());
    vterm_screen_set_callbacks(screen, &vterm_callbacks::table, this);
    // Without this libvterm has no second buffer and refuses a program's switch to the alternate
    // screen.
    vterm_screen_enable_altscreen(screen, 1);
    // libvterm needs a reset before its first input. It comes after the callbacks are set, so mode
    // changes it reports reach the members.
    vterm_screen_reset(screen, 1);
}

vterm_screen::~vterm_screen() = default;

// The parser keeps its state between calls, so an escape sequence may be split across two feeds.
// Bells and mode changes have been recorded by the time this returns.
void vterm_screen::feed(std::string_view bytes) {
    vterm_input_write(vt_.get(), bytes.data(), bytes.size());
    vterm_screen_flush_damage(vterm_obtain_screen(vt_.get()));
}

void vterm_screen::resize(int rows, int columns) {
    // text, image and dump take their bounds from these copies, so they must change together with
    // the emulator's size.
    rows_ = rows;
    columns_ = columns;
    vterm_set_size(vt_.get(), rows, columns);
}

cell vterm_screen::at(int row, int column) const {
    VTermScreenCell raw{};
    vterm_screen_get_cell(vterm_obtain_screen(vt_.get()), VTermPos{row - 1, column - 1}, &raw);
    cell out;
    // A first character of 0 marks a cell nothing was written to; the glyph then keeps its default
    // blank.
    if (raw.chars[0] != 0) {
        out.glyph.clear();
        // A cell can hold a base character followed by combining marks, ended by 0 unless the
        // array is full. All of them go into one glyph.
        for (int i = 0; i < VTERM_MAX_CHARS_PER_CELL && raw.chars[i] != 0; ++i)
            console::append_utf8(out.glyph, raw.chars[i]);
    }
    out.fg = colour_of(raw.fg, false);
    out.bg = colour_of(raw.bg, true);
    out.bold = raw.attrs.bold;
    out.reverse = raw.attrs.reverse;
    return out;
}

std::string vterm_screen::text(int row, int column, int length) const {
    std::string out;
    // length counts cells, not bytes, and is cut at the right edge: on 80 columns, ten cells from
    // column 78 give three.
    for (int c = column; c < column + length && c <= columns_; ++c) out += at(row, c).glyph;
    return out;
}

std::string vterm_screen::row_text(int row) const { return text(row, 1, columns_); }

std::string vterm_screen::trimmed_row(int row) const {
    std::string text = row_text(row);
    // On an all-blank row the search gives npos, and adding 1 wraps to 0, so the result is empty.
    return text.substr(0, text.find_last_not_of(' ') + 1);
}

screen_image vterm_screen::image() const {
    screen_image out{rows_, columns_, {}};
    out.cells.reserve(static_cast<std::size_t>(rows_) * columns_);
    // Row by row, the order screen_image::at computes its index from.
    for (int r = 1; r <= rows_; ++r)
        for (int c = 1; c <= columns_; ++c) out.cells.push_back(at(r, c));
    return out;
}

std::string vterm_screen::dump() const {
    std::string out;
    for (int r = 1; r <= rows_; ++r) {
        out += (r < 10 ? " " : "") + std::to_string(r) + '|' + row_text(r) + "|\n";
    }
    return out;
}

int vterm_screen::cursor_row() const {
    VTermPos pos;
    vterm_state_get_cursorpos(vterm_obtain_state(vt_.get()), &pos);
    return pos.row + 1;
}

int vterm_screen::cursor_column() const {
    VTermPos pos;
    vterm_state_get_cursorpos(vterm_obtain_state(vt_.get()), &pos);
    return pos.col + 1;
}

cell vterm_screen::pen() const {
    VTermState* state = vterm_obtain_state(vt_.get());
    VTermValue value;
    cell out;
    // The one value is reused for all four queries, so each result is copied out before the next
    // call overwrites it.
    vterm_state_get_penattr(state, VTERM_ATTR_FOREGROUND, &value);
    out.fg = colour_of(value.color, false);
    vterm_state_get_penattr(state, VTERM_ATTR_BACKGROUND, &value);
    out.bg = colour_of(value.color, true);
    vterm_state_get_penattr(state, VTERM_ATTR_BOLD, &value);
    out.bold = value.boolean;
    vterm_state_get_penattr(state, VTERM_ATTR_REVERSE, &value);
    out.reverse = value.boolean;
    return out;
}

std::string vterm_screen::difference_from(const console::screen& page, console::colour_mode mode) const {
    VTermScreen* screen = vterm_obtain_screen(vt_.get());
    // Stops at the first differing cell in reading order, so a cursor mismatch is reported only
    // once all cells of the page agree.
    for (int r = 1; r <= console::page_rows; ++r)
        for (int c = 1; c <= console::page_columns; ++c) {
            const console::cell& want = page.at(r, c);
            VTermScreenCell got{};
            vterm_screen_get_cell(screen, VTermPos{r - 1, c - 1}, &got);
            const char32_t glyph = console::cp437_to_unicode(want.ch);
            const char32_t shown = got.chars[0] ? got.chars[0] : U' ';
            // Converts in place, so default, palette and direct colours all become RGB and compare
            // by appearance. packed needs this too.
            vterm_screen_convert_color_to_rgb(screen, &got.fg);
            vterm_screen_convert_color_to_rgb(screen, &got.bg);
            const std::uint32_t fg = shown_as(screen, want.fg, mode), bg = shown_as(screen, want.bg, mode);
            if (shown != glyph || packed(got.bg) != bg || (glyph != U' ' && packed(got.fg) != fg))
                return position(r, c) + ": shows U+" + hex(shown) + " " + hex(packed(got.fg)) + " on " +
                       hex(packed(got.bg)) + ", wants U+" + hex(glyph) + " " + hex(fg) + " on " + hex(bg);
        }
    if (cursor_visible_ != page.cursor_visible()) return "cursor visibility";
    // A hidden cursor may stand anywhere, since the user cannot see it.
    if (page.cursor_visible() && (cursor_row() != page.row() || cursor_column() != page.column()))
        return "cursor position";
    return {};
}

} // namespace e2e
