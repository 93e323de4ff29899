#pragma once
// What the terminal keeps once a program has gone: the last whole report that went to the printer;
// else the page the user answered last, its rows where they stood, the rows that held a prompt
// left blank.

#include <bitset>
#include <optional>
#include <string>
#include <string_view>

#include "console/model/screen.hpp"

namespace console {

class kept_text {
public:
    // Report bytes as they go to the printer; a form feed ends a report.
    void report_write(std::string_view bytes);
    // The program waits for a key on this page; the cursor's row holds the prompt, shown or
    // hidden.
    void key_wait(const screen& page);
    void page_cleared() { prompt_rows_.reset(); }

    // Code page 437 lines, each ending in a line feed, trailing blanks and blank rows dropped.
    std::string text() const;

private:
    std::string report_so_far_;
    std::string last_report_;
    std::bitset<page_rows> prompt_rows_;
    std::optional<screen> answered_page_;
    std::bitset<page_rows> answered_prompt_rows_;
};

} // namespace console
