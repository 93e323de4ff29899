/*
 * Builds an item's number and text as one string, padding a two-row item with blanks so that its
 * second part starts on the next screen row.
 */
#include "kestrin/item_bank.hpp"

#include "console/model/screen.hpp"

namespace kestrin {

namespace {
// The text's first letter: after "nn. " on two-row items.
constexpr std::size_t second_row_indent = 4;
} // namespace

std::string shown_form(const item_record& item) {
    std::string form = std::to_string(item.item_number) + ". ";
    if (item.break_words == 0) return form + std::string(item.item_text);

    std::string_view text = item.item_text;
    std::size_t cut = text.size();
    // Each pass steps back over one more word, so break_words counts the words moved to the second
    // row.
    for (int w = 0; w < item.break_words; ++w) cut = text.rfind(' ', cut - 1);
    form += text.substr(0, cut);
    form.resize(console::page_columns + second_row_indent, ' ');
    return form + std::string(text.substr(cut + 1));
}

} // namespace kestrin
