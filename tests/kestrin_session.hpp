#pragma once
// kestrin on scripted devices: keys in; page, beeps, tones, printer and program start out.

#include <functional>
#include <optional>
#include <string>

#include "kestrin/kestrin.hpp"
#include "testing/scripted_run.hpp"

struct kestrin_session {
    console::scripted_devices dev;
    console::Console con;
    kestrin::Kestrin k;
    std::optional<std::string> started; // the program started at the end, if any

    explicit kestrin_session(console::display_kind display = console::display_kind::colour)
        : dev(display), con(dev.all()), k{con} {
        k.colour_display = con.display_is_colour();
    }

    // Runs a phase with these keys until it wants one more key or starts a program.
    void run(const std::string& keys, const std::function<void()>& phase) {
        if (auto name = scripted::run_phase(dev, keys, phase)) started = name;
    }
    void run_program(const std::string& keys) {
        run(keys, [&] { k.run(); });
    }

    const console::screen& page() const { return con.page(); }
    const std::string& printed() const { return dev.printed; }
    std::string text(int row, int column, std::size_t length) const {
        return page().row_text(row).substr(static_cast<std::size_t>(column - 1), length);
    }
    // The row without its trailing blanks.
    std::string row(int r) const {
        std::string t = page().row_text(r);
        std::size_t last = t.find_last_not_of(' ');
        return last == std::string::npos ? "" : t.substr(0, last + 1);
    }
    bool row_blank(int r) const { return row(r).empty(); }
    // Every cell of a stretch of a row has these colours.
    bool colours(int r, int from, int to, int fg, int bg) const {
        for (int c = from; c <= to; ++c) {
            const auto& x = page().at(r, c);
            if (x.fg != fg || x.bg != bg) return false;
        }
        return true;
    }
    bool background(int r, int from, int to, int bg) const {
        for (int c = from; c <= to; ++c)
            if (page().at(r, c).bg != bg) return false;
        return true;
    }
};
