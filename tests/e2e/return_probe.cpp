// The RETURN stub's interpreter: records the signals RETURN was started with, blocked and ignored,
// beside the stub, then runs the stub with the shell, which would unblock them all at its start.

#include <fstream>
#include <string>
#include <unistd.h>

int main(int argc, char** argv) {
    if (argc < 2) return 2;
    const std::string stub = argv[1];
    {
        std::ifstream status("/proc/self/status");
        std::ofstream out(stub.substr(0, stub.rfind('/')) + "/signals-at-return");
        for (std::string line; std::getline(status, line);)
            if (line.starts_with("SigBlk:") || line.starts_with("SigIgn:")) out << line << '\n';
    }
    execl("/bin/sh", "sh", stub.c_str(), static_cast<char*>(nullptr));
    return 127;
}
