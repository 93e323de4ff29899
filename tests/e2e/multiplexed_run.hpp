#pragma once
// A command run inside GNU screen or tmux, in a pseudo-terminal: the emulator shows what the
// multiplexer draws. Each run has a server of its own, in a folder of its own, and ends it.

#include <optional>
#include <string>
#include <vector>

#include "testing/pty_session.hpp"
#include "tests/devices/temp_folder.hpp"
#include "tests/e2e/return_stub.hpp"

namespace e2e {

// Which multiplexer stands between the command and the emulator, and how it is set up. GNU
// screen keeps its own defaults (the alternate screen ignored, as installed).
enum class multiplexer { screen, screen_latin1, tmux };

class multiplexed_run {
public:
    // A program started from the RETURN stub's wrapper; `inner_term`: the TERM it gets, else the
    // multiplexer's choice.
    multiplexed_run(multiplexer m, const std::string& program, const std::vector<std::string>& extra_environment,
                    const std::string& inner_term = "");
    // Any command, in a window of this size; the stub's folder is first on PATH all the same.
    multiplexed_run(multiplexer m, const std::vector<std::string>& command,
                    const std::vector<std::string>& extra_environment, int rows, int columns);

    // The multiplexer outlives its terminal (tmux always): end it and what runs in it.
    ~multiplexed_run();
    multiplexed_run(const multiplexed_run&) = delete;
    multiplexed_run& operator=(const multiplexed_run&) = delete;

    // Draws the whole window again from the multiplexer's own cells, which may differ from what
    // it passed on as it went (tmux hands an erase on to a terminal that has bce); then waits
    // for the screen to settle.
    bool redraw();

    pty_session& session() { return *session_; }
    const vterm_screen& screen() const { return session_->screen(); }
    const return_stub& stub() const { return stub_; }
    const std::filesystem::path& folder() const { return folder_.path(); }

private:
    void start(multiplexer m, const std::vector<std::string>& command,
               const std::vector<std::string>& extra_environment, int rows, int columns);
    void command(const std::string& what) const;

    device_test::temp_folder folder_;
    return_stub stub_;
    std::optional<pty_session> session_;
    std::string control_, redraw_, stop_;
};

} // namespace e2e
