// The programs as the package puts them in place, under the root named by INSTALLED_ROOT (where
// the .deb was unpacked or installed): their version, their first screen, and the way out to RETURN.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <sys/wait.h>

#include "tests/e2e/binary_run.hpp"
#include "tests/e2e/key_script.hpp"
#include "tests/e2e/pipe_run.hpp"
#include "tests/e2e/screen_text.hpp"

namespace e2e {
namespace {

// Each test gets a path from program(), checks its version text through pipes, then plays a key
// script in a pseudo-terminal with run_to_return and examines the screens that come back.
class Installed : public ::testing::Test {
protected:
    void SetUp() override {
        const char* root = std::getenv("INSTALLED_ROOT");
        // An unset and an empty variable both skip. A skip in SetUp also keeps the test body from
        // running, so root_ is set whenever program() is called.
        if (!root || !*root)
            GTEST_SKIP() << "INSTALLED_ROOT is not set: there is no installed package to test. Set it to the root "
                            "the .deb was unpacked or installed in.";
        root_ = root;
    }

    // The installed program at its place under the root; fails the test when it is not there.
    std::string program(const std::string& place) const {
        // The place must be relative, as in "usr/bin/kestrin": an absolute path on the right of /
        // would replace the root and test the host's own copy.
        const std::filesystem::path path = root_ / place;
        // An ASSERT cannot be used in a function that returns a value, so a missing program is
        // recorded as a failure and its path is returned all the same.
        EXPECT_TRUE(std::filesystem::exists(path)) << path << " is not installed";
        return path.string();
    }

    static void expect_version(const std::string& path, const std::string& name) {
        const pipe_result version = run_with_pipes({path, "--version"}, {"PATH=/usr/bin:/bin"}, patience);
        // The status must be known to exist before the lines below dereference it. A failed ASSERT
        // leaves only this helper; the calling test goes on.
        ASSERT_TRUE(version.wait_status) << "still running";
        ASSERT_TRUE(WIFEXITED(*version.wait_status));
        EXPECT_EQ(WEXITSTATUS(*version.wait_status), 0);
        // Searching backwards from position 0 can match only at the very start. The newline ends
        // the version, so 1.2 would not pass for 1.20.
        EXPECT_EQ(version.output.rfind(name + " " + PROJECT_VERSION + "\n", 0), 0u) << version.output;
        EXPECT_NE(version.output.find("Expat (MIT) license"), std::string::npos) << version.output;
        EXPECT_EQ(version.error_output, "");
    }

    // Follows the script to its end, where the program must hand a restored terminal to RETURN.
    static std::vector<screen_image> run_to_return(const std::string& path, const key_script& script) {
        binary_run run(path, {});
        dialogue d(run.session);
        // The empty list fails the caller's check on the number of screens, which stops the test
        // before it reads screens[0].
        if (!d.follow(script)) return {};
        EXPECT_TRUE(run.session.wait_for_exit()) << run.screen().dump();
        // The exit code has a meaning only after a normal exit, hence the order of the two tests.
        EXPECT_TRUE(WIFEXITED(run.session.wait_status()) && WEXITSTATUS(run.session.wait_status()) == 0);
        EXPECT_TRUE(run.stub.modes_at_return()) << "RETURN was not started";
        EXPECT_EQ(run.stub.modes_at_return(), run.stub.modes_before());
        EXPECT_FALSE(run.screen().alternate_screen());
        return d.screens();
    }

    std::filesystem::path root_;
};

TEST_F(Installed, KestrinShowsItsVersionItsTitleBoxAndQuitsToReturn) {
    const std::string kestrin = program("usr/bin/kestrin");
    expect_version(kestrin, "kestrin");
    const std::vector<screen_image> screens = run_to_return(kestrin,
                                                            {{17, 24, "Do you need instructions? (Y/N)", "n"},
                                                             {1, 1, "1. Plan laboratory experiments", "\x1b"},
                                                             {15, 22, "Do you really want to quit now?  <Y/N> ", "y"},
                                                             {22, 10, "<PRESS SPACE TO EXIT>", " "}});
    // One screen for each script step; the first is the title.
    ASSERT_EQ(screens.size(), 4u);
    const screen_image& title = screens[0];
    EXPECT_EQ(text_of(title, 8, 21, 37), "╔" + repeated("═", 35) + "╗");
    // The row is 1 + 14 + 7 + 14 + 1 = 37 cells wide, the same as the borders with their 35 bars
    // and two corners.
    EXPECT_EQ(text_of(title, 10, 21, 37), "║" + std::string(14, ' ') + "Kestrin" + std::string(14, ' ') + "║");
    EXPECT_EQ(text_of(title, 12, 21, 37), "╚" + repeated("═", 35) + "╝");
    // The name starts at column 21 + 1 + 14 = 36, so this cell is its first letter.
    EXPECT_TRUE(title.at(10, 36).fg.is_rgb(cga::yellow) && title.at(10, 36).bg.is_rgb(cga::blue)) << title.at(10, 36);
}

TEST_F(Installed, BrelmontShowsItsVersionItsTitleBannerAndLeavesToReturn) {
    const std::string brelmont = program("usr/games/brelmont");
    expect_version(brelmont, "brelmont");
    const std::vector<screen_image> screens = run_to_return(brelmont,
                                                            {{22, 24, "Do you want instructions ? (Y/N)", "n"},
                                                             {2, 34, "Question #  1", "\x1b"},
                                                             {15, 25, "Would you like to try again? ", "n"}});
    ASSERT_EQ(screens.size(), 3u);
    const screen_image& title = screens[0];
    EXPECT_EQ(text_of(title, 2, 1, 80), row_with("THE BRELMONT QUIZ", 31));
    // The banner's background must fill both rows to the full 80 columns, blanks included.
    for (int r : {1, 2})
        for (int c = 1; c <= 80; ++c) EXPECT_TRUE(title.at(r, c).bg.is_rgb(0xAAAAAA)) << r << "," << c;
    // Column 31 holds the first letter of the title, so the foreground is read from a drawn
    // character.
    EXPECT_TRUE(title.at(2, 31).fg.is_rgb(0x000000)) << title.at(2, 31);
}

} // namespace
} // namespace e2e
