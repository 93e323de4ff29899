// The sex and printer questions, the two results pages and the printout.

#include <gtest/gtest.h>

#include "kestrin/areas.hpp"
#include "kestrin_session.hpp"

namespace {

using totals = std::array<int, 15>;

// Slot 0 belongs to no area, so it stays 0 whatever value the 14 areas get.
totals all(int value) {
    totals t{};
    t.fill(value);
    t[0] = 0;
    return t;
}

// Runs one results sequence with these totals and keys; the waits are
// [0] sex, [1] printer, [2] the 95% page, [3] the 75% page.
struct report_run : kestrin_session {
    // show_results is entered directly, so the totals and the colours 2 on 0, which the completion
    // screen would leave, are set by hand. A refused key adds another wait at the same question,
    // so the fixed wait numbers hold only up to the first refused key.
    report_run(const totals& t, const std::string& keys, console::display_kind display = console::display_kind::colour)
        : kestrin_session(display) {
        k.area_totals = t;
        con.set_colours(2, 0);
        run(keys, [&] {
            k.show_results();
            finished = true;
        });
    }
    std::string row_at(std::size_t wait, int r) const {
        std::string t = dev.pages_at_keys.at(wait).row_text(r);
        std::size_t last = t.find_last_not_of(' ');
        return last == std::string::npos ? "" : t.substr(0, last + 1);
    }
    bool band(std::size_t wait, int r, int fg, int bg) const {
        for (int c = 1; c <= 80; ++c) {
            const auto& x = dev.pages_at_keys.at(wait).at(r, c);
            if (x.fg != fg || x.bg != bg) return false;
        }
        return true;
    }
    // Every cell of the row has this background, whatever it shows.
    bool background(std::size_t wait, int r, int bg) const {
        // This three-argument background hides the four-argument one of kestrin_session, which
        // then needs its class name in front to be called on a report_run.
        for (int c = 1; c <= 80; ++c)
            if (dev.pages_at_keys.at(wait).at(r, c).bg != bg) return false;
        return true;
    }
    // The initialiser runs before the constructor body, so it does not undo the true set there.
    // The value stays false when the keys run out before show_results returns.
    bool finished = false;
};

// The leading blanks are part of what is checked: the female 95% heading has two, the other three
// headings have three. On paper the 75% headings have none, so the printout test spells them out.
const std::string male_95_1 = "   Your interests are greater than 95% of other males in the following occu-";
const std::string female_95_1 = "  Your interests are greater than 95% of other females in the following occu-";
const std::string male_75_1 = "   Your interests are greater than 75% of other males in the following occu-";
const std::string female_75_1 = "   Your interests are greater than 75% of other females in the following occu-";

} // namespace

TEST(KestrinReport, SexQuestionScreen) {
    report_run r(all(0), "x1\rM");
    EXPECT_EQ(r.dev.beeps, 3);
    EXPECT_EQ(r.row_at(0, 5), "Your profile compares your interests with those of others at your present");
    EXPECT_EQ(r.row_at(0, 6), "educational level and of your sex");
    EXPECT_EQ(r.row_at(0, 9), "      PLEASE ENTER YOUR SEX: (M/F):");
    for (int row : {1, 4, 7, 8, 10}) EXPECT_EQ(r.row_at(0, row), "") << row;
    EXPECT_EQ(r.dev.pages_at_keys[0].at(5, 1).fg, 2);
    EXPECT_EQ(r.dev.pages_at_keys[0].at(9, 7).fg, 12);
    for (const auto& page : r.dev.pages_at_beeps) EXPECT_EQ(page.row_text(9), r.dev.pages_at_keys[0].row_text(9));
}

