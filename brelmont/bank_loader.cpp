/*
 * Turns the text of a question bank into a loaded_bank, or into a failure that names the line at
 * fault. load_bank cuts the text into lines; each passes through split_fields and then, by its
 * position alone, through read_question or read_message: the first question_count lines are
 * questions, those after them rating messages. The helpers describe what is wrong within a line,
 * and load_bank puts the line number in front with on_line. A bank that fails part way is dropped
 * whole.
 */
#include "brelmont/bank.hpp"

#include <algorithm>
#include <cstddef>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace brelmont {

namespace {

constexpr int question_field_count = 6;
// Also the index of the answer letter: fields 0 to 4 are quoted, field 5 is not.
constexpr int quoted_question_fields = 5;

struct field {
    std::string value;
    // The quotes are stripped from value, so this flag is what still tells a quoted C from a bare
    // one; read_question takes only the bare one as an answer.
    bool quoted;
};

bool is_blank(char c) { return c == ' '; }

std::size_t skip_blanks(std::string_view line, std::size_t pos) {
    while (pos < line.size() && is_blank(line[pos])) {
        ++pos;
    }
    return pos;
}

// Text made only of blanks gives an empty view: first reaches the end, and the second loop stops
// at once because last equals first.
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
    // The views point into text, whose characters must outlive them.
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

// Splits one record into fields; fails when the line cannot be split unambiguously. A blank
// line gives no fields at all.
console::result<void> split_fields(std::string_view line, std::vector<field>& fields) {
    // load_bank hands in the same vector for each line, so the fields of the line before must go
    // first.
    fields.clear();
    for (std::size_t i = 0; i < line.size(); ++i) {
        // Without the cast a byte above 127 would be negative where char is signed. A carriage
        // return is refused here as code 13, so lines must end in a bare newline.
        const auto code = static_cast<unsigned char>(line[i]);
        if (code < 32 || code > 126) {
            return console::failure{"character code " + std::to_string(code) + " at column " + std::to_string(i + 1) +
                                    " is not printable ASCII"};
        }
    }
    std::size_t pos = skip_blanks(line, 0);
    if (pos == line.size()) {
        return {};
    }
    for (;;) {
        // Taken before the field is added, so messages count from 1 and name the field being read.
        const std::string number = std::to_string(fields.size() + 1);
        pos = skip_blanks(line, pos);
        if (pos < line.size() && line[pos] == '"') {
            // Only the next quote ends the field, so commas inside it are text. A quote cannot be
            // escaped: "a""b" closes after a and fails as text after the closing quote.
            const std::size_t close = line.find('"', pos + 1);
            if (close == std::string_view::npos) {
                return console::failure{"missing closing quote in field " + number};
            }
            fields.push_back({std::string(line.substr(pos + 1, close - pos - 1)), true});
            pos = skip_blanks(line, close + 1);
            if (pos == line.size()) {
                return {};
            }
            if (line[pos] != ',') {
                return console::failure{"text after the closing quote of field " + number};
            }
        } else {
            // After a trailing comma pos equals line.size(), which find and substr both accept;
            // the result is one empty unquoted field and the end of the loop.
            std::size_t end = line.find(',', pos);
            if (end == std::string_view::npos) {
                end = line.size();
            }
            const std::string_view value = trim_blanks(line.substr(pos, end - pos));
            if (value.find('"') != std::string_view::npos) {
                return console::failure{"stray quote in unquoted field " + number};
            }
            fields.push_back({std::string(value), false});
            pos = end;
            if (pos == line.size()) {
                return {};
            }
        }
        ++pos; // past the comma; a field always follows it, if only an empty one
    }
}

console::failure wrong_field_count(std::size_t expected, std::size_t found) {
    return {"expected " + std::to_string(expected) + (expected == 1 ? " field" : " fields") + ", found " +
            std::to_string(found)};
}

console::result<question_record> read_question(const std::vector<field>& fields) {
    // Must come before any indexing. A blank line arrives here with no fields and is reported as
    // "expected 6 fields, found 0".
    if (fields.size() != question_field_count) {
        return wrong_field_count(question_field_count, fields.size());
    }
    for (int i = 0; i < quoted_question_fields; ++i) {
        if (!fields[i].quoted) {
            return console::failure{"field " + std::to_string(i + 1) + " must be quoted"};
        }
    }
    const field& answer = fields[quoted_question_fields];
    if (answer.quoted) {
        return console::failure{"answer letter must not be quoted"};
    }
    if (answer.value.empty()) {
        return console::failure{"answer letter is missing"};
    }
    // Lower case is refused too. The quiz relies on this range: show_correct_answer uses the
    // letter minus 'A' as an index into the choices.
    if (answer.value.size() != 1 || answer.value[0] < 'A' || answer.value[0] > 'D') {
        return console::failure{"answer letter must be A, B, C or D, found '" + answer.value + "'"};
    }
    question_record record{};
    record.question_text = fields[0].value;
    for (std::size_t i = 0; i < record.choices.size(); ++i) record.choices[i] = fields[i + 1].value;
    record.answer_letter = answer.value[0];
    return record;
}

console::result<std::string> read_message(const std::vector<field>& fields) {
    if (fields.size() != 1) {
        return wrong_field_count(1, fields.size());
    }
    if (!fields[0].quoted) {
        return console::failure{"rating message must be quoted"};
    }
    return fields[0].value;
}

// A failure on line `number` of the bank, the line named first.
console::failure on_line(std::size_t number, const std::string& reason) {
    return {"line " + std::to_string(number) + ": " + reason};
}

} // namespace

console::result<loaded_bank> load_bank(std::string_view text, int question_count) {
    if (question_count < 0) {
        return console::failure{"question count " + std::to_string(question_count) + " is negative"};
    }
    const std::vector<std::string_view> lines = split_lines(text);
    const std::size_t questions = static_cast<std::size_t>(question_count);
    // Added as std::size_t, so a question_count near the top of int does not overflow.
    const std::size_t expected = questions + rating_message_count;

    loaded_bank bank;
    // The count may be far larger than the text; reserve only what can be read.
    bank.question_bank.reserve(std::min(questions, lines.size()));
    bank.rating_messages.reserve(rating_message_count);

    std::vector<field> fields;
    // Lines beyond the expected ones are not parsed, and a malformed line is reported ahead of a
    // missing or extra one.
    const std::size_t present = std::min(expected, lines.size());
    for (std::size_t i = 0; i < present; ++i) {
        if (const auto split = split_fields(lines[i], fields); !split) {
            return on_line(i + 1, split.error());
        }
        if (i < questions) {
            auto record = read_question(fields);
            if (!record) return on_line(i + 1, record.error());
            bank.question_bank.push_back(std::move(*record));
        } else {
            auto message = read_message(fields);
            if (!message) return on_line(i + 1, message.error());
            bank.rating_messages.push_back(std::move(*message));
        }
    }
    if (lines.size() < expected) {
        const bool question_missing = lines.size() < questions;
        return on_line(lines.size() + 1, std::string("missing line: expected ") +
                                             (question_missing ? "a question record" : "a rating message"));
    }
    if (lines.size() > expected) {
        return on_line(expected + 1, "extra line after the last rating message");
    }
    return bank;
}

} // namespace brelmont
