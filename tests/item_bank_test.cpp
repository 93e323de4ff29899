/*
 * Checks the bank of 168 activities against tables written out by hand here: which area each item
 * counts towards, which items need two screen rows, and whose work each activity is. The tables
 * are checked too, since a number missing or listed twice in them would weaken the tests that walk
 * them. Most tests go through the bank directly, while those that start from a table reach an item
 * by its number, which holds only while the bank is in number order. The last test joins the
 * occupation table to the area screens by occupation name.
 */
#include "kestrin/area_explanations.hpp"
#include "kestrin/item_bank.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstddef>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace {

using kestrin::item_bank;
using kestrin::item_record;

constexpr int item_count = 168;
constexpr int area_count = 14;
constexpr std::size_t screen_width = 80;
// This limit is separate from the one on the text alone: the longest prefix, "168. ", takes five
// characters, so a three-digit item may have at most 69 characters of text, although 70 are
// allowed for a shorter number.
constexpr std::size_t single_row_max_shown = 74;
constexpr std::size_t single_row_min_text = 19;
constexpr std::size_t single_row_max_text = 70;
// Counted from 1, so the row has four blanks before its text, the width of a prefix such as "12.
// ".
constexpr std::size_t second_row_column = 5;

// Written out by area rather than derived from the asking cycle, so a slip in
// the cycle (or in the 48/49 exchange) shows up as a mismatch.
const std::map<int, std::vector<int>> items_by_area{
    {1, {1, 15, 29, 43, 57, 71, 85, 99, 113, 127, 141, 155}},
    {2, {8, 22, 36, 50, 64, 78, 92, 106, 120, 134, 148, 162}},
    {3, {2, 16, 30, 44, 58, 72, 86, 100, 114, 128, 142, 156}},
    {4, {9, 23, 37, 51, 65, 79, 93, 107, 121, 135, 149, 163}},
    {5, {3, 17, 31, 45, 59, 73, 87, 101, 115, 129, 143, 157}},
    {6, {10, 24, 38, 52, 66, 80, 94, 108, 122, 136, 150, 164}},
    {7, {4, 18, 32, 46, 60, 74, 88, 102, 116, 130, 144, 158}},
    {8, {11, 25, 39, 53, 67, 81, 95, 109, 123, 137, 151, 165}},
    {9, {5, 19, 33, 47, 61, 75, 89, 103, 117, 131, 145, 159}},
    {10, {12, 26, 40, 54, 68, 82, 96, 110, 124, 138, 152, 166}},
    {11, {6, 20, 34, 49, 62, 76, 90, 104, 118, 132, 146, 160}},
    {12, {13, 27, 41, 55, 69, 83, 97, 111, 125, 139, 153, 167}},
    {13, {7, 21, 35, 48, 63, 77, 91, 105, 119, 133, 147, 161}},
    {14, {14, 28, 42, 56, 70, 84, 98, 112, 126, 140, 154, 168}},
};

// The items that need two rows and how many trailing words go to row 2.
const std::map<int, int> two_row_items{{12, 2}, {15, 1}, {37, 1}};

std::string one_line_form(const item_record& item) {
    return std::to_string(item.item_number) + ". " + std::string(item.item_text);
}

// Splits the shown form before its last `words` words: {row 1, row 2}.
std::pair<std::string, std::string> split_before_last_words(const std::string& shown, int words) {
    // `words` must be at least 1: with 0 the cut stays at the end of the text, and taking row 2
    // from one past it throws std::out_of_range.
    std::size_t cut = shown.size();
    for (int i = 0; i < words; ++i) {
        // Searching from `cut - 1` steps past the space found last time. In "12. a b c" with two
        // words the cut goes from 9 to 7 and then to 5, which gives "12. a" and "b c". With too
        // few spaces the whole text stays in row 1, and the empty row 2 fails the caller's check.
        cut = shown.rfind(' ', cut - 1);
        if (cut == std::string::npos) return {shown, ""};
    }
    // The space at the cut belongs to neither row.
    return {shown.substr(0, cut), shown.substr(cut + 1)};
}

// Takes the number as shown, from 1, and relies on item n standing at position n - 1. If
// NumbersRunFromOneTo168InOrder fails, failures of tests that look items up by number may only be
// a result of that.
const item_record& item(int number) { return item_bank.at(static_cast<std::size_t>(number - 1)); }

TEST(ItemBank, NumbersRunFromOneTo168InOrder) {
    // An ASSERT, so that a bank of the wrong size gives one failure and not a run of misleading
    // ones from the loop.
    ASSERT_EQ(item_bank.size(), static_cast<std::size_t>(item_count));
    for (std::size_t i = 0; i < item_bank.size(); ++i) {
        EXPECT_EQ(item_bank[i].item_number, static_cast<int>(i) + 1) << "at position " << i;
    }
}

