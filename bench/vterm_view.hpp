#pragma once
// What a terminal shows after the bytes read so far (libvterm), compared with a page of the
// model: the way to know that a frame has fully arrived.

#include <string>
#include <string_view>

#include "console/palette.hpp"
#include "console/screen.hpp"

struct VTerm;
struct VTermScreen;

namespace bench {

class vterm_view {
public:
    vterm_view(int rows, int columns);
    ~vterm_view();
    vterm_view(const vterm_view&) = delete;
    vterm_view& operator=(const vterm_view&) = delete;

    void feed(std::string_view bytes);

    // The first cell (or the cursor) where the terminal does not show `page` with its colours as
    // `mode` sends them; empty when it shows the page. A blank's foreground is not compared.
    std::string difference(const console::screen& page, console::colour_mode mode) const;
    bool shows(const console::screen& page, console::colour_mode mode) const { return difference(page, mode).empty(); }

private:
    VTerm* vt_;
    VTermScreen* screen_;
    bool cursor_visible_ = true;
};

} // namespace bench
