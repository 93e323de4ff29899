// The least a curses program does to show kestrin's title screen, on ncursesw: the floor for
// start-up and memory. It uses nothing of the C++ library. Any key ends it.

#include "console/model/palette.hpp"

#include "bench/peer/curses_title.hpp"

namespace {

void pair(short number, int fg, int bg) {
    init_pair(number, static_cast<short>(console::nearest_256(fg)), static_cast<short>(console::nearest_256(bg)));
}

} // namespace

int main() {
    start_curses();
    pair(1, 7, 0);
    pair(2, 14, 1);
    pair(3, 12, 0);
    bkgdset(COLOR_PAIR(1) | ' ');
    erase();
    draw_title(COLOR_PAIR(2), COLOR_PAIR(3));
    getch();
    endwin();
    return 0;
}
