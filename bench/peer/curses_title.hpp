#pragma once
// What the two curses peers share: curses set up as a full-screen program sets it up, the PC's
// colour pairs, and kestrin's title. Nothing of the C++ library: the title peer loads none.
// Include it last: curses' macros (border, scroll ...) would rewrite the page model's names.

#include <clocale>

#include "console/model/palette.hpp"

#include <curses.h>

inline void start_curses() {
    std::setlocale(LC_ALL, "");
    initscr();
    cbreak();
    noecho();
    curs_set(0);
    start_color();
}

// One colour pair per PC colour pair, in the nearest 256-colour entries.
inline int colours(int fg, int bg) {
    const short number = static_cast<short>(fg * 16 + bg + 1);
    init_pair(number, static_cast<short>(console::nearest_256(fg)), static_cast<short>(console::nearest_256(bg)));
    return COLOR_PAIR(number);
}

inline void draw_title(int box, int prompt) {
    attrset(box);
    mvaddstr(7, 20, "╔═══════════════════════════════════╗");
    mvaddstr(8, 20, "║                                   ║");
    mvaddstr(9, 20, "║              Kestrin              ║");
    mvaddstr(10, 20, "║                                   ║");
    mvaddstr(11, 20, "╚═══════════════════════════════════╝");
    attrset(prompt);
    mvaddstr(16, 23, "Do you need instructions? (Y/N)");
}
