// The RETURN stub's interpreter: records the signals RETURN was started with, blocked and ignored,
// beside the stub, then runs the stub with the shell, which would unblock them all at its start.
// With --before FOLDER PROGRAM, records those a program is started with, then starts it.

#include <fstream>
#include <string>
#include <string_view>
#include <unistd.h>

namespace {

// This process's blocked and ignored signals, as /proc shows them, into `path`.
void record_signals(const std::string& path) {
    std::ifstream status("/proc/self/status");
    std::ofstream out(path);
    for (std::string line; std::getline(status, line);)
        if (line.starts_with("SigBlk:") || line.starts_with("SigIgn:")) out << line << '\n';
}

} // namespace

int main(int argc, char** argv) {
    if (argc == 4 && std::string_view(argv[1]) == "--before") {
        record_signals(std::string(argv[2]) + "/signals-before");
        execl(argv[3], argv[3], static_cast<char*>(nullptr));
        return 127;
    }
    if (argc < 2) return 2;
    const std::string stub = argv[1];
    record_signals(stub.substr(0, stub.rfind('/')) + "/signals-at-return");
    execl("/bin/sh", "sh", stub.c_str(), static_cast<char*>(nullptr));
    return 127;
}
