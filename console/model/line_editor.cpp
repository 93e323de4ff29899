/*
 * Edits one line of input directly on the page, which serves as its echo. The constructor fixes
 * where the input starts; later cursor positions are start_column_ plus the length of text_, so
 * each character must take one column. After Enter sets done_, feed refuses every key.
 */
#include "console/model/line_editor.hpp"

namespace console {
namespace {

constexpr key ctrl_u = 21;

bool is_printable(key k) { return k >= 32 && k != 127 && k != 255; }

} // namespace

line_editor::line_editor(screen& page, std::string_view prompt) : page_(page) {
    page_.write_text(prompt, line_end::stay);
    row_ = page_.row();
    start_column_ = page_.column();
    for (int c = start_column_; c <= line_last_column; ++c) page_.write_text(" ", line_end::stay);
    page_.move_cursor(row_, start_column_);
}

void line_editor::rub_out() {
    // Callers check that text_ is not empty: pop_back needs a character.
    text_.pop_back();
    int column = start_column_ + static_cast<int>(text_.size());
    page_.move_cursor(row_, column);
    page_.write_text(" ", line_end::stay);
    page_.move_cursor(row_, column);
}

bool line_editor::feed(key k) {
    if (done_) return false;
    if (k == key_enter || k == '\n') {
        page_.move_cursor(row_, start_column_ + static_cast<int>(text_.size()));
        page_.end_line(line_end::newline);
        done_ = true;
    } else if (k == key_backspace) {
        if (!text_.empty()) rub_out();
    } else if (k == ctrl_u) {
        while (!text_.empty()) rub_out();
    } else if (is_printable(k) && start_column_ + static_cast<int>(text_.size()) <= line_last_column) {
        // With the input starting at column 10, the 70th character lands in column 79 and the next
        // is refused.
        page_.write_text(std::string(1, static_cast<char>(k)), line_end::stay);
        text_ += static_cast<char>(k);
    } else {
        return false;
    }
    return true;
}

} // namespace console
