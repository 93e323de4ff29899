#pragma once
// What the two curses peers share: curses set up as a full-screen program sets it up, and
// kestrin's title in the attributes given. Plain C strings: the title peer loads no C++ library.
// Include it last: curses' macros (border, scroll ...) would rewrite the page model's names.

#include <clocale>
#include <curses.h>

inline void start_curses() {
    std::setlocale(LC_ALL, "");
    initscr();
    cbreak();
    noecho();
    curs_set(0);
    start_color();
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
