/*
 * Runs a private cupsd in a temporary folder, so that tests can print through real CUPS queues and
 * read back what came out. The constructor writes the configuration, starts the daemon and returns
 * once its socket accepts connections; the destructor stops it. Queues are then added with
 * lpadmin, and each prints into a text file of its own in the same folder. Jobs are read through
 * the CUPS library over the same socket, and a printout is best read after wait_for_completed has
 * reported its job. The process id is the shared state: it is positive only while there is a child
 * to signal and reap.
 */
#include "tests/devices/print_service.hpp"

#include <cups/cups.h>

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <fstream>
#include <grp.h>
#include <iterator>
#include <memory>
#include <spawn.h>
#include <sstream>
#include <stdexcept>
#include <string_view>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

// POSIX leaves it to the program to declare this variable.
extern char** environ;

namespace device_test {
namespace {

using namespace std::chrono_literals;
namespace fs = std::filesystem;

// Every filter of this driver passes the text through unchanged, to a file: device.
constexpr const char* pass_through_ppd = R"ppd(*PPD-Adobe: "4.3"
*FormatVersion: "4.3"
*FileVersion: "1.0"
*LanguageVersion: English
*LanguageEncoding: ISOLatin1
*PCFileName: "PASSTEXT.PPD"
*Manufacturer: "Test"
*Product: "(Pass-through text)"
*ModelName: "Pass-through text"
*ShortNickName: "Pass-through text"
*NickName: "Pass-through text"
*PSVersion: "(3010.000) 0"
*LanguageLevel: "3"
*ColorDevice: False
*DefaultColorSpace: Gray
*FileSystem: False
*Throughput: "1"
*cupsVersion: 2.4
*cupsFilter2: "text/plain application/vnd.cups-raw 0 gziptoany"
*cupsFilter2: "application/octet-stream application/vnd.cups-raw 0 gziptoany"
*OpenUI *PageSize: PickOne
*DefaultPageSize: Letter
*PageSize Letter: ""
*CloseUI: *PageSize
*DefaultImageableArea: Letter
*ImageableArea Letter: "0 0 612 792"
*DefaultPaperDimension: Letter
*PaperDimension Letter: "612 792"
)ppd";

// The program's full path: CUPS keeps its daemons and admin commands in sbin, often not on PATH.
fs::path find_program(const std::string& name) {
    std::string dirs = std::getenv("PATH") ? std::getenv("PATH") : "";
    // Added after PATH, so a program found there wins over one in these folders.
    dirs += ":/usr/sbin:/sbin:/usr/bin";
    std::istringstream list(dirs);
    for (std::string dir; std::getline(list, dir, ':');) {
        fs::path candidate = fs::path(dir) / name;
        // An empty PATH entry, as in "/bin::/usr/bin", traditionally means the current folder; it
        // is skipped here.
        if (!dir.empty() && access(candidate.c_str(), X_OK) == 0) return candidate;
    }
    throw std::runtime_error(name + " not found: install the cups, cups-client and cups-bsd packages");
}

// This process's environment with the "NAME=value" entries of `extra` in place of its own.
std::vector<std::string> merged_environment(const std::vector<std::string>& extra) {
    std::vector<std::string> merged(extra);
    for (char** entry = environ; *entry; ++entry) {
        const std::string_view text(*entry);
        // The name keeps its "=", so an extra "HOME=/x" replaces "HOME=/root" but leaves
        // "HOMEPAGE=y" alone.
        const std::string_view name = text.substr(0, text.find('=') + 1);
        if (std::none_of(extra.begin(), extra.end(), [&](const std::string& x) { return x.starts_with(name); }))
            merged.emplace_back(text);
    }
    return merged;
}

// Starts a program with this process's environment plus `extra`, its output into `log`.
pid_t spawn(const std::vector<std::string>& argv, const std::vector<std::string>& extra, const fs::path& log) {
    // posix_spawn wants arrays of writable char pointers ended by null. The strings are copied
    // first and the pointers taken once the vector is complete, since a later change to it could
    // leave them dangling.
    std::vector<std::string> strings(argv.begin(), argv.end());
    strings[0] = find_program(argv[0]).string();
    std::vector<char*> args;
    for (std::string& s : strings) args.push_back(s.data());
    args.push_back(nullptr);

    std::vector<std::string> env_strings = merged_environment(extra);
    std::vector<char*> env;
    for (std::string& s : env_strings) env.push_back(s.data());
    env.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    // Appending keeps the output of earlier commands that share a log. Standard error is then made
    // a duplicate of this descriptor, so both streams land in one file in the order written.
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, log.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
    posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
    pid_t pid = -1;
    // The result is itself the error number, zero for success. It is kept so that the file actions
    // are released before the throw.
    const int failed = posix_spawn(&pid, args[0], &actions, nullptr, args.data(), env.data());
    posix_spawn_file_actions_destroy(&actions);
    if (failed) throw std::runtime_error("cannot start " + strings[0]);
    return pid;
}

// The group this process runs as, by name: as the scheduler's system group it lets the user who
// runs the tests manage the queues (lpadmin), as root may.
std::string own_group() {
    // A group id without a name gives null, and the number is used as text instead.
    const group* g = getgrgid(getegid());
    return g ? g->gr_name : std::to_string(getegid());
}

// A file that cannot be opened reads as an empty string, so callers can join logs that may not
// exist yet.
std::string read_file(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

} // namespace

print_service::print_service() {
    write_configuration();
    const fs::path dir = folder_.path();
    // With -f cupsd stays in the foreground, so this process id is the daemon's own and waitpid
    // can tell when it ends.
    pid_ = spawn({"cupsd", "-f", "-s", (dir / "cups-files.conf").string(), "-c", (dir / "cupsd.conf").string()}, {},
                 dir / "cupsd.out");
    try {
        wait_until_listening();
    } catch (...) {
        // A constructor that throws gets no destructor call, so the daemon has to be stopped here
        // or it would outlive the test.
        stop();
        throw;
    }
}

print_service::~print_service() { stop(); }

void print_service::stop() {
    // Besides making a second call harmless, this keeps kill from getting -1 or 0, which would
    // signal every process it may reach or this whole process group.
    if (pid_ <= 0) return;
    // cupsd can miss a SIGTERM that comes while it is busy and sleep a second before it looks, so
    // the signal is repeated until it ends.
    for (auto give_up = std::chrono::steady_clock::now() + 2s; std::chrono::steady_clock::now() < give_up;) {
        kill(pid_, SIGTERM);
        std::this_thread::sleep_for(5ms);
        if (waitpid(pid_, nullptr, WNOHANG) == pid_) {
            pid_ = -1;
            return;
        }
    }
    // After two seconds of SIGTERM comes the signal that cannot be caught, so the blocking wait
    // that reaps the child can follow.
    kill(pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
    pid_ = -1;
}

// CUPS_SERVER sends CUPS clients to this daemon's socket, and HOME keeps the user's own CUPS
// settings out of the test.
std::vector<std::string> print_service::environment() const {
    return {"CUPS_SERVER=" + socket().string(), "HOME=" + folder_.path().string()};
}

void print_service::write_configuration() const {
    const fs::path dir = folder_.path();
    for (const char* sub : {"spool", "cache", "state", "tmp", "log", "serverroot"}) fs::create_directory(dir / sub);
    // Each temporary stream closes at the end of its statement, so the files are complete before
    // cupsd is started. FileDevice permits the file: queues that add_queue makes.
    std::ofstream(dir / "cups-files.conf") << "ServerRoot " << (dir / "serverroot").string() << "\n"
                                           << "RequestRoot " << (dir / "spool").string() << "\n"
                                           << "CacheDir " << (dir / "cache").string() << "\n"
                                           << "StateDir " << (dir / "state").string() << "\n"
                                           << "TempDir " << (dir / "tmp").string() << "\n"
                                           << "AccessLog " << (dir / "log/access_log").string() << "\n"
                                           << "ErrorLog " << (dir / "log/error_log").string() << "\n"
                                           << "PageLog " << (dir / "log/page_log").string() << "\n"
                                           << "Printcap " << (dir / "printcap").string() << "\n"
                                           << "FileDevice Yes\n"
                                           << "SystemGroup " << own_group() << "\n";
    // Listening on a socket in the folder alone takes no network port, so it cannot clash with a
    // system cupsd.
    std::ofstream(dir / "cupsd.conf") << "Listen " << socket().string() << "\n"
                                      << "Browsing No\n"
                                      << "WebInterface No\n"
                                      << "LogLevel warn\n"
                                      << "<Location />\n  Order allow,deny\n  Allow all\n</Location>\n";
    std::ofstream(dir / "pass-through.ppd") << pass_through_ppd;
}

void print_service::wait_until_listening() {
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const std::string path = socket().string();
    // Room must remain for the closing null, which the zeroed address supplies: with Linux's 108
    // bytes, 107 characters fit and 108 are refused.
    if (path.size() >= sizeof address.sun_path) throw std::runtime_error("socket path too long: " + path);
    path.copy(address.sun_path, path.size());
    for (auto give_up = std::chrono::steady_clock::now() + 5s; std::chrono::steady_clock::now() < give_up;) {
        // Looking for an ended child first reports a bad start at once, with its logs, instead of
        // after five seconds. The id is cleared because the child is already reaped and stop must
        // not signal it.
        if (waitpid(pid_, nullptr, WNOHANG) == pid_) {
            pid_ = -1;
            throw std::runtime_error("cupsd ended at start: " + read_file(folder_.path() / "cupsd.out") +
                                     read_file(folder_.path() / "log/error_log"));
        }
        // The leading :: picks the system call over the member function of the same name. Each try
        // uses a new socket.
        const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        const bool listening = connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
        close(fd);
        if (listening) return;
        std::this_thread::sleep_for(2ms);
    }
    throw std::runtime_error("cupsd did not start listening within 5 s");
}

void print_service::add_queue(const std::string& name) {
    const fs::path dir = folder_.path();
    // The place of -E matters: after -p it enables the queue and makes it accept jobs, while
    // before it would ask for encryption. A queue "a" prints to printout-a.txt, the name printout
    // reads.
    admin({"lpadmin", "-p", name, "-E", "-v", "file://" + (dir / ("printout-" + name + ".txt")).string(), "-P",
           (dir / "pass-through.ppd").string()});
}

void print_service::admin(const std::vector<std::string>& argv) const {
    const fs::path log = folder_.path() / "admin.out";
    const pid_t pid = spawn(argv, environment(), log);
    int status = 0;
    waitpid(pid, &status, 0);
    // The exit code means something only if the program ended by itself, so death by a signal is
    // tested first. The log is appended to, so the message may also hold output of earlier
    // commands.
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        throw std::runtime_error(argv[0] + " failed: " + read_file(log));
}

std::vector<print_job> print_service::jobs(bool completed_only) const {
    // The connection is tried for at most 3000 ms and closed on every way out.
    std::unique_ptr<http_t, decltype(&httpClose)> http(
        httpConnect2(socket().c_str(), 0, nullptr, AF_LOCAL, HTTP_ENCRYPTION_NEVER, 1, 3000, nullptr), httpClose);
    if (!http) throw std::runtime_error("cannot reach the test's cupsd");
    cups_job_t* list = nullptr;
    // The 0 asks for the jobs of all users. CUPS counts cancelled and aborted jobs among the
    // completed ones too. A count of zero or less gives an empty result.
    const int count = cupsGetJobs2(http.get(), &list, nullptr, 0,
                                   completed_only ? CUPS_WHICHJOBS_COMPLETED : CUPS_WHICHJOBS_ALL);
    std::vector<print_job> result;
    for (int i = 0; i < count; ++i) result.push_back({list[i].dest, list[i].title});
    cupsFreeJobs(count, list);
    return result;
}

// Reaching the limit is no error: the caller gets the jobs done so far and must check how many
// there are. At least one query is made, even with a limit of zero, and more than `count` jobs may
// come back.
std::vector<print_job> print_service::wait_for_completed(std::size_t count, std::chrono::milliseconds limit) const {
    const auto give_up = std::chrono::steady_clock::now() + limit;
    std::vector<print_job> done = jobs(true);
    while (done.size() < count && std::chrono::steady_clock::now() < give_up) {
        std::this_thread::sleep_for(10ms);
        done = jobs(true);
    }
    return done;
}

// Gives an empty string when the queue has printed nothing yet or does not exist.
std::string print_service::printout(const std::string& queue) const {
    return read_file(folder_.path() / ("printout-" + queue + ".txt"));
}

} // namespace device_test
