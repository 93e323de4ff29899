#include "tests/e2e/key_script.hpp"

#include <gtest/gtest.h>

namespace e2e {

bool dialogue::follow(const key_script& script) {
    const vterm_screen& screen = session_.screen();
    for (const script_step& step : script) {
        const int length = static_cast<int>(step.text.size());
        // The keys of the step before must have changed the screen: the text may stand there already.
        auto reached = [&] {
            return screen.text(step.row, step.column, length).starts_with(step.text) &&
                   (screens_.empty() || !(screen.image() == screens_.back()));
        };
        // The frame before a wait goes out in one write, but may be read in pieces.
        if (!session_.wait_until(reached) || !session_.wait_quiet(milliseconds{50})) {
            ADD_FAILURE() << "step " << screens_.size() + 1 << ": no \"" << step.text << "\" at row " << step.row
                          << " column " << step.column << "\n"
                          << screen.dump();
            return false;
        }
        screens_.push_back(screen.image());
        session_.send(step.keys);
    }
    return true;
}

} // namespace e2e
