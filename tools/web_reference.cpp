// The native side of the web edition's browser tests: runs a program on scripted devices with
// the keys read from standard input and prints, as JSON, the page at every wait for a key, the
// last page, the printout, what the terminal keeps at the end, the tones and the beeps.
//   web_reference kestrin|brelmont [--mono] < keys

#include <cstdio>
#include <iostream>
#include <iterator>
#include <string>
#include <string_view>

#include "brelmont/brelmont.hpp"
#include "console/model/cp437.hpp"
#include "console/scripted/scripted.hpp"
#include "kestrin/kestrin.hpp"
#include "testing/scripted_run.hpp"

namespace {

std::string json_string(std::string_view utf8) {
    std::string out = "\"";
    for (char c : utf8) {
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (static_cast<unsigned char>(c) < 0x20) {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\u%04x", static_cast<unsigned>(c));
            out += escaped;
        } else {
            out += c;
        }
    }
    return out + '"';
}

// Rows as UTF-8 text; each row's glyphs as code page 437 bytes in hex, two digits a cell, and
// its foregrounds and backgrounds as one hex digit a cell; the cursor and the border.
std::string json_page(const console::screen& page) {
    std::string text, glyphs, fg, bg;
    static constexpr char hex[] = "0123456789abcdef";
    for (int row = 1; row <= console::page_rows; ++row) {
        std::string g, f, b;
        for (int column = 1; column <= console::page_columns; ++column) {
            const console::cell& c = page.at(row, column);
            g += hex[c.ch >> 4];
            g += hex[c.ch & 15];
            f += hex[c.fg];
            b += hex[c.bg];
        }
        const char* comma = row > 1 ? "," : "";
        text += comma + json_string(console::cp437_to_utf8(page.row_text(row)));
        glyphs += comma + json_string(g);
        fg += comma + json_string(f);
        bg += comma + json_string(b);
    }
    const std::string cursor = "{\"row\":" + std::to_string(page.row()) +
                               ",\"column\":" + std::to_string(page.column()) +
                               ",\"visible\":" + (page.cursor_visible() ? "true" : "false") + "}";
    return "{\"rows\":[" + text + "],\"glyphs\":[" + glyphs + "],\"fg\":[" + fg + "],\"bg\":[" + bg +
           "],\"cursor\":" + cursor + ",\"border\":" + std::to_string(page.border()) + "}";
}

} // namespace

int main(int argc, char** argv) {
    const std::string_view program = argc > 1 ? argv[1] : "";
    const bool mono = argc > 2 && std::string_view(argv[2]) == "--mono";
    if (program != "kestrin" && program != "brelmont") {
        std::cerr << "usage: web_reference kestrin|brelmont [--mono] < keys\n";
        return 2;
    }
    const std::string keys(std::istreambuf_iterator<char>(std::cin), {});

    console::scripted_devices dev(mono ? console::display_kind::monochrome : console::display_kind::colour);
    console::Console con(dev.all());
    dev.type(keys);
    std::string started = "null";
    std::string kept = "null";
    try {
        if (program == "kestrin") {
            kestrin::Kestrin k{con};
            scripted::run_program(k);
        } else {
            brelmont::Brelmont b{con};
            scripted::run_program(b);
        }
    } catch (const console::script_exhausted&) {
    } catch (const console::program_started& p) {
        started = json_string(p.name);
        // As UTF-8 lines: the line feeds kept.
        std::string lines;
        for (char byte : p.kept_text) console::append_printer_byte(lines, byte);
        kept = json_string(lines);
    }

    std::string out = "{\"checkpoints\":[";
    for (std::size_t i = 0; i < dev.pages_at_keys.size(); ++i) out += (i ? "," : "") + json_page(dev.pages_at_keys[i]);
    out += "],\"last\":" + json_page(con.page());
    out += ",\"printed\":" + json_string(dev.printed);
    out += ",\"tones\":[";
    for (std::size_t i = 0; i < dev.tones.size(); ++i)
        out += (i ? ",[" : "[") + std::to_string(dev.tones[i].frequency_hz) + ',' +
               std::to_string(dev.tones[i].seconds) + ']';
    out += "],\"beeps\":" + std::to_string(dev.beeps) + ",\"started\":" + started + ",\"kept\":" + kept + "}\n";
    std::cout << out;
}
