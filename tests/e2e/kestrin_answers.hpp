#pragma once
// Answering kestrin's questionnaire through the terminal: ratings chosen for the area totals they
// give, and the key script that types them.

#include <string>

#include "tests/e2e/expected_report.hpp"
#include "tests/e2e/key_script.hpp"

namespace e2e {

// One rating key, "1" to "4", per item, item 1 first.
using ratings = std::string;

// Ratings that give each area the total wanted (0 to 36): 3 points on the area's first items, the
// remainder on the next one, 0 on the rest.
ratings ratings_for(const area_totals& wanted);
// The totals these ratings add up to, by the item bank's areas.
area_totals totals_of(const ratings& answers);

// From the title (no instructions) through all 168 items, typed in bursts, to "r" on the
// completion screen; the program then waits at the sex question.
key_script questionnaire_script(const ratings& answers);

} // namespace e2e
