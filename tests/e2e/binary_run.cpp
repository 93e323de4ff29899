/*
 * Builds the session's options from the stub, the device variables and the run's settings, then
 * starts the program through the stub's wrapper. It also reads a finished screen back as text.
 */
#include "tests/e2e/binary_run.hpp"

#include <algorithm>

namespace e2e {
namespace {

session_options options_for(const std::string& program, const return_stub& stub,
                            const std::vector<std::string>& device_environment, const run_settings& settings) {
    session_options options{stub.wrap(program),    {"PATH=" + stub.path_variable()}, settings.rows,
                            settings.columns,      settings.stderr_to_pipe,          settings.job_control,
                            settings.leads_session};
    auto is_home = [](const std::string& entry) { return entry.starts_with("HOME="); };
    // The stub's folder serves as HOME only when the caller brings none, so the list never gets a
    // second HOME from here.
    if (std::none_of(device_environment.begin(), device_environment.end(), is_home))
        options.environment.push_back("HOME=" + stub.directory());
    options.environment.insert(options.environment.end(), device_environment.begin(), device_environment.end());
    options.environment.insert(options.environment.end(), settings.terminal.begin(), settings.terminal.end());
    // This host's usual locale, unless the run names one: with none the programs speak ASCII.
    auto names_locale = [](const std::string& entry) {
        return entry.starts_with("LANG=") || entry.starts_with("LC_ALL=") || entry.starts_with("LC_CTYPE=");
    };
    // Checked after both lists are joined, so a locale from either the device entries or the
    // terminal settings keeps the default out.
    if (std::none_of(options.environment.begin(), options.environment.end(), names_locale))
        options.environment.push_back("LANG=C.UTF-8");
    return options;
}

} // namespace

// options_for reads stub, which works because the struct declares stub before session and members
// are built in that order.
binary_run::binary_run(const std::string& program, const std::vector<std::string>& device_environment,
                       const run_settings& settings)
    : session(options_for(program, stub, device_environment, settings)) {}

std::vector<std::string> visible_lines(const vterm_screen& screen) {
    std::vector<std::string> lines;
    for (int r = 1; r <= screen.rows(); ++r)
        if (!screen.trimmed_row(r).empty()) lines.push_back(screen.trimmed_row(r));
    return lines;
}

} // namespace e2e
