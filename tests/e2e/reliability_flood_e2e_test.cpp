// A flood of input at every kind of prompt of both programs: 100,000 random bytes, then a long
// paste of printable text. Neither may crash, hang, grow, or answer anything it was not asked:
// each flood holds none of the keys that answer the prompt it is typed at, so the page afterwards
// is known, and the prompt still takes its answer.

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>

#include "console/model/keys.hpp"
#include "kestrin/area_explanations.hpp"
#include "tests/e2e/reliability_prompts.hpp"

namespace e2e {
namespace {

constexpr std::size_t flood_size = 100000;
// Ctrl-C, Ctrl-\ and Ctrl-Z raise signals through the terminal: the restore tests type those.
constexpr std::string_view signal_keys = "\x03\x1c\x1a";
// The lead byte of the UTF-8 forms of the code page's glyphs for control codes: Enter and Esc are
// among them.
constexpr char control_glyph_lead = '\xE2';
// Room for a few frames and buffers more than the program had before its first flood.
constexpr long memory_growth_allowed_kb = 2048;

bool allowed(char c, std::string_view acting) {
    return signal_keys.find(c) == std::string_view::npos && acting.find(c) == std::string_view::npos &&
           c != control_glyph_lead;
}

std::string random_flood(std::string_view acting) {
    std::mt19937 random(20240611);
    std::uniform_int_distribution<int> byte(0, 255);
    std::string out;
    while (out.size() < flood_size) {
        const char c = static_cast<char>(byte(random));
        if (allowed(c, acting)) out += c;
    }
    return out;
}

// Every printable character in turn, as pasted text.
std::string printable_paste(std::string_view acting) {
    std::string out;
    for (char c = ' '; out.size() < flood_size; c = c == '~' ? ' ' : static_cast<char>(c + 1))
        if (allowed(c, acting)) out += c;
    return out;
}

// The keys the program would make of `bytes`, all waiting when it reads them.
std::string decoded_keys(std::string_view bytes) {
    console::key_decoder decoder;
    const console::time_point start{};
    std::string keys;
    for (std::size_t at = 0; at < bytes.size(); at += 256) {
        decoder.push(bytes.substr(at, 256));
        while (auto k = decoder.next()) keys += static_cast<char>(*k);
    }
    // Nothing more comes: what is left is decided once the wait is over.
    for (const console::time_point t : {start, start + std::chrono::seconds{1}})
        while (auto k = decoder.next_when_idle(t)) keys += static_cast<char>(*k);
    return keys;
}

// Where a chunk of about `want` bytes from `at` may end: a cut that gives the same keys whether the
// program reads the two sides at once or long apart (a lone Esc, say, must not end a chunk whose
// next one would have made it a sequence).
std::size_t chunk_end(std::string_view bytes, std::size_t at, std::size_t want) {
    constexpr std::size_t look_ahead = 64;
    // Never more than `want`: the terminal holds no more than that of unread input.
    const std::size_t end = std::min(bytes.size(), at + want);
    for (std::size_t cut = end; cut > at + 1; --cut) {
        const std::string_view before = bytes.substr(at, cut - at);
        const std::string_view after = bytes.substr(cut, look_ahead);
        if (decoded_keys(before) + decoded_keys(after) == decoded_keys(bytes.substr(at, before.size() + after.size())))
            return cut;
    }
    return end;
}

// A file of /proc/PID, for a failure message.
std::string proc_file(pid_t pid, const char* name) {
    const std::string text = proc::file_text(pid, name);
    return text.empty() ? "nothing\n" : text;
}

// What a program that stopped reading was doing, given its CPU ticks and context switches when
// the chunk was typed: a slow program used time, a stuck one sleeps somewhere.
std::string stall_report(const pty_session& p, long ticks, long switches) {
    if (p.exited()) return "having ended with status " + std::to_string(p.wait_status()) + "\n";
    return "having used " + std::to_string(proc::cpu_ticks(p.pid()) - ticks) + " ticks in " +
           std::to_string(proc::context_switches(p.pid()) - switches) + " switches, in state " +
           std::string(1, proc::state(p.pid())) + " at\n" + proc_file(p.pid(), "stack") + "syscall " +
           proc_file(p.pid(), "syscall");
}

// Typed as fast as the program reads it, reading what it draws meanwhile.
void type_flood(pty_session& p, std::string_view bytes) {
    constexpr std::size_t chunk = 4096;
    for (std::size_t at = 0; at < bytes.size();) {
        const std::size_t end = chunk_end(bytes, at, chunk);
        const long ticks = proc::cpu_ticks(p.pid());
        const long switches = proc::context_switches(p.pid());
        p.send(bytes.substr(at, end - at));
        ASSERT_TRUE(p.wait_until_input_read())
            << "the program stopped reading at byte " << at << " of a " << end - at << "-byte chunk, with "
            << p.unread_input() << " unread, " << stall_report(p, ticks, switches) << p.screen().dump();
        at = end;
    }
    ASSERT_TRUE(p.wait_quiet());
}

bool same_rows_but(const screen_image& a, const screen_image& b, int skipped_row) {
    for (int r = 1; r <= a.rows; ++r)
        for (int c = 1; r != skipped_row && c <= a.columns; ++c)
            if (!looks_same(a.at(r, c), b.at(r, c))) return false;
    return true;
}

struct prompt_case {
    const char* name;
    program which;
    bool (*reach)(pty_session&);
    std::string acting; // the keys that answer the prompt: kept out of the floods
    // What the screen shows after a flood, given the screen before it.
    bool (*after_flood)(const vterm_screen&, const screen_image& before);
    std::string answer; // typed after the floods
    bool (*answered)(const vterm_screen&);
};

bool unchanged(const vterm_screen& s, const screen_image& before) { return s.image() == before; }

// Refused answers are echoed in the answer box, the rest of the page stays.
bool only_answer_box_changed(const vterm_screen& s, const screen_image& before) {
    return same_rows_but(s.image(), before, 20) && s.text(20, 27, 24) == "Press <A> <B> <C> <D>  <";
}

// The typed line grows to column 79 at most; the rest of the page stays.
bool only_entry_line_changed(const vterm_screen& s, const screen_image& before) {
    return same_rows_but(s.image(), before, 23) && s.text(23, 1, 14) == "Enter choice: " && s.text(23, 80, 1) == " ";
}

const prompt_case prompt_cases[] = {
    {"kestrin_title", program::kestrin, [](pty_session& p) { return wait_for_title(p); }, "yYnN", unchanged, "n",
     [](const vterm_screen& s) { return shows_item(s, 1); }},
    {"kestrin_item", program::kestrin, reach_kestrin_item_1, "1234\x1b", unchanged, "4",
     [](const vterm_screen& s) { return shows_item(s, 2); }},
    {"kestrin_quit_prompt", program::kestrin, reach_kestrin_quit_prompt, "yYnN", unchanged, "n",
     [](const vterm_screen& s) { return shows_item(s, 1) && s.trimmed_row(15).empty(); }},
    {"kestrin_completion", program::kestrin, reach_kestrin_completion, "rR", unchanged, "r",
     [](const vterm_screen& s) { return s.text(9, 7, 29) == "PLEASE ENTER YOUR SEX: (M/F):"; }},
    {"kestrin_sex_prompt", program::kestrin, reach_kestrin_sex_prompt, "mMfF", unchanged, "f",
     [](const vterm_screen& s) { return s.text(2, 1, 33) == "Output results to printer? <Y/N> "; }},
    {"kestrin_menu_entry", program::kestrin, reach_kestrin_menu, "\r\n", only_entry_line_changed,
     "\x15"
     "1\r",
     [](const vterm_screen& s) { return s.text(3, 3, 20) == kestrin::area_explanations[0].heading.substr(0, 20); }},
    {"brelmont_offer", program::brelmont, [](pty_session& p) { return wait_for_first_prompt(program::brelmont, p); },
     "yYnN", unchanged, "n", [](const vterm_screen& s) { return shows_question(s, 1); }},
    {"brelmont_answer", program::brelmont, reach_brelmont_question_1, "ABCDabcd\x1b", only_answer_box_changed, "b",
     [](const vterm_screen& s) { return s.text(22, 28, 23) == "The correct answer is: "; }},
    // Any key goes on, so the flood's first key does; the rest are refused at question 2.
    {"brelmont_continue", program::brelmont, reach_brelmont_continue_prompt, "ABCDabcd\x1b",
     [](const vterm_screen& s, const screen_image&) { return shows_question(s, 2) && s.trimmed_row(22).empty(); }, "c",
     [](const vterm_screen& s) { return s.text(22, 28, 23) == "The correct answer is: "; }},
    {"brelmont_replay_offer", program::brelmont, reach_brelmont_replay_offer, "yYnN", unchanged, "y",
     [](const vterm_screen& s) { return s.text(22, 24, 32) == "Do you want instructions ? (Y/N)"; }},
};

// Named in failure messages.
void PrintTo(const prompt_case& c, std::ostream* out) { *out << c.name; }

class ReliabilityFlood : public testing::TestWithParam<prompt_case> {};

TEST_P(ReliabilityFlood, RandomBytesAndALongPasteChangeNothingTheyShouldNot) {
    const prompt_case& prompt = GetParam();
    binary_run run(binary_of(prompt.which), {});
    pty_session& p = run.session;
    const vterm_screen& s = run.screen();
    ASSERT_TRUE(prompt.reach(p)) << s.dump();
    ASSERT_TRUE(p.wait_quiet());
    const long memory_before = proc::peak_resident_kb(p.pid());

    const struct {
        const char* name;
        std::string bytes;
    } floods[] = {{"random bytes", random_flood(prompt.acting)}, {"a paste", printable_paste(prompt.acting)}};
    for (const auto& [name, flood] : floods) {
        SCOPED_TRACE(name);
        ASSERT_EQ(decoded_keys(flood).find_first_of(prompt.acting), std::string::npos) << "the flood would answer";
        const screen_image before = s.image();
        ASSERT_NO_FATAL_FAILURE(type_flood(p, flood));
        ASSERT_FALSE(p.exited()) << p.wait_status();
        EXPECT_TRUE(prompt.after_flood(s, before)) << s.dump();
    }
    if (!sanitized_build) {
        EXPECT_LE(proc::peak_resident_kb(p.pid()) - memory_before, memory_growth_allowed_kb);
    }

    p.send(prompt.answer);
    EXPECT_TRUE(p.wait_until([&] { return prompt.answered(s); })) << s.dump();
}

INSTANTIATE_TEST_SUITE_P(EveryPrompt, ReliabilityFlood, testing::ValuesIn(prompt_cases),
                         [](const testing::TestParamInfo<prompt_case>& tested) {
                             return std::string(tested.param.name);
                         });

} // namespace
} // namespace e2e
