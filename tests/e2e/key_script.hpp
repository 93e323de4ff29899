#pragma once
// A dialogue typed into a program: at each step, wait until the screen has changed and shows a
// text (the last one drawn before the program waits for keys), keep the screen as it stands, then
// type the keys. Two runs of one script can then be compared screen for screen.

#include <string>
#include <vector>

#include "testing/pty_session.hpp"

namespace e2e {

struct script_step {
    int row;
    int column;
    std::string text;
    std::string keys; // typed at once; a lone Esc is read as the Esc key once nothing follows it
};
using key_script = std::vector<script_step>;

class dialogue {
public:
    explicit dialogue(pty_session& session) : session_(session) {}

    // Takes the steps in order, going on from the steps followed before. A step that never shows
    // its text is reported as a test failure and ends it: false.
    bool follow(const key_script& script);
    // The screen at every step reached so far.
    const std::vector<screen_image>& screens() const { return screens_; }

private:
    pty_session& session_;
    std::vector<screen_image> screens_;
};

} // namespace e2e
