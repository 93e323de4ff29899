#pragma once
// Argument and environment lists in the form execve takes them.

#include <string>
#include <vector>

namespace e2e {

// Pointers into `strings`, ended by a null pointer; valid while `strings` lives unchanged.
inline std::vector<char*> c_strings(const std::vector<std::string>& strings) {
    std::vector<char*> out;
    for (const std::string& s : strings) out.push_back(const_cast<char*>(s.c_str()));
    out.push_back(nullptr);
    return out;
}

} // namespace e2e
