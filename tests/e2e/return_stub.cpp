#include "tests/e2e/return_stub.hpp"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <system_error>
#include <unistd.h>

namespace e2e {
namespace {

std::optional<std::string> read_file(const std::string& path) {
    std::ifstream in(path);
    if (!in) return std::nullopt;
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

} // namespace

return_stub::return_stub() {
    char name[] = "/tmp/e2e-return-XXXXXX";
    if (!mkdtemp(name)) throw std::runtime_error("mkdtemp failed");
    directory_ = name;
    // The probe records the signals as RETURN got them, then has the shell run the rest.
    const std::string text = "#!" RETURN_PROBE "\nstty -g > '" + directory_ + "/at-return'\nprintf '%s\\n' '" +
                             banner() + "'\n";
    // A program forked by another thread while the file is open for writing would hold it open,
    // and RETURN could not be started (ETXTBSY): the descriptor is closed on exec, and RETURN
    // appears, by a rename, only once it is written and closed.
    const std::string draft = directory_ + "/RETURN.draft";
    const int fd = ::open(draft.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0700);
    if (fd < 0) throw std::system_error(errno, std::generic_category(), "creating the RETURN stub");
    const bool written = ::write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
    if (::close(fd) != 0 || !written || std::rename(draft.c_str(), (directory_ + "/RETURN").c_str()) != 0)
        throw std::system_error(errno, std::generic_category(), "writing the RETURN stub");
}

return_stub::~return_stub() {
    std::error_code ignored;
    std::filesystem::remove_all(directory_, ignored);
}

std::string return_stub::path_variable() const { return directory_ + ":/usr/bin:/bin"; }

std::vector<std::string> return_stub::wrap(const std::string& program) const {
    // The probe, not a command the shell forks: the shell blocks every signal while it forks, and
    // a child quick enough to read its mask then would see them all blocked.
    return {"/bin/sh", "-c", "stty -g > \"$1/before\" && exec " RETURN_PROBE " --before \"$1\" \"$0\"", program,
            directory_};
}

std::optional<std::string> return_stub::modes_before() const { return read_file(directory_ + "/before"); }

std::optional<std::string> return_stub::modes_at_return() const { return read_file(directory_ + "/at-return"); }

std::optional<std::string> return_stub::signals_before() const { return read_file(directory_ + "/signals-before"); }

std::optional<std::string> return_stub::signals_at_return() const {
    return read_file(directory_ + "/signals-at-return");
}

std::string return_stub::banner() { return "RETURN ran " + std::string(89, 'w'); }

} // namespace e2e
