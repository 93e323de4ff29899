/*
 * Checks the table of occupation areas against the screen it has to fit: headings, description
 * text, sample names and the key prompt. One test compares each area with a hand-written shape;
 * others apply general rules of wording, width and uniqueness to the whole table, and one spells
 * out a single area in full. Areas are numbered from 1 in failure messages but indexed from 0.
 * Sizes and emptiness are asserted before elements are read, so a malformed entry ends the test
 * instead of reading out of bounds.
 */
#include "kestrin/area_explanations.hpp"

#include <gtest/gtest.h>

#include <array>
#include <cstddef>
#include <map>
#include <set>
#include <string>
#include <string_view>

namespace {

using kestrin::area_explanations;

// What one area should look like. Row numbers are screen rows counted from 1, and the pattern's
// length also fixes how many sample rows there are.
struct expected_shape {
    std::string_view heading;
    std::size_t description_rows;
    std::string_view pattern; // one char per sample row: '1' one name, '2' two names
    int first_sample_row;
    int last_sample_row;
    int key_prompt_row;
    std::size_t prompt_blanks;
};

// Written out from the screen layout, not derived from the counts.
constexpr std::array<expected_shape, 14> shapes{{
    {"SCIENCE PROFESSIONAL:", 3, "222222222", 9, 17, 23, 13},
    {"SCIENCE SKILLED:", 3, "111111111", 9, 17, 23, 13},
    {"TECHNICAL PROFESSIONAL:", 3, "111111111111", 9, 20, 24, 11},
    {"TECHNICAL SKILLED", 4, "112222222", 10, 18, 23, 9},
    {"OUTDOOR", 4, "222222", 10, 15, 23, 10},
    {"BUSINESS PROFESSIONAL:", 6, "2221", 12, 15, 23, 9},
    {"BUSINESS SKILLED:", 3, "222222", 9, 14, 23, 11},
    {"CLERICAL", 4, "2222222", 10, 16, 23, 11},
    {"LINGUISTIC PROFESSIONAL", 3, "2222222", 9, 15, 23, 11},
    {"LINGUISTIC SKILLED", 3, "22211", 9, 13, 23, 8},
    {"AESTHETIC PROFESSIONAL", 2, "22222222", 8, 15, 23, 11},
    {"AESTHETIC SKILLED", 2, "222222", 8, 13, 23, 12},
    {"SERVICE PROFESSIONAL", 2, "222222", 8, 13, 23, 9},
    {"SERVICE SKILLED", 2, "2222222", 8, 14, 23, 10},
}};

bool printable_ascii(std::string_view s) {
    for (char c : s)
        if (c < 0x20 || c > 0x7e) return false;
    return true;
}

// Capitals, single blanks and hyphens, with no blank at either end: "LAY-OUT MAN" passes, "
// LETTERER" does not. An empty name fails, so callers must skip a right name that is absent.
bool occupation_name(std::string_view s) {
    if (s.empty() || s.front() == ' ' || s.back() == ' ') return false;
    if (s.find("  ") != std::string_view::npos) return false;
    for (char c : s)
        if (!((c >= 'A' && c <= 'Z') || c == ' ' || c == '-')) return false;
    return true;
}

TEST(AreaExplanations, ShapeOfEveryArea) {
    // Pairs shapes with areas by position, so the order of the expected list must follow the
    // table's.
    for (std::size_t i = 0; i < shapes.size(); ++i) {
        const auto& want = shapes[i];
        const auto& got = area_explanations[i];
        SCOPED_TRACE("area " + std::to_string(i + 1));

        EXPECT_EQ(got.heading, want.heading);
        EXPECT_EQ(got.description_rows.size(), want.description_rows);

        std::string pattern;
        // A row without a right name counts as '1'. Three paired rows and a final single one give
        // "2221", so a pair split over two rows shows up even when the set of names is unchanged.
        for (const auto& row : got.sample_rows) pattern += row.right_name.empty() ? '1' : '2';
        EXPECT_EQ(pattern, want.pattern);

        // Heading on row 3, description from row 5, then one empty row.
        const int first = 5 + static_cast<int>(got.description_rows.size()) + 1;
        // For the first area, three description rows put the first sample on 5 + 3 + 1 = 9, and
        // nine sample rows end on 17.
        const int last = first + static_cast<int>(got.sample_rows.size()) - 1;
        EXPECT_EQ(first, want.first_sample_row);
        EXPECT_EQ(last, want.last_sample_row);
        // The prompt must stay below the list, or it would overwrite a sample row.
        EXPECT_LT(last, got.key_prompt_row);

        EXPECT_EQ(got.key_prompt_row, want.key_prompt_row);
        EXPECT_EQ(got.key_prompt_text, std::string(want.prompt_blanks, ' ') + "PRESS ANY KEY");
    }
}

TEST(AreaExplanations, DescriptionRowsFitAndBreakBetweenWords) {
    for (std::size_t i = 0; i < area_explanations.size(); ++i) {
        const auto& rows = area_explanations[i].description_rows;
        SCOPED_TRACE("area " + std::to_string(i + 1));
        // front() and back() below need at least one row.
        ASSERT_FALSE(rows.empty());

        // The opening row is indented by two or three blanks. The width is kept because the search
        // for double blanks further down has to start after it.
        const auto indent = rows.front().find_first_not_of(' ');
        EXPECT_TRUE(indent == 2 || indent == 3) << rows.front();
        EXPECT_EQ(rows.front().substr(indent, 9), "Includes ");

        for (std::size_t r = 0; r < rows.size(); ++r) {
            const auto row = rows[r];
            SCOPED_TRACE("row " + std::to_string(r + 1) + ": " + std::string(row));
            // A longer row would run past the 80-column screen and push later text down.
            EXPECT_LE(row.size(), 80u);
            EXPECT_TRUE(printable_ascii(row));
            EXPECT_EQ(row.find('"'), std::string_view::npos);
            // Fatal, because the checks that follow read the first and last characters.
            ASSERT_FALSE(row.empty());
            // Continuation rows start at the left edge; a leading blank would mean the break fell
            // before the blank instead of after it.
            if (r > 0) {
                EXPECT_NE(row.front(), ' ');
            }
            // Only a row that reaches column 80 may end in its breaking blank.
            if (row.back() == ' ') {
                EXPECT_EQ(row.size(), 80u);
                // One breaking blank is allowed, not two.
                EXPECT_NE(row[row.size() - 2], ' ');
            }
            // Finds doubled blanks inside the text. In the first row the search starts at the
            // indent, which would otherwise match itself.
            EXPECT_EQ(row.find("  ", r == 0 ? indent : 0), std::string_view::npos);
        }
        EXPECT_EQ(rows.back().back(), '.');
    }
}

TEST(AreaExplanations, AreaOneFirstRowFillsTheScreenWidth) {
    // The second row then follows on row 6 with no empty row between.
    EXPECT_EQ(area_explanations[0].description_rows.at(0).size(), 80u);
}

TEST(AreaExplanations, SampleNamesAreCapitalsAndFitTheirColumns) {
    for (std::size_t i = 0; i < area_explanations.size(); ++i) {
        SCOPED_TRACE("area " + std::to_string(i + 1));
        // Starts afresh for each area and takes both columns, so a name repeated across left and
        // right is caught as well.
        std::set<std::string_view> seen;
        for (const auto& row : area_explanations[i].sample_rows) {
            SCOPED_TRACE(std::string(row.left_name) + " / " + std::string(row.right_name));
            EXPECT_TRUE(occupation_name(row.left_name));
            EXPECT_TRUE(seen.insert(row.left_name).second) << "repeated";
            if (row.right_name.empty()) {
                // A name alone on its row may use the full width.
                EXPECT_LE(row.left_name.size(), 80u);
            } else {
                // Right names start at column 29; keep a blank before them.
                EXPECT_LE(row.left_name.size(), 27u);
                // From column 29, 52 characters end exactly at column 80.
                EXPECT_LE(row.right_name.size(), 52u);
                EXPECT_TRUE(occupation_name(row.right_name));
                EXPECT_TRUE(seen.insert(row.right_name).second) << "repeated";
            }
        }
    }
}

// An occupation shown under two areas would tell the user two different things.
TEST(AreaExplanations, NoOccupationIsListedUnderTwoAreas) {
    // Maps each name to the first area that lists it.
    std::map<std::string_view, std::size_t> area_of;
    for (std::size_t i = 0; i < area_explanations.size(); ++i) {
        for (const auto& row : area_explanations[i].sample_rows) {
            for (const auto name : {row.left_name, row.right_name}) {
                // Rows with one name have an empty right name, which would otherwise clash between
                // areas.
                if (name.empty()) continue;
                // emplace leaves an existing entry alone, so on a repeat `at` points to the area
                // seen first, which the failure message then names.
                const auto [at, inserted] = area_of.emplace(name, i + 1);
                // A repeat within the same area passes here; the per-area test above reports that.
                EXPECT_TRUE(inserted || at->second == i + 1)
                    << name << " under areas " << at->second << " and " << i + 1;
            }
        }
    }
}

// Pins the exact wording and order of one area, which the shape and width checks would let change
// unnoticed.
TEST(AreaExplanations, AreaTwelveAsPublished) {
    const auto& a = area_explanations[11];
    ASSERT_EQ(a.description_rows.size(), 2u);
    EXPECT_EQ(a.description_rows[0], "   Includes occupations involving the application of a natural, artistic");
    EXPECT_EQ(a.description_rows[1], "or musical skill.");

    const std::array<std::array<std::string_view, 2>, 6> names{{
        {"CAMERAMAN", "LAY-OUT MAN"},
        {"CARTOONIST", "LETTERER"},
        {"DISPLAY ARTIST", "PHOTOGRAPHER"},
        {"FASHION ARTIST", "SIGN PAINTER"},
        {"FASHION MODEL", "SET DESIGNER"},
        {"FLORAL DESIGNER", "TAXIDERMIST"},
    }};
    // Fatal on a mismatch, since the loop indexes both lists by the same row.
    ASSERT_EQ(a.sample_rows.size(), names.size());
    for (std::size_t r = 0; r < names.size(); ++r) {
        EXPECT_EQ(a.sample_rows[r].left_name, names[r][0]) << "row " << r + 1;
        EXPECT_EQ(a.sample_rows[r].right_name, names[r][1]) << "row " << r + 1;
    }
    EXPECT_EQ(a.key_prompt_text, "            PRESS ANY KEY");
}

} // namespace
