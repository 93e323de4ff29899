/*
 * Stores the bytes sent to the printer and the page a key was last awaited on, and turns one of
 * them into plain lines. A report counts only once a form feed has closed it; text() then prefers
 * it to the page. Prompt rows add up over successive key waits until page_cleared, so earlier
 * prompts on the same page are blanked too.
 */
#include "console/model/kept_text.hpp"

namespace console {
namespace {

// One line without its trailing blanks (0x00 and 0xFF show as blanks too).
std::string trimmed(std::string_view line) {
    // The explicit length 3 keeps the 0x00 from ending the set after the space.
    const std::size_t last = line.find_last_not_of(std::string_view(" \0\xFF", 3));
    return last == std::string_view::npos ? std::string() : std::string(line.substr(0, last + 1));
}

} // namespace

void kept_text::report_write(std::string_view bytes) {
    for (char c : bytes) {
        if (c == '\f') {
            last_report_ = std::move(report_so_far_);
            report_so_far_.clear();
        } else if (c != '\r') {
            report_so_far_ += c;
        }
    }
}

void kept_text::key_wait(const screen& page) {
    prompt_rows_.set(static_cast<std::size_t>(page.row() - 1));
    answered_page_ = page;
    // A copy, because page_cleared resets prompt_rows_ while the answered page still needs its own
    // set.
    answered_prompt_rows_ = prompt_rows_;
}

std::string kept_text::text() const {
    std::string out;
    if (!last_report_.empty()) {
        std::size_t start = 0;
        while (start < last_report_.size()) {
            std::size_t end = last_report_.find('\n', start);
            if (end == std::string::npos) end = last_report_.size();
            out += trimmed(std::string_view(last_report_).substr(start, end - start)) + '\n';
            start = end + 1;
        }
        return out;
    }
    if (!answered_page_) return out;
    std::string blank_rows;
    for (int row = 1; row <= page_rows; ++row) {
        const bool prompt = answered_prompt_rows_.test(static_cast<std::size_t>(row - 1));
        const std::string line = prompt ? std::string() : trimmed(answered_page_->row_text(row));
        // Blank rows stay between kept ones; below the last they would only push the text up.
        if (line.empty()) {
            blank_rows += '\n';
            continue;
        }
        out += blank_rows + line + '\n';
        blank_rows.clear();
    }
    return out;
}

} // namespace console
