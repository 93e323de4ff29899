// Area totals against the cut-offs of each sex.

#include <gtest/gtest.h>

#include "kestrin/scoring.hpp"

using kestrin::classify_area;
using kestrin::interest_level;
using kestrin::sex;

namespace {

// The lowest whole totals above each cut-off, per area: male 75%, male 95%, female 75%, female 95%.
struct first_totals {
    int area, male_75, male_95, female_75, female_95;
};
// Area 1 for men reads: 0 to 21 little interest, 22 to 28 above 75%, 29 and up above 95%. The
// numbers do not come from area_cutoffs, so a cut-off moved past a whole total fails the test.
constexpr first_totals first_above[] = {
    {1, 22, 29, 22, 30},  {2, 18, 25, 15, 24},  {3, 25, 32, 15, 26},  {4, 17, 25, 12, 20},  {5, 19, 30, 14, 25},
    {6, 18, 30, 14, 26},  {7, 15, 26, 20, 31},  {8, 15, 23, 24, 31},  {9, 16, 24, 21, 29},  {10, 15, 22, 18, 24},
    {11, 19, 26, 28, 34}, {12, 16, 24, 26, 32}, {13, 17, 25, 26, 34}, {14, 15, 22, 20, 28},
};

interest_level expected_level(int total, int first_75, int first_95) {
    // The higher limit goes first, as a total that meets it also meets the lower one.
    if (total >= first_95) return interest_level::above_95;
    if (total >= first_75) return interest_level::above_75;
    return interest_level::little_interest;
}

} // namespace

TEST(Scoring, EveryTotalOfEveryAreaForBothSexes) {
    for (const auto& f : first_above)
        for (int total = 0; total <= 36; ++total) {
            EXPECT_EQ(classify_area(sex::male, f.area, total), expected_level(total, f.male_75, f.male_95))
                << "male area " << f.area << " total " << total;
            EXPECT_EQ(classify_area(sex::female, f.area, total), expected_level(total, f.female_75, f.female_95))
                << "female area " << f.area << " total " << total;
        }
}

TEST(Scoring, CutOffsAreHalvesAboveWholeNumbers) {
    for (int area = 1; area <= kestrin::area_count; ++area)
        for (const auto& c : {kestrin::area_cutoffs[area].male, kestrin::area_cutoffs[area].female}) {
            // Halves and small whole numbers are exact in floating point, so no tolerance is
            // needed. A total can equal a 75% cut-off, and is then not yet above it.
            EXPECT_EQ(c.cutoff_95 - static_cast<int>(c.cutoff_95), 0.5) << area;
            EXPECT_EQ(c.cutoff_75, static_cast<int>(c.cutoff_75)) << area;
            EXPECT_LT(c.cutoff_75, c.cutoff_95) << area;
        }
}

TEST(Scoring, SameTotalJudgedDifferentlyBySex) {
    // In area 3 the 95% level starts at 32 for men and at 26 for women, so 27 falls between.
    EXPECT_EQ(classify_area(sex::male, 3, 27), interest_level::above_75);
    EXPECT_EQ(classify_area(sex::female, 3, 27), interest_level::above_95);
    for (int area = 1; area <= 14; ++area)
        for (sex s : {sex::male, sex::female}) {
            EXPECT_EQ(classify_area(s, area, 0), interest_level::little_interest);
            EXPECT_EQ(classify_area(s, area, 36), interest_level::above_95);
        }
}
