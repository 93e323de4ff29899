/*
 * Starts a command inside tmux or GNU screen, which itself runs in a pseudo-terminal session. Both
 * constructors end in start(), which writes the multiplexer's settings into the run's own folder,
 * stores the pieces of its control command, and only then opens the session. Later redraw() and
 * the destructor reach that server from outside, through command() and its private socket.
 */
#include "tests/e2e/multiplexed_run.hpp"

#include <cstdlib>
#include <fstream>
#include <sys/stat.h>

namespace e2e {
namespace {

// The temporary stream closes at the end of the statement, so the file is complete before a
// multiplexer reads it.
void write_file(const std::filesystem::path& path, const std::string& text) { std::ofstream(path) << text; }

} // namespace

multiplexed_run::multiplexed_run(multiplexer m, const std::string& program,
                                 const std::vector<std::string>& extra_environment, const std::string& inner_term) {
    std::vector<std::string> argv;
    // env runs inside the multiplexer's window, so its TERM replaces the one set there: "vt100"
    // gives /usr/bin/env TERM=vt100, then the wrapped program.
    if (!inner_term.empty()) argv = {"/usr/bin/env", "TERM=" + inner_term};
    for (const std::string& a : stub_.wrap(program)) argv.push_back(a);
    start(m, argv, extra_environment, 25, 80);
}

multiplexed_run::multiplexed_run(multiplexer m, const std::vector<std::string>& command,
                                 const std::vector<std::string>& extra_environment, int rows, int columns) {
    start(m, command, extra_environment, rows, columns);
}

void multiplexed_run::start(multiplexer m, const std::vector<std::string>& inner,
                            const std::vector<std::string>& extra_environment, int rows, int columns) {
    const std::filesystem::path dir = folder_.path();
    std::vector<std::string> argv;
    std::vector<std::string> environment = {"PATH=" + stub_.path_variable(), "HOME=" + dir.string(),
                                            "TERM=xterm-256color", "LANG=C.UTF-8"};
    if (m == multiplexer::tmux) {
        write_file(dir / "tmux.conf", "set -g status off\nset -g default-terminal tmux-256color\n");
        argv = {"/usr/bin/tmux", "-S", (dir / "tmux.sock").string(), "-f", (dir / "tmux.conf").string(), "new-session"};
        control_ = "/usr/bin/tmux -S '" + (dir / "tmux.sock").string() + "' ";
        redraw_ = "refresh-client";
        stop_ = "kill-server";
    } else {
        // The program's own terminal is `screen`, in UTF-8 or in Latin-1.
        // Not detached when the terminal goes: it ends with the test.
        write_file(dir / "screenrc", std::string("startup_message off\nautodetach off\nterm screen\ndefutf8 ") +
                                         (m == multiplexer::screen ? "on\n" : "off\ndefencoding iso8859-1\n"));
        // screen refuses a socket folder that others may enter; the mode is set separately because
        // create_directory depends on the umask.
        std::filesystem::create_directory(dir / "sockets");
        ::chmod((dir / "sockets").c_str(), 0700);
        environment.push_back("SCREENDIR=" + (dir / "sockets").string());
        control_ = "SCREENDIR='" + (dir / "sockets").string() + "' /usr/bin/screen -X ";
        redraw_ = "redisplay";
        stop_ = "quit";
        argv = {"/usr/bin/screen", "-q", "-U", "-c", (dir / "screenrc").string()};
    }
    argv.insert(argv.end(), inner.begin(), inner.end());
    environment.insert(environment.end(), extra_environment.begin(), extra_environment.end());
    session_options options{argv, environment};
    options.rows = rows;
    options.columns = columns;
    session_.emplace(options);
}

// The body runs before the members are destroyed, so the server is told to stop while its session
// and folder still exist.
multiplexed_run::~multiplexed_run() { command(stop_); }

bool multiplexed_run::redraw() {
    command(redraw_);
    return session_->wait_quiet(milliseconds{300});
}

void multiplexed_run::command(const std::string& what) const {
    const std::string line = control_ + what + " >/dev/null 2>&1";
    // system() returns once the control command has ended. Its status is dropped: the server may
    // already have gone along with the command in it.
    [[maybe_unused]] int status = std::system(line.c_str());
}

} // namespace e2e
