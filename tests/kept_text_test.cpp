// What the terminal keeps once a program has gone: the last whole report printed, else the last
// page the user answered, its rows where they stood, without the rows that held a prompt.

#include <gtest/gtest.h>

#include <string>

#include "console/model/console.hpp"
#include "console/scripted/scripted.hpp"

using console::Console;
using console::line_end;
using console::program_started;
using console::scripted_devices;

namespace {

// Runs `dialogue` on scripted devices, typing `keys`, to start_program; what was kept.
template <typename Dialogue>
std::string kept_after(const std::string& keys, Dialogue dialogue, std::string* printed = nullptr) {
    scripted_devices dev;
    dev.type(keys);
    Console con(dev.all());
    try {
        dialogue(con);
        con.start_program("RETURN");
    } catch (const program_started& p) {
        if (printed) *printed = dev.printed;
        return p.kept_text;
    }
    return "start_program did not end the program";
}

} // namespace

TEST(KeptText, TheLastPageRowsWhereTheyStoodWithoutThePromptRows) {
    const std::string kept = kept_after("xyn ", [](Console& con) {
        con.write_text("an earlier page", line_end::newline);
        con.read_key();
        con.clear_screen();
        // A question on rows 1-2, a panel with blank rows in it, its prompt waited at with the
        // cursor hidden behind it; then two prompts in sight, each answered.
        con.write_text("1. Question   ", line_end::newline);
        con.write_text("    its second row", line_end::newline);
        con.move_cursor(5, 28);
        con.write_text("(1) one", line_end::newline);
        con.move_cursor(7, 28);
        con.write_text("\xC9\xCD two \x82", line_end::newline);
        con.move_cursor(9, 28);
        con.write_text("RESPONSE:", line_end::stay);
        con.move_cursor(9, 37, false);
        con.read_key();
        con.move_cursor(11, 22);
        con.write_text("Really? ", line_end::stay);
        con.read_key();
        con.move_cursor(22, 10);
        con.write_text("<PRESS SPACE> ", line_end::stay);
        con.read_key();
        // Written after the last answer: a farewell on a new page is not what is kept.
        con.clear_screen();
        con.write_text("Bye...", line_end::newline);
    });
    EXPECT_EQ(kept, "1. Question\n    its second row\n\n\n" + std::string(27, ' ') + "(1) one\n\n" +
                        std::string(27, ' ') + "\xC9\xCD two \x82\n");
}

TEST(KeptText, AnswersOnAPageWithNothingElseLeaveNothing) {
    EXPECT_EQ(kept_after("y",
                         [](Console& con) {
                             con.move_cursor(12, 25);
                             con.write_text("Again? ", line_end::stay);
                             con.read_key();
                         }),
              "");
}

TEST(KeptText, TheLastWholeReportPrintedOrNot) {
    const auto report = [](Console& con, bool print, std::string_view name) {
        auto line = [&](std::string_view text, line_end end) {
            if (print)
                con.printer_write(text, end);
            else
                con.printer_withhold(text, end);
        };
        line("", line_end::newline);
        line("Report of ", line_end::stay);
        line(name, line_end::newline);
        line("AREA   ", line_end::newline);
        line("\f", line_end::stay);
    };
    std::string printed;
    const std::string kept = kept_after(
        "abc",
        [&](Console& con) {
            report(con, true, "one");
            con.read_key();
            report(con, false, "two");
            con.move_cursor(22, 10);
            con.write_text("<PRESS SPACE TO EXIT>", line_end::stay);
            con.read_key();
            con.printer_write("Report of three", line_end::newline); // no form feed: not whole
        },
        &printed);
    EXPECT_EQ(kept, "\nReport of two\nAREA\n");
    EXPECT_EQ(printed, "\r\nReport of one\r\nAREA   \r\n\fReport of three\r\n") << "only printed text is printed";
}

TEST(KeptText, NothingAnsweredNothingKept) {
    EXPECT_EQ(kept_after("", [](Console& con) { con.write_text("no key read", line_end::newline); }), "");
}
