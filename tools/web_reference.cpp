// The native side of the web edition's browser tests: runs a program on scripted devices with
// the keys read from standard input and prints, as JSON, the page at every wait for a key, the
// last page, the printout, the tones and the beeps.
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

// Rows as UTF-8 text, and each row's foregrounds and backgrounds as one hex digit a cell.
std::string json_page(const console::screen& page) {
    std::string text, fg, bg;
    static constexpr char hex[] = "0123456789abcdef";
    for (int row = 1; row <= console::page_rows; ++row) {
        std::string f, b;
        for (int column = 1; column <= console::page_columns; ++column) {
            f += hex[page.at(row, column).fg];
            b += hex[page.at(row, column).bg];
        }
        const char* comma = row > 1 ? "," : "";
        text += comma + json_string(console::cp437_to_utf8(page.row_text(row)));
        fg += comma + json_string(f);
        bg += comma + json_string(b);
    }
    return "{\"rows\":[" + text + "],\"fg\":[" + fg + "],\"bg\":[" + bg +
           "],\"border\":" + std::to_string(page.border()) + "}";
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

    console::scripted_devices dev(mono ? 48 : 32);
    console::Console con(dev.all());
    dev.type(keys);
    std::string started = "null";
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
    }

    std::string out = "{\"checkpoints\":[";
    for (std::size_t i = 0; i < dev.pages_at_keys.size(); ++i) out += (i ? "," : "") + json_page(dev.pages_at_keys[i]);
    out += "],\"last\":" + json_page(con.page());
    out += ",\"printed\":" + json_string(dev.printed);
    out += ",\"tones\":[";
    for (std::size_t i = 0; i < dev.tones.size(); ++i)
        out += (i ? ",[" : "[") + std::to_string(dev.tones[i].frequency_hz) + ',' +
               std::to_string(dev.tones[i].seconds) + ']';
    out += "],\"beeps\":" + std::to_string(dev.beeps) + ",\"started\":" + started + "}\n";
    std::cout << out;
}
