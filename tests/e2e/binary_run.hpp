#pragma once
// One run of the program at a path, in a pseudo-terminal, started from the RETURN stub's wrapper,
// with the variables its devices need (a print service, an audio capture) in its environment.

#include <string>
#include <vector>

#include "tests/e2e/kestrin_run.hpp"

namespace e2e {

struct binary_run {
    // `device_environment` is "NAME=value" entries; a HOME among them replaces the stub's.
    binary_run(const std::string& program, const std::vector<std::string>& device_environment,
               const run_settings& settings = {});

    const vterm_screen& screen() const { return session.screen(); }

    return_stub stub;
    pty_session session;
};

// kestrin with nothing but a terminal.
struct kestrin_run : binary_run {
    explicit kestrin_run(const run_settings& settings = {}) : binary_run(KESTRIN_BINARY, {}, settings) {}
};

// The non-blank rows of the screen as text, top to bottom.
std::vector<std::string> visible_lines(const vterm_screen& screen);

} // namespace e2e