TEST(KestrinReport, PrinterQuestionScreen) {
    for (console::display_kind display : {console::display_kind::colour, console::display_kind::monochrome}) {
        report_run r(all(0), "mxN", display);
        // The refused x causes a second wait at this question, so index 1 is its first showing and
        // index 2 is not yet a results page.
        const auto& page = r.dev.pages_at_keys[1];
        EXPECT_EQ(r.row_at(1, 1), "");
        EXPECT_EQ(r.row_at(1, 2), "Output results to printer? <Y/N>");
        EXPECT_EQ(page.at(2, 1).fg, display == console::display_kind::monochrome ? 7 : 15);
        EXPECT_EQ(page.at(2, 1).bg, display == console::display_kind::monochrome ? 0 : 1);
        EXPECT_EQ(page.at(2, 34).bg, 0);
        EXPECT_EQ(r.dev.beeps, 1);
        EXPECT_EQ(page.row(), 2);
        EXPECT_EQ(page.column(), 34);
    }
}

TEST(KestrinReport, NinetyFivePageForEachSex) {
    totals t = all(0);
    t[1] = 30; // above 95% for both sexes
    t[8] = 31; // above 95% for both sexes
    // The female page stands one row lower than the male one, hence the separate band and list
    // rows. The totals 30 and 31 are the lowest above 95% for women in areas 1 and 8; for men 29
    // and 23 would do.
    for (auto [keys, band_first, list_first, heading] :
         {std::tuple{"mnc", 2, 7, male_95_1}, std::tuple{"fnc", 3, 8, female_95_1}}) {
        report_run r(t, keys);
        EXPECT_EQ(r.row_at(2, band_first - 1), "");
        EXPECT_EQ(r.row_at(2, band_first), heading);
        EXPECT_TRUE(r.band(2, band_first, 15, 1));
        EXPECT_TRUE(r.band(2, band_first + 1, 15, 1));
        EXPECT_EQ(r.row_at(2, band_first + 2), "");
        EXPECT_TRUE(r.background(2, band_first + 2, 0));
        EXPECT_EQ(r.row_at(2, list_first), "SCIENCE PROFESSIONAL");
        EXPECT_EQ(r.row_at(2, list_first + 1), "CLERICAL");
        EXPECT_EQ(r.row_at(2, list_first + 2), "");
        EXPECT_EQ(r.dev.pages_at_keys[2].at(list_first, 1).fg, 2);
        EXPECT_EQ(r.row_at(2, 23), "TYPE C TO CONTINUE");
        EXPECT_EQ(r.dev.pages_at_keys[2].at(23, 1).fg, 12);
        EXPECT_TRUE(r.printed().empty());
    }
    report_run male(t, "mn");
    EXPECT_EQ(male.row_at(2, 3), "pational areas:");
    report_run female(t, "fn");
    EXPECT_EQ(female.row_at(2, 4), "pational areas");
}

TEST(KestrinReport, EmptyListsShowTheNoInterestLineAndTheClosingLine) {
    // An empty 95% list gets a line of its own, while an empty 75% list shows nothing before the
    // closing line. The wording and row of the closing line and the indent of the last prompt
    // depend on the sex.
    report_run male(all(0), "mncc");
    EXPECT_EQ(male.row_at(2, 7), "  You have no interests above the 95% level");
    EXPECT_EQ(male.row_at(3, 3), male_75_1);
    EXPECT_EQ(male.row_at(3, 4), "pational areas");
    EXPECT_TRUE(male.band(3, 3, 15, 1));
    EXPECT_TRUE(male.band(3, 4, 15, 1));
    EXPECT_EQ(male.row_at(3, 8), "");
    EXPECT_EQ(male.row_at(3, 10), "    All other areas are occupations in which you have little interest");
    EXPECT_EQ(male.row_at(3, 23), "TYPE C TO CONTINUE");
    EXPECT_TRUE(male.finished);

    report_run female(all(0), "fncc");
    EXPECT_EQ(female.row_at(2, 8), "  You have no interests above the 95% level");
    EXPECT_EQ(female.row_at(3, 3), female_75_1);
    EXPECT_EQ(female.row_at(3, 11), "    All other areas are in occupations which you have little interest in");
    EXPECT_EQ(female.row_at(3, 23), "  TYPE C TO CONTINUE");
    EXPECT_TRUE(female.finished);
}

