#include "brelmont/bank.hpp"

#include <algorithm>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace brelmont {

namespace {

constexpr int question_field_count = 6;
constexpr int quoted_question_fields = 5;

struct field {
    std::string value;
    bool quoted;
};

bool is_blank(char c) { return c == ' '; }

std::size_t skip_blanks(std::string_view line, std::size_t pos) {
    while (pos < line.size() && is_blank(line[pos])) {
        ++pos;
    }
    return pos;
}

std::string_view trim_blanks(std::string_view text) {
    std::size_t first = 0;
    while (first < text.size() && is_blank(text[first])) {
        ++first;
    }
    std::size_t last = text.size();
    while (last > first && is_blank(text[last - 1])) {
        --last;
    }
    return text.substr(first, last - first);
}

// Records are cut at '\n'; a final newline does not open another record, but
// an empty line before it does, so that it is reported rather than skipped.
std::vector<std::string_view> split_lines(std::string_view text) {
    std::vector<std::string_view> lines;
    std::size_t start = 0;
    while (start < text.size()) {
        const std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos) {
            lines.push_back(text.substr(start));
            break;
        }
        lines.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return lines;
}

// Splits one record into fields. Returns the reason when the line cannot be
// split unambiguously; a blank line gives no fields at all.
std::optional<std::string> split_fields(std::string_view line, std::vector<field>& fields) {
    fields.clear();
    for (std::size_t i = 0; i < line.size(); ++i) {
        const auto code = static_cast<unsigned char>(line[i]);
        if (code < 32 || code > 126) {
            return "character code " + std::to_string(code) + " at column " + std::to_string(i + 1) +
                   " is not printable ASCII";
        }
    }
    std::size_t pos = skip_blanks(line, 0);
    if (pos == line.size()) {
        return std::nullopt;
    }
    for (;;) {
        const std::string number = std::to_string(fields.size() + 1);
        pos = skip_blanks(line, pos);
        if (pos < line.size() && line[pos] == '"') {
            const std::size_t close = line.find('"', pos + 1);
            if (close == std::string_view::npos) {
                return "missing closing quote in field " + number;
            }
            fields.push_back({std::string(line.substr(pos + 1, close - pos - 1)), true});
            pos = skip_blanks(line, close + 1);
            if (pos == line.size()) {
                return std::nullopt;
            }
            if (line[pos] != ',') {
                return "text after the closing quote of field " + number;
            }
        } else {
            std::size_t end = line.find(',', pos);
            if (end == std::string_view::npos) {
                end = line.size();
            }
            const std::string_view value = trim_blanks(line.substr(pos, end - pos));
            if (value.find('"') != std::string_view::npos) {
                return "stray quote in unquoted field " + number;
            }
            fields.push_back({std::string(value), false});
            pos = end;
            if (pos == line.size()) {
                return std::nullopt;
            }
        }
        ++pos; // past the comma; a field always follows it, if only an empty one
    }
}

std::string field_count_reason(std::size_t expected, std::size_t found) {
    return "expected " + std::to_string(expected) + (expected == 1 ? " field" : " fields") + ", found " +
           std::to_string(found);
}

std::optional<std::string> read_question(const std::vector<field>& fields, question_record& record) {
    if (fields.size() != question_field_count) {
        return field_count_reason(question_field_count, fields.size());
    }
    for (int i = 0; i < quoted_question_fields; ++i) {
        if (!fields[i].quoted) {
            return "field " + std::to_string(i + 1) + " must be quoted";
        }
    }
    const field& answer = fields[quoted_question_fields];
    if (answer.quoted) {
        return "answer letter must not be quoted";
    }
    if (answer.value.empty()) {
        return "answer letter is missing";
    }
    if (answer.value.size() != 1 || answer.value[0] < 'A' || answer.value[0] > 'D') {
        return "answer letter must be A, B, C or D, found '" + answer.value + "'";
    }
    record.question_text = fields[0].value;
    for (std::size_t i = 0; i < record.choices.size(); ++i) record.choices[i] = fields[i + 1].value;
    record.answer_letter = answer.value[0];
    return std::nullopt;
}

std::optional<std::string> read_message(const std::vector<field>& fields, std::string& message) {
    if (fields.size() != 1) {
        return field_count_reason(1, fields.size());
    }
    if (!fields[0].quoted) {
        return "rating message must be quoted";
    }
    message = fields[0].value;
    return std::nullopt;
}

} // namespace

std::variant<loaded_bank, bank_error> load_bank(std::string_view text, int question_count) {
    if (question_count < 0) {
        return bank_error{0, "question count " + std::to_string(question_count) + " is negative"};
    }
    const std::vector<std::string_view> lines = split_lines(text);
    const std::size_t questions = static_cast<std::size_t>(question_count);
    const std::size_t expected = questions + rating_message_count;

    loaded_bank bank;
    // The count may be far larger than the text; reserve only what can be read.
    bank.question_bank.reserve(std::min(questions, lines.size()));
    bank.rating_messages.reserve(rating_message_count);

    std::vector<field> fields;
    const std::size_t present = std::min(expected, lines.size());
    for (std::size_t i = 0; i < present; ++i) {
        const int line_number = static_cast<int>(i + 1);
        if (auto reason = split_fields(lines[i], fields)) {
            return bank_error{line_number, std::move(*reason)};
        }
        std::optional<std::string> reason;
        if (i < questions) {
            question_record record{};
            reason = read_question(fields, record);
            if (!reason) {
                bank.question_bank.push_back(std::move(record));
            }
        } else {
            std::string message;
            reason = read_message(fields, message);
            if (!reason) {
                bank.rating_messages.push_back(std::move(message));
            }
        }
        if (reason) {
            return bank_error{line_number, std::move(*reason)};
        }
    }
    if (lines.size() < expected) {
        const bool question_missing = lines.size() < questions;
        return bank_error{static_cast<int>(lines.size() + 1),
                          std::string("missing line: expected ") +
                              (question_missing ? "a question record" : "a rating message")};
    }
    if (lines.size() > expected) {
        return bank_error{static_cast<int>(expected + 1), "extra line after the last rating message"};
    }
    return bank;
}

} // namespace brelmont
