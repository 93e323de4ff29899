// The least a curses program does to show kestrin's title screen, on ncursesw: the floor for
// start-up and memory. It uses nothing of the C++ library. Any key ends it.

#include "bench/peer/curses_title.hpp"

int main() {
    start_curses();
    bkgdset(static_cast<chtype>(colours(7, 0)) | ' ');
    erase();
    draw_title(colours(14, 1), colours(12, 0));
    getch();
    endwin();
    return 0;
}
