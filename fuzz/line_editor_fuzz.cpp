// Any keys at read_line keep the echo on its row and never past column 79; a key it refuses
// changes nothing on the page.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "console/model/line_editor.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 2) return 0;
    console::screen page;
    page.move_cursor(1 + data[0] % 25, 1 + data[1] % 80);
    const int row = page.row();
    console::line_editor editor(page, "Enter choice: ");
    const int start = page.column();
    const int echo_row = page.row();
    for (std::size_t i = 2; i < size && !editor.done(); ++i) {
        const std::string row_before = page.row_text(echo_row);
        const int column_before = page.column();
        if (!editor.feed(data[i]) && (page.row_text(echo_row) != row_before || page.column() != column_before))
            std::abort();
        if (editor.done()) break;
        if (page.row() != echo_row) std::abort();
        if (start + static_cast<int>(editor.text().size()) > console::line_last_column + 1) std::abort();
        if (page.column() != start + static_cast<int>(editor.text().size())) std::abort();
    }
    if (row < 1 || page.row() < 1 || page.row() > console::page_rows) std::abort();
    return 0;
}
