// --help, --version and unexpected arguments.

#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <vector>

#include "console/model/command_line.hpp"

namespace {

// A summary with a line longer than the help may be.
const console::program_identity quiz{
    "quiz", "1.2.3",
    "A quiz of a great many questions on a great many things, each answered with a letter key,\nand rated."};

// What one call left behind: an empty status means the dialogue should run, while a number is the
// exit status the program would end with.
struct outcome {
    std::optional<int> status;
    std::string out, err;
};

// Takes the arguments by value, so putting the program name in front changes only this copy. The
// count is read after the insertion: {"--help"} gives 2. No null pointer follows the last
// argument, so the handler has to go by the count.
outcome run(std::vector<const char*> args) {
    args.insert(args.begin(), "quiz");
    std::ostringstream out, err;
    auto status = console::handle_command_line(quiz, static_cast<int>(args.size()), args.data(), out, err);
    return {status, out.str(), err.str()};
}

const std::string version_line = "quiz 1.2.3\n";

// What --version says after the version line.
std::string without_version(const std::string& out) { return out.substr(out.find('\n') + 1); }

} // namespace

TEST(CommandLine, NoArgumentsRunsTheDialogue) {
    outcome o = run({});
    EXPECT_FALSE(o.status);
    EXPECT_TRUE(o.out.empty());
    EXPECT_TRUE(o.err.empty());
}

TEST(CommandLine, HelpAndVersionGoToStandardOutput) {
    for (const char* option : {"--help", "-h"}) {
        outcome help = run({option});
        EXPECT_EQ(help.status, 0) << option;
        // rfind with position 0 can match only at the start, so 0 means "begins with" and a
        // mismatch gives npos.
        EXPECT_EQ(help.out.rfind("Usage: quiz [-h | --help | -V | --version]\n\nA quiz of a great many", 0), 0u)
            << help.out;
        // The summary is wrapped anew, its own line break becoming a space. "A quiz ... answered
        // with a" fills 77 columns and " letter" would make it 84, so the break falls before
        // "letter".
        EXPECT_NE(help.out.find("each answered with a\nletter key, and rated.\n"), std::string::npos) << help.out;
        EXPECT_NE(help.out.find("RETURN"), std::string::npos);
        EXPECT_TRUE(help.err.empty());
    }
    for (const char* option : {"--version", "-V"}) {
        outcome version = run({option});
        EXPECT_EQ(version.status, 0) << option;
        EXPECT_EQ(version.out.rfind(version_line, 0), 0u) << version.out;
        const std::string notice = without_version(version.out);
        EXPECT_EQ(notice.rfind("Copyright 2026-2027 kestrin and brelmont developers.\n", 0), 0u) << notice;
        EXPECT_NE(notice.find("Expat (MIT) license"), std::string::npos) << notice;
        EXPECT_NE(notice.find("NO WARRANTY"), std::string::npos) << notice;
        EXPECT_TRUE(version.err.empty());
    }
}

TEST(CommandLine, HelpAndVersionLinesFitSeventyNineColumns) {
    // The least line count keeps the test from passing on empty output, where the loop would check
    // no line at all.
    for (const auto& [option, at_least] : {std::pair{"--help", 6}, std::pair{"--version", 4}}) {
        std::istringstream lines(run({option}).out);
        int count = 0;
        for (std::string line; std::getline(lines, line); ++count) EXPECT_LE(line.size(), 79u) << line;
        EXPECT_GE(count, at_least) << option;
    }
}

TEST(CommandLine, TheFirstOfSeveralOptionsIsAnswered) {
    EXPECT_EQ(run({"--help", "--version"}).out, run({"--help"}).out);
    EXPECT_EQ(run({"-V", "-h"}).out, run({"--version"}).out);
    EXPECT_EQ(run({"--version", "--version"}).status, 0);
}

TEST(CommandLine, AWriteErrorOnStandardOutputIsStatusOneAndAMessage) {
    for (const char* option : {"--help", "--version"}) {
        // A stream without a buffer starts with badbit set, so no real full device is needed.
        std::ostream broken(nullptr); // every write fails, as on a full disk
        std::ostringstream err;
        const char* args[] = {"quiz", option};
        EXPECT_EQ(console::handle_command_line(quiz, 2, args, broken, err), 1) << option;
        const std::string message = err.str();
        EXPECT_EQ(message.rfind("quiz: cannot write to standard output", 0), 0u) << message;
        EXPECT_EQ(std::count(message.begin(), message.end(), '\n'), 1);
    }
}

TEST(CommandLine, AnythingElseIsAUsageError) {
    // The first element names the vector type and the other braces convert to it. The cases cover
    // joined short options, a good option beside a stray word in either order, a shortened name,
    // the wrong case and an empty argument, which still counts as one.
    for (auto args : {std::vector<const char*>{"-hV"},
                      {"--help", "x"},
                      {"x", "--help"},
                      {"file.txt"},
                      {"--versio"},
                      {"-v"},
                      {""}}) {
        outcome o = run(args);
        EXPECT_EQ(o.status, 2) << args[0];
        EXPECT_TRUE(o.out.empty());
        EXPECT_EQ(std::count(o.err.begin(), o.err.end(), '\n'), 1) << o.err;
        EXPECT_EQ(o.err.rfind("quiz: unexpected argument", 0), 0u) << o.err;
    }
}
