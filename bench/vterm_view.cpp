/*
 * Bytes from a program pass through feed into libvterm, which keeps the resulting screen and
 * reports cursor visibility through a callback. difference then walks the model's page cell by
 * cell, brings both sides to Unicode and packed RGB, and stops at the first mismatch. The callback
 * writes straight into a member of the view, so the view has to stay at one address.
 */
#include "bench/vterm_view.hpp"

#include <cstdio>
#include <vterm.h>

#include "console/cp437.hpp"

namespace bench {
namespace {

// Reads the RGB members, so an indexed colour must be converted first. Red AA, green 55, blue 00
// gives AA5500.
std::uint32_t packed(const VTermColor& c) {
    return static_cast<std::uint32_t>(c.rgb.red) << 16 | static_cast<std::uint32_t>(c.rgb.green) << 8 | c.rgb.blue;
}

// The colour a PC colour shows as, in the encoding `mode` sends.
std::uint32_t expected(VTermScreen* screen, int colour, console::colour_mode mode) {
    VTermColor c;
    if (mode == console::colour_mode::truecolour) {
        console::rgb x = console::cga_colour(colour);
        vterm_color_rgb(&c, x.r, x.g, x.b);
    } else {
        vterm_color_indexed(&c, static_cast<std::uint8_t>(console::nearest_256(colour)));
        // The index is resolved through the terminal's own palette, as the shown cells are, so
        // both sides use the same table.
        vterm_screen_convert_color_to_rgb(screen, &c);
    }
    return packed(c);
}

std::string hex(std::uint32_t v) {
    char text[16];
    std::snprintf(text, sizeof text, "%06X", static_cast<unsigned>(v));
    return text;
}

int on_termprop(VTermProp prop, VTermValue* value, void* user) {
    // user is the address of cursor_visible_, registered by the constructor.
    if (prop == VTERM_PROP_CURSORVISIBLE) *static_cast<bool*>(user) = value->boolean;
    return 1;
}

VTermScreenCallbacks cursor_callbacks() {
    VTermScreenCallbacks c{};
    c.settermprop = on_termprop;
    return c;
}
// libvterm keeps the pointer it is given, so the table must outlive each view.
const VTermScreenCallbacks callbacks = cursor_callbacks();

} // namespace

vterm_view::vterm_view(int rows, int columns) : vt_(vterm_new(rows, columns)) {
    vterm_set_utf8(vt_, 1);
    screen_ = vterm_obtain_screen(vt_);
    vterm_screen_enable_altscreen(screen_, 1);
    vterm_screen_set_callbacks(screen_, &callbacks, &cursor_visible_);
    // Reset comes after the callbacks are set, so the initial cursor state reaches them too.
    vterm_screen_reset(screen_, 1);
}

vterm_view::~vterm_view() { vterm_free(vt_); }

void vterm_view::feed(std::string_view bytes) { vterm_input_write(vt_, bytes.data(), bytes.size()); }

std::string vterm_view::difference(const console::screen& page, console::colour_mode mode) const {
    for (int r = 0; r < console::page_rows; ++r)
        for (int c = 0; c < console::page_columns; ++c) {
            // The model counts rows and columns from 1, libvterm from 0.
            const console::cell& want = page.at(r + 1, c + 1);
            VTermScreenCell got{};
            vterm_screen_get_cell(screen_, VTermPos{r, c}, &got);
            const char32_t glyph = console::cp437_to_unicode(want.ch);
            // A cell nothing was written to holds 0, which counts as a blank.
            const char32_t shown = got.chars[0] ? got.chars[0] : U' ';
            vterm_screen_convert_color_to_rgb(screen_, &got.fg);
            vterm_screen_convert_color_to_rgb(screen_, &got.bg);
            const bool same = shown == glyph && packed(got.bg) == expected(screen_, want.bg, mode) &&
                              (glyph == U' ' || packed(got.fg) == expected(screen_, want.fg, mode));
            if (!same)
                return "row " + std::to_string(r + 1) + " column " + std::to_string(c + 1) + ": shows U+" +
                       hex(shown) + " " + hex(packed(got.fg)) + " on " + hex(packed(got.bg)) + ", wants U+" +
                       hex(glyph) + " " + hex(expected(screen_, want.fg, mode)) + " on " +
                       hex(expected(screen_, want.bg, mode));
        }
    if (cursor_visible_ != page.cursor_visible()) return "cursor visibility";
    // A hidden cursor's position cannot be seen, so it is not compared.
    if (page.cursor_visible()) {
        VTermPos at;
        vterm_state_get_cursorpos(vterm_obtain_state(vt_), &at);
        if (at.row != page.row() - 1 || at.col != page.column() - 1) return "cursor position";
    }
    return {};
}

} // namespace bench
