/*
 * Converts between area totals and rating keys, and builds the script that types the keys. Both
 * conversions go through area_of, so totals_of gives back what ratings_for was asked for, as long
 * as each total fits its area's items.
 */
#include "tests/e2e/kestrin_answers.hpp"

#include <algorithm>

#include "kestrin/item_bank.hpp"
#include "tests/e2e/kestrin_run.hpp"

namespace e2e {
namespace {

// Ratings typed ahead in one go; the items between are drawn while the keys wait.
constexpr int burst = 42;

std::size_t area_of(int item_index) { return static_cast<std::size_t>(kestrin::item_bank[item_index].item_area); }

} // namespace

// A total of 7 gives the area's items the points 3, 3, 1 and then 0, typed as "4", "4", "2" and
// "1".
ratings ratings_for(const area_totals& wanted) {
    area_totals left = wanted;
    ratings answers;
    for (int i = 0; i < kestrin::item_count; ++i) {
        int& points = left[area_of(i)];
        const int given = std::min(points, 3);
        points -= given;
        answers += static_cast<char>('1' + given);
    }
    return answers;
}

area_totals totals_of(const ratings& answers) {
    area_totals totals{};
    // at() throws if there are fewer ratings than items.
    for (int i = 0; i < kestrin::item_count; ++i) totals[area_of(i)] += answers.at(static_cast<std::size_t>(i)) - '1';
    return totals;
}

key_script questionnaire_script(const ratings& answers) {
    key_script script{{17, 24, "Do you need instructions? (Y/N)", "n"}};
    // 168 items make four bursts; each waits for its own first item, so a lost key is noticed at
    // the next burst.
    for (int first = 0; first < kestrin::item_count; first += burst)
        script.push_back({1, 1, rows_of(kestrin::item_bank[static_cast<std::size_t>(first)]).first,
                          answers.substr(static_cast<std::size_t>(first), burst)});
    script.push_back({7, 27, "TYPE R TO SEE YOUR RESULTS", "r"});
    return script;
}

} // namespace e2e
