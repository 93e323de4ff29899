// --help, --version and unexpected arguments.

#include <gtest/gtest.h>

#include <sstream>
#include <vector>

#include "console/command_line.hpp"

namespace {

const console::program_identity quiz{"quiz", "1.2.3", "A quiz."};

struct outcome {
    std::optional<int> status;
    std::string out, err;
};

outcome run(std::vector<const char*> args) {
    args.insert(args.begin(), "quiz");
    std::ostringstream out, err;
    auto status = console::handle_command_line(quiz, static_cast<int>(args.size()), args.data(), out, err);
    return {status, out.str(), err.str()};
}

} // namespace

TEST(CommandLine, NoArgumentsRunsTheDialogue) {
    outcome o = run({});
    EXPECT_FALSE(o.status);
    EXPECT_TRUE(o.out.empty());
    EXPECT_TRUE(o.err.empty());
}

TEST(CommandLine, HelpAndVersionGoToStandardOutput) {
    outcome help = run({"--help"});
    EXPECT_EQ(help.status, 0);
    EXPECT_EQ(help.out.rfind("Usage: quiz [--help | --version]\n", 0), 0u);
    EXPECT_NE(help.out.find("A quiz."), std::string::npos);
    EXPECT_TRUE(help.err.empty());

    outcome version = run({"--version"});
    EXPECT_EQ(version.status, 0);
    EXPECT_EQ(version.out, "quiz 1.2.3\n");
}

TEST(CommandLine, AnythingElseIsAUsageError) {
    for (auto args : {std::vector<const char*>{"-h"}, {"--help", "x"}, {"file.txt"}, {"--versio"}, {""}}) {
        outcome o = run(args);
        EXPECT_EQ(o.status, 2) << args[0];
        EXPECT_TRUE(o.out.empty());
        EXPECT_EQ(std::count(o.err.begin(), o.err.end(), '\n'), 1) << o.err;
        EXPECT_EQ(o.err.rfind("quiz: unexpected argument", 0), 0u) << o.err;
    }
}