TEST(KestrinReport, AllAreasOnOnePage) {
    // A total of 36 is above both cut-offs, but an area is listed only at its higher level, so the
    // 95% page holds 14 names and the 75% page none.
    report_run top(all(36), "mncc");
    for (int a = 1; a <= 14; ++a) EXPECT_EQ(top.row_at(2, 6 + a), kestrin::area_names[a]) << a;
    EXPECT_EQ(top.row_at(3, 8), "");
    EXPECT_EQ(top.row_at(3, 10), "    All other areas are occupations in which you have little interest");

    report_run top_female(all(36), "fncc");
    for (int a = 1; a <= 14; ++a) EXPECT_EQ(top_female.row_at(2, 7 + a), kestrin::area_names[a]) << a;
}

TEST(KestrinReport, LongSeventyFiveListScrollsTheBandAway) {
    // Each area's total just above its own 75% cut-off.
    totals male_t{}, female_t{};
    for (int a = 1; a <= 14; ++a) {
        // The 75% cut-offs are whole numbers, so adding 1 gives the lowest total above them. For
        // men in area 1 that is 21 + 1 = 22, short of the 29 that 95% needs.
        male_t[a] = static_cast<int>(kestrin::area_cutoffs[a].male.cutoff_75) + 1;
        female_t[a] = static_cast<int>(kestrin::area_cutoffs[a].female.cutoff_75) + 1;
    }
    report_run male(male_t, "mncc");
    // One scroll: the band on rows 2-3, names on rows 7-20, the prompt over the closing line.
    EXPECT_EQ(male.row_at(3, 2), male_75_1);
    EXPECT_TRUE(male.band(3, 2, 15, 1));
    EXPECT_TRUE(male.band(3, 3, 15, 1));
    for (int a = 1; a <= 14; ++a) EXPECT_EQ(male.row_at(3, 6 + a), kestrin::area_names[a]) << a;
    const std::string male_closing = "    All other areas are occupations in which you have little interest";
    // The prompt covers the first 18 characters of the closing line, and the rest stays visible
    // after it. The female prompt has two more blanks in front, so there the cut is at 20.
    EXPECT_EQ(male.row_at(3, 23), "TYPE C TO CONTINUE" + male_closing.substr(18));
    EXPECT_EQ(male.row_at(3, 24), "");

    report_run female(female_t, "fncc");
    // Two scrolls: the band on rows 1-2.
    EXPECT_EQ(female.row_at(3, 1), female_75_1);
    EXPECT_TRUE(female.band(3, 1, 15, 1));
    EXPECT_TRUE(female.band(3, 2, 15, 1));
    for (int a = 1; a <= 14; ++a) EXPECT_EQ(female.row_at(3, 5 + a), kestrin::area_names[a]) << a;
    const std::string female_closing = "    All other areas are in occupations which you have little interest in";
    EXPECT_EQ(female.row_at(3, 23), "  TYPE C TO CONTINUE" + female_closing.substr(20));
}

TEST(KestrinReport, ContinuePromptWantsC) {
    // After the two questions, x and 1 beep before C leaves the 95% page, then z and Enter beep
    // before c leaves the 75% page.
    report_run r(all(0), "mnx1Cz\rc");
    EXPECT_EQ(r.dev.beeps, 4);
    EXPECT_TRUE(r.finished);
    for (const auto& page : r.dev.pages_at_beeps) EXPECT_EQ(page.row_text(23).substr(0, 18), "TYPE C TO CONTINUE");
}

