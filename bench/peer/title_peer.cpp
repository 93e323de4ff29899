// The least a curses program does to show kestrin's title screen, on ncursesw: the floor for
// start-up and memory. It uses nothing of the C++ library. Any key ends it.

#include <clocale>

#include "console/model/palette.hpp"

// Last: its macros (border, scroll ...) would rewrite the page model's names.
#include <curses.h>

namespace {

void pair(short number, int fg, int bg) {
    init_pair(number, static_cast<short>(console::nearest_256(fg)), static_cast<short>(console::nearest_256(bg)));
}

} // namespace

int main() {
    std::setlocale(LC_ALL, "");
    initscr();
    cbreak();
    noecho();
    curs_set(0);
    start_color();
    pair(1, 7, 0);
    pair(2, 14, 1);
    pair(3, 12, 0);
    bkgdset(COLOR_PAIR(1) | ' ');
    erase();
    attrset(COLOR_PAIR(2));
    mvaddstr(7, 20, "╔═══════════════════════════════════╗");
    mvaddstr(8, 20, "║                                   ║");
    mvaddstr(9, 20, "║              Kestrin              ║");
    mvaddstr(10, 20, "║                                   ║");
    mvaddstr(11, 20, "╚═══════════════════════════════════╝");
    attrset(COLOR_PAIR(3));
    mvaddstr(16, 23, "Do you need instructions? (Y/N)");
    getch();
    endwin();
    return 0;
}
