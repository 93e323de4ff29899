#include "tests/e2e/return_stub.hpp"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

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
    const std::string script = directory_ + "/RETURN";
    std::ofstream(script) << "#!/bin/sh\n"
                          << "stty -g > '" << directory_ << "/at-return'\n"
                          << "printf '%s\\n' '" << banner() << "'\n";
    std::filesystem::permissions(script, std::filesystem::perms::owner_all);
}

return_stub::~return_stub() {
    std::error_code ignored;
    std::filesystem::remove_all(directory_, ignored);
}

std::string return_stub::path_variable() const { return directory_ + ":/usr/bin:/bin"; }

std::vector<std::string> return_stub::wrap(const std::string& program) const {
    return {"/bin/sh", "-c", "stty -g > \"$1/before\" && exec \"$0\"", program, directory_};
}

std::optional<std::string> return_stub::modes_before() const { return read_file(directory_ + "/before"); }

std::optional<std::string> return_stub::modes_at_return() const { return read_file(directory_ + "/at-return"); }

std::string return_stub::banner() { return "RETURN ran " + std::string(89, 'w'); }

} // namespace e2e
