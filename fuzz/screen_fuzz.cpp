// Any sequence of writing operations keeps the cursor on the page and row 25 out of the scroll.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "console/model/screen.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    console::screen page;
    page.move_cursor(25, 1);
    // Marks row 25, so that a scroll that wrongly moves it shows up as a changed row.
    page.write_text("25", console::line_end::stay);
    const std::string last_row = page.row_text(25);
    bool row_25_written = false;
    std::size_t i = 0;
    // Gives 0 once the data runs out, so an operation cut short still gets its arguments.
    auto next = [&]() -> std::uint8_t { return i < size ? data[i++] : 0; };
    while (i < size) {
        std::uint8_t op = next();
        switch (op % 7) {
        case 0: {
            std::size_t length = next();
            std::string text(length, static_cast<char>(next()));
            // Looked at before the write, because only a write that starts on row 25 may change
            // it; a long text starting higher up must scroll without touching it.
            if (page.row() == 25) row_25_written = true;
            page.write_text(text, static_cast<console::line_end>(next() % 3));
            break;
        }
        case 1:
            if (page.row() == 25) row_25_written = true;
            // The signed byte gives numbers of both signs, down to -128 * 1000003 = -128000384,
            // which still fits a 32-bit long.
            page.write_number(static_cast<long>(static_cast<std::int8_t>(next())) * 1000003L, console::line_end::zone);
            break;
        case 2:
            if (page.row() == 25) row_25_written = true;
            page.tab_to(next() % 90);
            break;
        // Rows 0 to 29 and columns 0 to 89 include places off the page, yet the cursor must pass
        // the range checks below.
        case 3: page.move_cursor(next() % 30, next() % 90); break;
        case 4:
            page.set_foreground(next());
            page.set_background(next());
            break;
        case 5:
            if (page.row() == 25) row_25_written = true;
            page.end_line(console::line_end::newline);
            break;
        case 6:
            // Clearing needs one exact byte, since it ends the row 25 check for the rest of the
            // input.
            if (next() == 0xFF) {
                page.clear();
                row_25_written = true;
            }
            break;
        }
        if (page.row() < 1 || page.row() > console::page_rows) std::abort();
        if (page.column() < 1 || page.column() > console::page_columns) std::abort();
        if (!row_25_written && page.row_text(25) != last_row) std::abort();
    }
    return 0;
}
