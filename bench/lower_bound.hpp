#pragma once
// The fewest bytes that bring a terminal from showing one page to showing the next: the
// changed cells' UTF-8 bytes, erases (EL, ECH, ED) where cells become blank, and the shortest
// cursor moves and colour changes between them, found by dynamic programming over each row
// written left to right. It is the yardstick the renderer's output is measured against.

#include <vector>

#include "console/model/palette.hpp"
#include "console/model/screen.hpp"

namespace bench {

class byte_lower_bound {
public:
    // Only the truecolour and 256-colour encodings are modelled.
    explicit byte_lower_bound(console::colour_mode mode);

    // The first frame after exec: alternate screen, autowrap off, the page drawn from nothing.
    long first_frame(const console::screen& page);

    // The frames that follow one key, each shown in turn, starting from any terminal state the
    // previous frames could have left (cursor and pen); at least one frame.
    long next_frames(const std::vector<console::screen>& frames);

    struct pen {
        int fg; // -1: not known (only after the first frame's reset)
        int bg;
        bool operator==(const pen&) const = default;
    };
    struct state {
        int row; // -1: cursor position not known
        int column;
        pen colours;
        long cost;
    };

private:
    long frame(const console::screen& page);

    console::colour_mode mode_;
    console::screen shown_;
    std::vector<state> states_;
};

} // namespace bench