// Looks only at the table above, not at the bank, so a typing slip in the table is told apart from
// a wrong area in the bank.
TEST(ItemBank, AreaTableCoversEveryItemOnce) {
    std::set<int> seen;
    for (const auto& [area, items] : items_by_area) {
        EXPECT_EQ(items.size(), 12u) << "area " << area;
        for (int n : items) EXPECT_TRUE(seen.insert(n).second) << "item " << n << " listed twice";
    }
    // 168 different whole numbers whose smallest is 1 and largest 168 leave no gap, so the size
    // and the two ends are enough. Stopping here on a wrong size also keeps an empty set from
    // being dereferenced below.
    ASSERT_EQ(seen.size(), static_cast<std::size_t>(item_count));
    EXPECT_EQ(*seen.begin(), 1);
    EXPECT_EQ(*seen.rbegin(), item_count);
}

TEST(ItemBank, EveryItemCountsTowardsItsListedArea) {
    for (const auto& [area, items] : items_by_area) {
        for (int n : items) {
            // Items 48 and 49 show the exchange: the steps of 14 in their rows would put 48 in
            // area 11 and 49 in area 13, but the table has them the other way round.
            EXPECT_EQ(item(n).item_area, area) << "item " << n << ": " << item(n).item_text;
        }
    }
}

TEST(ItemBank, EachAreaHasTwelveItems) {
    // One slot more than there are areas, so that an area's number is its index; slot 0 stays
    // unused.
    std::array<int, area_count + 1> per_area{};
    for (const auto& it : item_bank) {
        // The area is used as an index below, so a value outside 1 to 14 must end the test before
        // it can write outside the array.
        ASSERT_GE(it.item_area, 1) << "item " << it.item_number;
        ASSERT_LE(it.item_area, area_count) << "item " << it.item_number;
        ++per_area[static_cast<std::size_t>(it.item_area)];
    }
    for (int area = 1; area <= area_count; ++area) {
        EXPECT_EQ(per_area[static_cast<std::size_t>(area)], 12) << "area " << area;
    }
}

