/*
 * Turns area totals into the text a results report must contain. judge_areas sorts the areas into
 * two lists by the cut-offs of one sex, and expected_printout sets those lists between that sex's
 * fixed texts and blank lines. kept_report takes its text from expected_printout, so a change to
 * the layout reaches both forms. The tables are constant and no state is held between calls.
 */
#include "tests/e2e/expected_report.hpp"

#include "kestrin/areas.hpp"

namespace e2e {
namespace {

// The tables below fill the fields by position, so a new field must go into both of them at the
// same place. The two counts are the spacing that differs between the sexes; the other gaps are
// fixed in expected_printout.
struct printer_texts {
    int lines_before_95;
    std::string heading_95_first, heading_95_second;
    std::string no_interest;
    std::string heading_75_first, heading_75_second;
    int lines_before_closing;
    std::string closing;
};

// The printer's texts are not the screen's: the headings come as two lines, and the male
// no-interest line has its own wording.
const printer_texts male_texts = {
    1,
    "   Your interests are greater than 95% of other males in the following occu-",
    "pational areas:",
    "  You have no interests above then 95% level",
    "Your interests are greater than 75% of other males in the following occu-",
    "pational areas",
    2,
    "    All other areas are occupations in which you have little interest",
};
// Uneven spacing counts, such as the two spaces before "occu-", because the tests compare the
// printout byte for byte.
const printer_texts female_texts = {
    2,
    "  Your interests are greater than 95% of other females in the following occu-",
    "pational areas",
    "  You have no interests above the 95% level",
    "Your interests are greater than 75% of other females in the following  occu-",
    "pational areas",
    3,
    "    All other areas are in occupations which you have little interest in",
};

std::string lines(const std::vector<std::string>& texts) {
    std::string out;
    for (const std::string& text : texts) out += text + "\r\n";
    return out;
}

// A count of 2 makes two empty strings and so "\r\n\r\n". The count must not be negative, since
// the cast would make it huge.
std::string empty_lines(int count) { return lines(std::vector<std::string>(static_cast<std::size_t>(count))); }

std::string area_lines(const std::vector<int>& areas) {
    std::vector<std::string> names;
    for (int area : areas) names.emplace_back(kestrin::area_names[static_cast<std::size_t>(area)]);
    return lines(names);
}

} // namespace

area_lists judge_areas(kestrin::sex sex, const area_totals& totals) {
    area_lists lists;
    for (int area = 1; area <= kestrin::area_count; ++area) {
        const kestrin::area_cutoff_row& row = kestrin::area_cutoffs[static_cast<std::size_t>(area)];
        const kestrin::cutoff& cut = sex == kestrin::sex::male ? row.male : row.female;
        const int total = totals[static_cast<std::size_t>(area)];
        // Both comparisons are strict and the higher cut-off is tried first, so an area lands in
        // one list at most. With cut-offs of, say, 30 and 20, a total of 31 goes to above_95, 30
        // to above_75 and 20 to neither.
        if (total > cut.cutoff_95)
            lists.above_95.push_back(area);
        else if (total > cut.cutoff_75)
            lists.above_75.push_back(area);
    }
    return lists;
}

std::string expected_printout(kestrin::sex sex, const area_lists& lists) {
    const printer_texts& t = sex == kestrin::sex::male ? male_texts : female_texts;
    std::string out = empty_lines(t.lines_before_95);
    out += lines({t.heading_95_first, t.heading_95_second}) + empty_lines(2);
    // An empty 95% list is replaced by a sentence, while an empty 75% list further down adds
    // nothing and leaves just the gaps around it.
    out += lists.above_95.empty() ? lines({t.no_interest}) : area_lines(lists.above_95);
    out += empty_lines(2) + lines({t.heading_75_first, t.heading_75_second}) + empty_lines(2);
    out += area_lines(lists.above_75);
    out += empty_lines(t.lines_before_closing) + lines({t.closing}) + "\f";
    return out;
}

std::string kept_report(kestrin::sex sex, const area_lists& lists) {
    std::string printout = expected_printout(sex, lists);
    if (printout.ends_with('\f')) printout.pop_back();
    std::erase(printout, '\r');
    return printout;
}

} // namespace e2e
