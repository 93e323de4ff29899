#pragma once
// read_line on the page: echo, Backspace and Ctrl-U, never past column 79.

#include <string>
#include <string_view>

#include "console/model/keys.hpp"
#include "console/model/screen.hpp"

namespace console {

constexpr int line_last_column = 79;

class line_editor {
public:
    // Writes the prompt and blanks what an earlier entry left to its right.
    line_editor(screen& page, std::string_view prompt);

    // False for a key the line cannot take: one without a character, a control key that edits
    // nothing, a character past column 79; the line stays as it was.
    bool feed(key k);
    bool done() const { return done_; }
    const std::string& text() const { return text_; }

private:
    void rub_out();

    screen& page_;
    int row_;
    int start_column_;
    std::string text_;
    bool done_ = false;
};

} // namespace console
