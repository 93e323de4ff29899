#include "testing/proc_figures.hpp"

#include <dirent.h>
#include <fstream>
#include <sstream>
#include <string_view>

namespace proc {
namespace {

std::string folder_of(pid_t pid) { return "/proc/" + std::to_string(pid); }

// A "Name: value" number of a status file (the process's or a thread's); -1 when missing.
long status_number(const std::string& status_path, std::string_view name) {
    std::ifstream in(status_path);
    for (std::string line; std::getline(in, line);)
        if (line.starts_with(name) && line.size() > name.size() && line[name.size()] == ':')
            return std::stol(line.substr(name.size() + 1));
    return -1;
}

} // namespace

std::vector<std::string> stat_fields(pid_t pid) {
    std::ifstream in(folder_of(pid) + "/stat");
    std::string line;
    if (!std::getline(in, line)) return {};
    // The command name may hold blanks and parentheses: the fields start after the last ')'.
    std::istringstream rest(line.substr(line.rfind(')') + 2));
    std::vector<std::string> fields(3);
    for (std::string f; rest >> f;) fields.push_back(f);
    return fields;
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

long context_switches(pid_t pid) {
    const std::string tasks = folder_of(pid) + "/task";
    DIR* dir = opendir(tasks.c_str());
    if (!dir) return -1;
    long total = 0;
    while (dirent* entry = readdir(dir)) {
        if (entry->d_name[0] == '.') continue;
        const std::string status = tasks + "/" + entry->d_name + "/status";
        total += status_number(status, "voluntary_ctxt_switches") + status_number(status, "nonvoluntary_ctxt_switches");
    }
    closedir(dir);
    return total;
}

long peak_resident_kb(pid_t pid) { return status_number(folder_of(pid) + "/status", "VmHWM"); }

long own_memory_kb(pid_t pid) { return status_number(folder_of(pid) + "/status", "RssAnon"); }

} // namespace proc