TEST(KestrinReport, MonochromeUsesWhiteOnBlackThroughout) {
    totals t = all(0);
    // A total of 36 puts one area name on the 95% page, so the colours of list text are covered
    // too.
    t[5] = 36;
    report_run r(t, "mncc", console::display_kind::monochrome);
    for (std::size_t wait : {2u, 3u})
        for (int row = 1; row <= 24; ++row)
            for (int c = 1; c <= 80; ++c) {
                const auto& x = r.dev.pages_at_keys[wait].at(row, c);
                ASSERT_EQ(x.bg, 0) << wait << " " << row << " " << c;
                // A blank shows no foreground, so only its background matters.
                if (x.ch != ' ') {
                    ASSERT_EQ(x.fg, 7) << wait << " " << row << " " << c;
                }
            }
}

TEST(KestrinReport, PrintoutHoldsTheReportLineForLine) {
    totals t = all(0);
    t[1] = 30;  // 95% for both
    t[3] = 27;  // male 75%, female 95%
    t[14] = 20; // male 75%, female 75%
    // The same totals split differently by sex: men get one name at 95% and two at 75%, women two
    // and one. Lines end in CR LF, a form feed ends the report, and the continue prompts do not go
    // to paper.
    report_run male_all(t, "mycc");
    const std::string male_report =
        "\r\n" + male_95_1 + "\r\npational areas:\r\n\r\n\r\nSCIENCE PROFESSIONAL\r\n" +
        "\r\n\r\nYour interests are greater than 75% of other males in the following occu-\r\npational areas\r\n"
        "\r\n\r\nTECHNICAL PROFESSIONAL\r\nSERVICE SKILLED\r\n\r\n\r\n"
        "    All other areas are occupations in which you have little interest\r\n\f";
    EXPECT_EQ(male_all.printed(), male_report);

    // The female report has one more empty line at the top and one more before the closing line,
    // and its 75% heading has two blanks before "occu-".
    report_run female_all(t, "fYcc");
    const std::string female_report =
        "\r\n\r\n" + female_95_1 + "\r\npational areas\r\n\r\n\r\nSCIENCE PROFESSIONAL\r\nTECHNICAL PROFESSIONAL\r\n" +
        "\r\n\r\nYour interests are greater than 75% of other females in the following  occu-\r\npational areas\r\n"
        "\r\n\r\nSERVICE SKILLED\r\n\r\n\r\n\r\n"
        "    All other areas are in occupations which you have little interest in\r\n\f";
    EXPECT_EQ(female_all.printed(), female_report);
}

TEST(KestrinReport, PrinterNoInterestLinesDifferBySex) {
    report_run male(all(0), "mycc");
    EXPECT_NE(male.printed().find("\r\n  You have no interests above then 95% level\r\n"), std::string::npos);
    EXPECT_EQ(male.row_at(2, 7), "  You have no interests above the 95% level");
    // On paper two empty lines come before the female 75% list and three after it, so with no
    // names the heading is followed by five empty lines.
    report_run female(all(0), "fycc");
    EXPECT_NE(female.printed().find("\r\n  You have no interests above the 95% level\r\n"), std::string::npos);
    // The empty 75% list: empty lines, heading, empty lines, then at once the closing part.
    EXPECT_NE(female.printed().find("pational areas\r\n\r\n\r\n\r\n\r\n\r\n    All other"), std::string::npos);
    EXPECT_EQ(female.printed().back(), '\f');
}

TEST(KestrinReport, DeclinedPrinterGetsNothingAndTheScreensAreTheSame) {
    totals t = all(0);
    // For men, 25 in area 2 is above 95% and 17 in area 9 only above 75%, so each page carries a
    // name. The comparison covers text, not colours.
    t[2] = 25;
    t[9] = 17;
    report_run with(t, "myCC"), without(t, "mnCC");
    EXPECT_TRUE(without.printed().empty());
    EXPECT_FALSE(with.printed().empty());
    for (std::size_t wait : {2u, 3u})
        for (int row = 1; row <= 25; ++row) EXPECT_EQ(with.row_at(wait, row), without.row_at(wait, row));
}
