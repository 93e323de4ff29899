#include "tests/devices/private_terminfo.hpp"

#include <array>
#include <cstdint>
#include <cstdio>
#include <fcntl.h>
#include <fstream>
#include <iterator>
#include <spawn.h>
#include <stdexcept>
#include <sys/wait.h>
#include <vector>

extern char** environ;

namespace device_test {
namespace {

namespace fs = std::filesystem;

// Runs a program found on PATH, its output discarded; whether it exited with status 0.
bool run_quietly(std::vector<std::string> argv) {
    std::vector<char*> args;
    for (std::string& a : argv) args.push_back(a.data());
    args.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid = -1;
    const int failed = posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    int status = 0;
    return failed == 0 && waitpid(pid, &status, 0) == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

std::uint16_t little_endian(const std::vector<char>& bytes, std::size_t at) {
    return static_cast<std::uint16_t>(static_cast<unsigned char>(bytes.at(at)) |
                                      static_cast<unsigned char>(bytes.at(at + 1)) << 8);
}

} // namespace

private_terminfo::private_terminfo(const std::string& source) {
    const fs::path text = folder_.path() / "entries.src";
    std::ofstream(text) << source;
    if (!run_quietly({"tic", "-x", "-o", folder_.path().string(), text.string()}))
        throw std::runtime_error("tic refused the entries");
}

private_terminfo private_terminfo::without(const std::vector<std::string>& types) {
    std::string source;
    for (const std::string& type : types) source += type + "|a type this host seems to lack,\n\tgn,\n";
    return private_terminfo(source);
}

fs::path private_terminfo::compiled(const std::string& name) const {
    // ncurses files an entry under its first letter, or that letter's code in hexadecimal.
    const fs::path by_letter = folder_.path() / name.substr(0, 1) / name;
    if (fs::exists(by_letter)) return by_letter;
    std::array<char, 3> hex{};
    std::snprintf(hex.data(), hex.size(), "%02x", static_cast<unsigned char>(name.at(0)));
    return folder_.path() / hex.data() / name;
}

void private_terminfo::corrupt(const std::string& name) const {
    const fs::path file = compiled(name);
    std::vector<char> bytes;
    {
        std::ifstream in(file, std::ios::binary);
        bytes.assign(std::istreambuf_iterator<char>(in), {});
    }
    // term(5): a header of six 16-bit numbers (magic, sizes of the names, flags, numbers, string
    // offsets and string table), then those parts in that order, the flags padded to an even end.
    const std::uint16_t magic = little_endian(bytes, 0);
    const std::size_t names = little_endian(bytes, 2), flags = little_endian(bytes, 4),
                      numbers = little_endian(bytes, 6);
    const std::size_t number_size = magic == 01036 ? 4 : 2;
    std::size_t first_string = 12 + names + flags;
    first_string += first_string % 2 + numbers * number_size;
    // An offset below zero that is neither -1 (absent) nor -2 (cancelled).
    bytes.at(first_string) = static_cast<char>(0xFD);
    bytes.at(first_string + 1) = static_cast<char>(0xFF);
    std::ofstream(file, std::ios::binary | std::ios::trunc)
        .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

} // namespace device_test