TEST(ItemBank, GivenItemsAreVerbatim) {
    struct given {
        int number;
        int area;
        std::string_view text;
    };
    const given cases[] = {
        {1, 1, "Plan laboratory experiments with viruses or other micro-organisms"},
        {2, 3, "Engineer the design of a space station or underwater laboratory"},
        {168, 14, "Assign rooms and assist hotel guests"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(item(c.number).item_text, c.text) << "item " << c.number;
        EXPECT_EQ(item(c.number).item_area, c.area) << "item " << c.number;
        EXPECT_EQ(item(c.number).break_words, 0) << "item " << c.number;
    }
    EXPECT_EQ(one_line_form(item(168)), "168. Assign rooms and assist hotel guests");
}

TEST(ItemBank, OnlyTheThreeLongItemsHaveBreaks) {
    for (const auto& it : item_bank) {
        const auto found = two_row_items.find(it.item_number);
        // An item that is not in the table must have 0, so a break added to the bank needs an
        // entry in `two_row_items` as well.
        const int expected = found == two_row_items.end() ? 0 : found->second;
        EXPECT_EQ(it.break_words, expected) << "item " << it.item_number;
    }
}

TEST(ItemBank, SingleRowItemsFitOneRow) {
    for (const auto& it : item_bank) {
        if (two_row_items.count(it.item_number) != 0) continue;
        const std::string shown = one_line_form(it);
        EXPECT_GE(it.item_text.size(), single_row_min_text) << shown;
        EXPECT_LE(it.item_text.size(), single_row_max_text) << shown;
        EXPECT_LE(shown.size(), single_row_max_shown) << shown;
    }
}

TEST(ItemBank, TwoRowItemsNeedTheBreakAndFitWithIt) {
    for (const auto& [number, words] : two_row_items) {
        const item_record& it = item(number);
        const std::string shown = one_line_form(it);
        // A break is allowed only where it is needed: at 80 characters or fewer the item would
        // have to leave `two_row_items`.
        EXPECT_GT(shown.size(), screen_width) << "item " << number << " would fit on one row";

        const auto [row1, row2] = split_before_last_words(shown, words);
        EXPECT_LE(row1.size(), screen_width) << "item " << number << " row 1: " << row1;
        // The four blanks before row 2 count towards the width, which leaves 76 characters for its
        // words.
        EXPECT_LE(second_row_column - 1 + row2.size(), screen_width) << "item " << number;

        // Row 2 holds exactly the trailing words, and starts under the text's
        // first letter, which needs a two-digit number ("nn. ").
        EXPECT_FALSE(row2.empty()) << "item " << number;
        // Words are counted by the spaces between them. For a single word an empty row would pass
        // this too, having no spaces, so the check above for an empty row is needed as well.
        EXPECT_EQ(static_cast<int>(std::count(row2.begin(), row2.end(), ' ')), words - 1)
            << "item " << number << " row 2: " << row2;
        EXPECT_EQ(shown.find(it.item_text), second_row_column - 1) << "item " << number;
    }
}

TEST(ItemBank, TextsAreCleanPrintableAscii) {
    for (const auto& it : item_bank) {
        const std::string_view t = it.item_text;
        // `front` and `back` below are undefined on an empty text, so the test ends here if there
        // is one.
        ASSERT_FALSE(t.empty()) << "item " << it.item_number;
        for (char c : t) {
            // Where char is signed, a byte above 127 would be negative; through unsigned char the
            // message shows its real value, such as 233 for 0xE9.
            const int code = static_cast<unsigned char>(c);
            EXPECT_TRUE(code >= 32 && code <= 126) << "item " << it.item_number << " has code " << code;
            EXPECT_NE(c, '"') << "item " << it.item_number;
        }
        EXPECT_NE(t.front(), ' ') << "item " << it.item_number;
        EXPECT_NE(t.back(), ' ') << "item " << it.item_number;
        EXPECT_NE(t.back(), '.') << "item " << it.item_number;
        EXPECT_EQ(t.find("  "), std::string_view::npos) << "item " << it.item_number << ": " << t;
    }
}

TEST(ItemBank, TextsAreUnique) {
    std::map<std::string_view, int> first_seen;
    for (const auto& it : item_bank) {
        // `emplace` leaves an existing entry as it is and returns its position, so the message can
        // name the earlier item with the same text.
        const auto [pos, inserted] = first_seen.emplace(it.item_text, it.item_number);
        EXPECT_TRUE(inserted) << "item " << it.item_number << " repeats item " << pos->second;
    }
}

// Who does the work of each activity, judged from the activity alone, in the order of
// items_by_area; "" where no screen names the occupation (the potter, the audiobook reader).
// An activity must be work that its area's screen shows: a sample moved to another area, or an
// activity put in another area's slot, would tell the user that one area means another's work.
const std::map<int, std::array<std::string_view, 12>> occupation_by_area{
    {1,
     {"MICROBIOLOGIST", "PHARMACOLOGIST", "GEOLOGIST", "PHYSICIAN", "ASTRONOMER", "BIOLOGIST", "PHYSICIST", "BOTANIST",
      "VETERINARIAN", "OCEANOGRAPHER", "ZOOLOGIST", "PSYCHOLOGIST"}},
    {2,
     {"LABORATORY TECHNICIAN", "SURGICAL TECHNOLOGIST", "DENTAL HYGIENIST", "ENVIRONMENTAL TECHNICIAN",
      "RADIOLOGIC TECHNOLOGIST", "LABORATORY TECHNICIAN", "DENTAL LABORATORY TECHNICIAN", "OPTICIAN",
      "PHARMACY TECHNICIAN", "", "VETERINARY TECHNICIAN", "ENVIRONMENTAL TECHNICIAN"}},
    {3,
     {"AEROSPACE ENGINEER", "ELECTRICAL ENGINEER", "CIVIL ENGINEER", "SOFTWARE DEVELOPER", "", "MINING ENGINEER",
      "AEROSPACE ENGINEER", "INDUSTRIAL ENGINEER", "SYSTEMS ANALYST", "ARCHITECT", "CHEMICAL ENGINEER",
      "NAVAL ARCHITECT"}},
    {4,
     {"AUTOMOBILE MECHANIC", "ELECTRICIAN", "CABINETMAKER", "WELDER", "MACHINIST", "SOLAR PANEL INSTALLER", "PLUMBER",
      "AIR-CONDITIONING AND REFRIGERATION MECHANIC", "BRICKLAYER", "AIRCRAFT MAINTENANCE TECHNICIAN", "CRANE OPERATOR",
      "ELECTRONICS TECHNICIAN"}},
    {5,
     {"RANCHER", "FARMER", "PARK RANGER", "COMMERCIAL FISHER", "LOGGER", "GROUNDSKEEPER", "GAME WARDEN", "BEEKEEPER",
      "NURSERY WORKER", "TREE SURGEON", "FISH HATCHERY WORKER", "LANDSCAPE GARDENER"}},
    {6,
     {"MARKETING MANAGER", "ACCOUNTANT", "AUDITOR", "LOAN OFFICER", "", "FINANCIAL ADVISER", "", "", "", "",
      "HUMAN RESOURCES MANAGER", "MANAGEMENT CONSULTANT"}},
    {7,
     {"CAR SALESPERSON", "REAL ESTATE AGENT", "INSURANCE AGENT", "RETAIL SALESPERSON", "RETAIL STORE MANAGER",
      "PURCHASING AGENT", "SALES REPRESENTATIVE", "SMALL BUSINESS OWNER", "AUCTIONEER", "TRAVEL AGENT",
      "RESTAURANT MANAGER", "LEASING AGENT"}},
    {8,
     {"ADMINISTRATIVE ASSISTANT", "OFFICE CLERK", "BOOKKEEPER", "CUSTOMER SERVICE AGENT", "DATA ENTRY CLERK",
      "OFFICE CLERK", "RECEPTIONIST", "PAYROLL CLERK", "ACCOUNTING CLERK", "SHIPPING CLERK", "BANK TELLER",
      "OFFICE CLERK"}},
    {9,
     {"AUTHOR", "LAWYER", "EDITOR", "", "LIBRARIAN", "ENGLISH TEACHER", "JUDGE", "SCREENWRITER", "HISTORIAN",
      "LINGUIST", "CRITIC", "TECHNICAL WRITER"}},
    {10,
     {"TRANSLATOR", "REPORTER", "ANNOUNCER", "PROOFREADER", "INTERPRETER", "COURT REPORTER", "SOCIAL MEDIA WRITER",
      "FACT CHECKER", "ANNOUNCER", "", "", "INTERPRETER"}},
    {11,
     {"COMPOSER", "APP DESIGNER", "PORTRAIT PAINTER", "ACTOR", "INTERIOR DESIGNER", "SCULPTOR", "FASHION DESIGNER",
      "ANIMATOR", "LANDSCAPE ARCHITECT", "FILM DIRECTOR", "ART RESTORER", "DANCER"}},
    {12,
     {"PHOTOGRAPHER", "FLORAL DESIGNER", "DISPLAY ARTIST", "SIGN PAINTER", "", "CARTOONIST", "CAMERAMAN", "",
      "LAY-OUT MAN", "", "SET DESIGNER", ""}},
    {13,
     {"SCHOOL COUNSELOR", "DIETITIAN", "ADDICTION COUNSELOR", "SOCIAL WORKER", "OCCUPATIONAL THERAPIST",
      "CLERGY MEMBER", "REGISTERED NURSE", "TEACHER", "PHYSICAL THERAPIST", "SCHOOL PRINCIPAL", "RECREATION DIRECTOR",
      "SPEECH THERAPIST"}},
    {14,
     {"HAIRSTYLIST", "COOK", "TAXI DRIVER", "FLIGHT ATTENDANT", "CHILD CARE WORKER", "NURSING ASSISTANT",
      "FITNESS TRAINER", "TOUR GUIDE", "FIREFIGHTER", "POLICE OFFICER", "SECURITY GUARD", "HOTEL CLERK"}}};

// The activity's text is used only in the failure message. Whoever rewords or moves an item must
// judge its occupation again and change `occupation_by_area` by hand, because this test cannot
// notice that the two no longer match.
TEST(ItemBank, EachActivityIsWorkOfAnOccupationOnItsAreasScreen) {
    std::map<std::string_view, int> screen_of;
    for (std::size_t i = 0; i < kestrin::area_explanations.size(); ++i) {
        for (const auto& row : kestrin::area_explanations[i].sample_rows) {
            for (const auto name : {row.left_name, row.right_name}) {
                // The explanations are taken to stand in area order, so index 0 is area 1. An
                // occupation named on more than one screen keeps the first, and a table entry for
                // a later area would then fail.
                if (!name.empty()) screen_of.emplace(name, static_cast<int>(i) + 1);
            }
        }
    }
    int judged = 0;
    for (const auto& [area, occupations] : occupation_by_area) {
        // The two lists are matched by position: the twelfth entry of area 14, "HOTEL CLERK",
        // belongs to item 168. This needs twelve items in each area's list, which
        // AreaTableCoversEveryItemOnce checks.
        const std::vector<int>& items = items_by_area.at(area);
        for (std::size_t i = 0; i < occupations.size(); ++i) {
            if (occupations[i].empty()) continue;
            ++judged;
            const auto listed = screen_of.find(occupations[i]);
            // Must be an ASSERT, as the next check reads through `listed`. The first unknown name
            // therefore ends the test, and later entries go unchecked until it is put right.
            ASSERT_NE(listed, screen_of.end()) << occupations[i] << " is on no screen";
            EXPECT_EQ(listed->second, area)
                << "item " << items[i] << " (" << item(items[i]).item_text << ") is the work of " << occupations[i];
        }
    }
    // Keeps the test from passing with little checked, since blank entries are skipped. The table
    // has 14 blanks, so 154 are judged now, and at most 13 more can be blanked before this fails.
    EXPECT_GT(judged, 140);
}

} // namespace
