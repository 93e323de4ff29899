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

struct outcome {
    std::optional<int> status;
    std::string out, err;
};

// Takes only the arguments after the program name and puts "quiz" in front, so run({"-h"}) passes
// a count of 2. No null pointer follows the last argument, so the handler has to go by the count.
outcome run(std::vector<const char*> args) {
    args.insert(args.begin(), "quiz");
    std::ostringstream out, err;
    auto status = console::handle_command_line(quiz, static_cast<int>(args.size()), args.data(), out, err);
    return {status, out.str(), err.str()};
}

const std::string version_line = "quiz 1.2.3\n";

} // namespace

TEST(CommandLine, NoArgumentsRunsTheDialogue) {
    outcome o = run({});
    // An empty status differs from 0: it means that no argument asked for anything and the caller
    // should carry on, while a number is an exit status.
    EXPECT_FALSE(o.status);
    EXPECT_TRUE(o.out.empty());
    EXPECT_TRUE(o.err.empty());
}

TEST(CommandLine, HelpAndVersionGoToStandardOutput) {
    for (const char* option : {"--help", "-h"}) {
        outcome help = run({option});
        EXPECT_EQ(help.status, 0) << option;
        // With a start position of 0, rfind can match only at the beginning, so this is a prefix
        // test.
        EXPECT_EQ(help.out.rfind("Usage: quiz [-h | --help | -V | --version]\n\nA quiz of a great many", 0), 0u)
            << help.out;
        // The summary is wrapped afresh: its own line break before "and rated" becomes a space.
        // The first line ends after "with a" at 77 columns, since "letter" would take it to 84.
        EXPECT_NE(help.out.find("each answered with a\nletter key, and rated.\n"), std::string::npos) << help.out;
        EXPECT_NE(help.out.find("RETURN"), std::string::npos);
        EXPECT_TRUE(help.err.empty());
    }
    for (const char* option : {"--version", "-V"}) {
        outcome version = run({option});
        EXPECT_EQ(version.status, 0) << option;
        EXPECT_EQ(version.out, version_line);
    }
}

TEST(CommandLine, HelpLinesFitSeventyNineColumns) {
    std::istringstream lines(run({"--help"}).out);
    int count = 0;
    for (std::string line; std::getline(lines, line); ++count) EXPECT_LE(line.size(), 79u) << line;
    // Without a minimum count, empty output would pass the loop above unchecked.
    EXPECT_GE(count, 6);
}

TEST(CommandLine, TheFirstOfSeveralOptionsIsAnswered) {
    // A second valid option is ignored, but a stray word after --help is a usage error, so the
    // arguments are all checked before the first is answered.
    EXPECT_EQ(run({"--help", "--version"}).out, run({"--help"}).out);
    EXPECT_EQ(run({"-V", "-h"}).out, version_line);
    EXPECT_EQ(run({"--version", "--version"}).status, 0);
}

TEST(CommandLine, AWriteErrorOnStandardOutputIsStatusOneAndAMessage) {
    for (const char* option : {"--help", "--version"}) {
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
    // The first element spells out its type so that the braced list can be deduced. The cases rule
    // out bundled short options, shortened long ones, a change of case and an empty argument.
    for (auto args : {std::vector<const char*>{"-hV"},
                      {"--help", "x"},
                      {"x", "--help"},
                      {"file.txt"},
                      {"--versio"},
                      {"-v"},
                      {""}}) {
        outcome o = run(args);
        EXPECT_EQ(o.status, 2) << args[0];
        // Holds for "--help", "x" too: no help text may come out before the bad argument is found.
        EXPECT_TRUE(o.out.empty());
        EXPECT_EQ(std::count(o.err.begin(), o.err.end(), '\n'), 1) << o.err;
        EXPECT_EQ(o.err.rfind("quiz: unexpected argument", 0), 0u) << o.err;
    }
}
