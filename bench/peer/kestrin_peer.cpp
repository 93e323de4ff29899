// The benchmark's yardstick: kestrin's title screen and its item update written the common way,
// on ncursesw, so that start-up, bytes, instructions and memory can be set side by side.
// Keys: "n" leaves the title, "1"-"4" answer an item, Esc ends.

#include <ctime>
#include <string>

#include "console/model/console.hpp"
#include "kestrin/item_bank.hpp"

#include "bench/peer/curses_title.hpp"

namespace {

// kestrin's click after each answer: a tenth of a clock tick.
constexpr double click_seconds = 0.1 / console::ticks_per_second;

void draw_panel() {
    const char* lines[9] = {
        "                          ", "  (1) DISLIKE VERY MUCH   ", "  (2) DISLIKE MODERATELY  ",
        "  (3) LIKE MODERATELY     ", "  (4) LIKE VERY MUCH      ", "                          ",
        "  <ESC> QUIT PROGRAM      ", "                          ", "  ENTER YOUR RESPONSE:    ",
    };
    attrset(colours(3, 1));
    for (int i = 0; i < 9; ++i) {
        if (i == 8) attrset(colours(12, 1));
        mvaddstr(4 + i, 27, lines[i]);
    }
}

void click() {
    timespec length{0, static_cast<long>(click_seconds * 1e9)};
    nanosleep(&length, nullptr);
}

} // namespace

int main() {
    start_curses();
    bkgdset(static_cast<chtype>(colours(7, 0)) | ' ');
    erase();
    draw_title(colours(14, 1), colours(12, 0));
    for (int k = getch(); k != 'n' && k != 'N'; k = getch()) beep();

    erase();
    draw_panel();
    attrset(colours(2, 0));
    for (std::size_t i = 0; i < kestrin::item_bank.size();) {
        mvaddstr(0, 0, kestrin::shown_form(kestrin::item_bank[i]).c_str());
        const int k = getch();
        if (k == 27) break;
        if (k < '1' || k > '4') {
            beep();
            continue;
        }
        mvaddstr(0, 0, std::string(160, ' ').c_str());
        refresh();
        click();
        ++i;
    }
    endwin();
    return 0;
}
