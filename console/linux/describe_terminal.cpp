#include "console/linux/describe_terminal.hpp"

#include <cctype>
#include <charconv>
#include <cstdlib>
#include <cstring>
#include <unistd.h>

#include "console/model/xterm_fallback.hpp"

namespace console {
namespace {

// A capability as it is sent: its parameters put in, its padding out; empty when it does not expand.
std::string expanded(const std::string& raw, int first, int second) {
    return strip_padding(expand_parameters(raw, first, second).value_or(std::string()));
}

// A capability without parameters, as it is sent.
std::string plain(const capability_table& entry, std::string_view name) { return expanded(entry.string(name), 0, 0); }

// A capability with `count` parameters (1 or 2), as pieces of text and numbers: tparm expands it
// once with numbers that stand out, and the pieces must give what tparm gives for others. Nothing
// when they do not (a parameter sent as a character, or with leading zeros).
parameter_string parameterised(const capability_table& entry, std::string_view name, int count) {
    const std::string raw = entry.string(name);
    if (raw.empty()) return {};
    constexpr int probe[2] = {31000, 52000};
    const std::string sample = expanded(raw, probe[0], count > 1 ? probe[1] : 0);
    std::vector<parameter_string::piece> pieces;
    std::string text;
    for (std::size_t i = 0; i < sample.size();) {
        std::size_t end = i;
        while (end < sample.size() && std::isdigit(static_cast<unsigned char>(sample[end]))) ++end;
        if (end == i) {
            text += sample[i++];
            continue;
        }
        const std::string_view digits(sample.data() + i, end - i);
        long value = 0;
        if (std::from_chars(digits.data(), digits.data() + digits.size(), value).ec != std::errc()) value = 0;
        int parameter = -1;
        for (int p = 0; p < count; ++p)
            if (value >= probe[p] - 100 && value <= probe[p] + 100) parameter = p;
        if (parameter < 0) {
            text += digits;
        } else {
            pieces.push_back({text, parameter, static_cast<int>(value - probe[parameter])});
            text.clear();
        }
        i = end;
    }
    if (!text.empty()) pieces.push_back({text});
    parameter_string shape(std::move(pieces));
    for (auto [first, second] : {std::pair{0, 0}, std::pair{0, 1}, std::pair{1, 0}, std::pair{4, 9}, std::pair{23, 79},
                                 std::pair{99, 254}, std::pair{254, 99}, std::pair{999, 998}})
        if (shape(first, second) != expanded(raw, first, count > 1 ? second : 0)) return {};
    return shape;
}

// Both capabilities of a pair, or neither: what is switched on must be switched off again.
void keep_pair(std::string& on, std::string& off) {
    if (on.empty() || off.empty()) {
        on.clear();
        off.clear();
    }
}

glyph_encoding glyphs_for(const locale_codeset& codeset, const terminal_description& d) {
    if (codeset.utf8) return utf8_glyphs();
    return codeset_glyphs(codeset.encode, d.enter_line_drawing.empty() ? std::string() : d.line_drawing_pairs);
}

std::string cannot_show(const char* term) {
    return std::string("the terminal type \"") + term + "\" cannot show a full screen";
}

} // namespace

result<terminal_description> describe_entry(const capability_table& entry, const char* term, const char* colorterm,
                                            const char* no_color, const locale_codeset& codeset) {
    terminal_description d;
    d.move_cursor = parameterised(entry, "cup", 2);
    if (d.move_cursor.empty()) return failure{cannot_show(term)};
    d.cursor_home = plain(entry, "home");
    d.cursor_down = plain(entry, "cud1");
    d.carriage_return = plain(entry, "cr");
    d.cursor_right = plain(entry, "cuf1");
    d.cursor_right_by = parameterised(entry, "cuf", 1);
    d.show_cursor = plain(entry, "cnorm");
    d.hide_cursor = plain(entry, "civis");
    keep_pair(d.hide_cursor, d.show_cursor);

    d.clear_screen = plain(entry, "clear");
    d.erase_to_end_of_line = plain(entry, "el");
    d.erase_characters = parameterised(entry, "ech", 1);
    d.back_colour_erase = entry.flag("bce");

    d.reset_attributes = plain(entry, "sgr0");
    // Without a reset an attribute could not be turned off again.
    if (!d.reset_attributes.empty()) {
        d.bold = plain(entry, "bold");
        d.reverse = plain(entry, "rev");
    }
    // 24-bit colour as xterm has it, where COLORTERM offers it; else the entry's own colours.
    d.colours = choose_colour_mode(entry.number("colors"), colorterm, no_color);
    const std::string setaf = entry.string("setaf"), setab = entry.string("setab");
    if (d.colours != colour_mode::truecolour && (setaf.empty() || setab.empty())) d.colours = colour_mode::monochrome;
    if (d.colours != colour_mode::monochrome) {
        for (int c = 0; c < 16; ++c) {
            const bool direct = d.colours == colour_mode::truecolour;
            d.foreground[c] = direct ? xterm_colour(d.colours, true, c)
                                     : expanded(setaf, terminal_colour(d.colours, c), 0);
            d.background[c] = direct ? xterm_colour(d.colours, false, c)
                                     : expanded(setab, terminal_colour(d.colours, c), 0);
        }
        d.default_colours = plain(entry, "op");
    }

    d.enter_alternate_screen = plain(entry, "smcup");
    d.leave_alternate_screen = plain(entry, "rmcup");
    keep_pair(d.enter_alternate_screen, d.leave_alternate_screen);
    d.autowrap_off = plain(entry, "rmam");
    d.autowrap_on = plain(entry, "smam");
    keep_pair(d.autowrap_off, d.autowrap_on);
    d.autowrap = entry.flag("am");
    d.wrap_deferred = entry.flag("xenl");

    // U8: the terminal ignores the line-drawing set while it takes UTF-8 (the Linux console). In
    // another codeset it may still be taking UTF-8 (an ssh session's locale says nothing of the
    // console's mode), so boxes are drawn in ASCII then, which shows right either way.
    if (codeset.utf8 || entry.number("U8") <= 0) {
        d.enter_line_drawing = plain(entry, "smacs");
        d.leave_line_drawing = plain(entry, "rmacs");
        keep_pair(d.enter_line_drawing, d.leave_line_drawing);
    }
    if (!d.enter_line_drawing.empty()) {
        d.enable_line_drawing = plain(entry, "enacs");
        d.line_drawing_pairs = entry.string("acsc"); // a table, never sent
    }
    d.bell = plain(entry, "bel");
    d.glyphs = glyphs_for(codeset, d);
    d.keys = codeset.keys;
    return d;
}

result<terminal_description> describe_terminal(const char* term, const char* colorterm, const char* no_color,
                                               const locale_codeset& codeset) {
    if (!term || !*term) return failure{"TERM is not set"};
    if (std::strcmp(term, "dumb") == 0) return failure{cannot_show(term)};
    if (std::optional<capability_table> entry = load_terminfo(term))
        return describe_entry(*entry, term, colorterm, no_color, codeset);
    // Entries for newer terminals are often missing on a host reached over ssh.
    terminal_description d = xterm_256color_description(choose_colour_mode(256, colorterm, no_color));
    d.glyphs = glyphs_for(codeset, d);
    d.keys = codeset.keys;
    return d;
}

result<terminal_description> describe_this_terminal() {
    if (!isatty(STDIN_FILENO) || !isatty(STDOUT_FILENO)) return failure{"standard input and output must be a terminal"};
    return describe_terminal(std::getenv("TERM"), std::getenv("COLORTERM"), std::getenv("NO_COLOR"),
                             read_locale_codeset());
}

} // namespace console
