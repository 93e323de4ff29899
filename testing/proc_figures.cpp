/*
 * Reads figures about a process from its text files under /proc, opening them afresh on each call
 * and keeping nothing in between. Named lines of a status file are found by status_value and
 * turned into numbers by status_number, while numbered fields come from stat_fields. A file that
 * cannot be read leads to an empty result, 0 or -1, depending on the function.
 */
#include "testing/proc_figures.hpp"

#include <dirent.h>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string_view>

namespace proc {
namespace {

std::string folder_of(pid_t pid) { return "/proc/" + std::to_string(pid); }

std::string thread_status(pid_t pid, pid_t tid) { return folder_of(pid) + "/task/" + std::to_string(tid) + "/status"; }

// The value after "Name:" in a status file (the process's or a thread's); empty when missing.
std::string status_value(const std::string& status_path, std::string_view name) {
    std::ifstream in(status_path);
    for (std::string line; std::getline(in, line);)
        if (line.starts_with(name) && line.size() > name.size() && line[name.size()] == ':')
            return line.substr(name.size() + 1);
    return {};
}

// A decimal status value; -1 when missing.
long status_number(const std::string& status_path, std::string_view name) {
    const std::string value = status_value(status_path, name);
    // The value keeps the blank after the colon and perhaps a unit; stol skips the one and stops
    // at the other, so a value of "  5120 kB" gives 5120.
    return value.empty() ? -1 : std::stol(value);
}

} // namespace

std::vector<std::string> stat_fields(pid_t pid) {
    std::ifstream in(folder_of(pid) + "/stat");
    std::string line;
    if (!std::getline(in, line)) return {};
    // The command name may hold blanks and parentheses: the fields start after the last ')'.
    std::istringstream rest(line.substr(line.rfind(')') + 2));
    // Three empty places stand for index 0, the pid and the command name, so the state letter
    // lands at index 3 and the user time at 14.
    std::vector<std::string> fields(3);
    for (std::string f; rest >> f;) fields.push_back(f);
    return fields;
}

char state(pid_t pid) {
    const std::vector<std::string> f = stat_fields(pid);
    return f.size() > 3 && !f[3].empty() ? f[3][0] : '\0';
}

long cpu_ticks(pid_t pid) {
    const std::vector<std::string> f = stat_fields(pid);
    return f.size() > 15 ? std::stol(f[14]) + std::stol(f[15]) : -1;
}

std::vector<pid_t> children(pid_t pid) {
    std::ifstream in(folder_of(pid) + "/task/" + std::to_string(pid) + "/children");
    std::vector<pid_t> out;
    for (pid_t child = 0; in >> child;) out.push_back(child);
    return out;
}

std::vector<pid_t> threads(pid_t pid) {
    std::vector<pid_t> out;
    DIR* dir = opendir((folder_of(pid) + "/task").c_str());
    if (!dir) return out;
    while (dirent* entry = readdir(dir))
        if (entry->d_name[0] != '.') out.push_back(static_cast<pid_t>(std::stol(entry->d_name)));
    closedir(dir);
    return out;
}

std::uint64_t blocked_signals(pid_t pid, pid_t tid) {
    const std::string value = status_value(thread_status(pid, tid), "SigBlk");
    // The mask is hexadecimal without a prefix: 0000000000000002 has only bit 1 set, which is
    // signal 2, SIGINT.
    return value.empty() ? 0 : std::stoull(value, nullptr, 16);
}

long blocking_system_call(pid_t pid, pid_t tid) {
    // "202 0x... ..." while blocked; "running", or "-1 ..." outside a system call.
    std::istringstream fields(file_text(pid, "task/" + std::to_string(tid) + "/syscall"));
    long number = -1;
    // A failed read of "running" stores 0 in number, which could pass for a call number, so the
    // stream's state decides.
    return fields >> number ? number : -1;
}

std::string file_text(pid_t pid, const std::string& name) {
    std::ifstream in(folder_of(pid) + "/" + name);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

long voluntary_switches(pid_t pid, pid_t tid) {
    return status_number(thread_status(pid, tid), "voluntary_ctxt_switches");
}

long context_switches(pid_t pid) {
    const std::vector<pid_t> tids = threads(pid);
    if (tids.empty()) return -1;
    long total = 0;
    for (pid_t tid : tids)
        total += voluntary_switches(pid, tid) + status_number(thread_status(pid, tid), "nonvoluntary_ctxt_switches");
    return total;
}

long peak_resident_kb(pid_t pid) { return status_number(folder_of(pid) + "/status", "VmHWM"); }

long own_memory_kb(pid_t pid) { return status_number(folder_of(pid) + "/status", "RssAnon"); }

} // namespace proc
