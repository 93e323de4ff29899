/*
 * Changes the process's environment and undoes it on destruction. Each variable's earlier state is
 * noted just before it is touched, and the destructor replays those notes backwards.
 */
#include "tests/devices/scoped_environment.hpp"

#include <cstdlib>
#include <stdexcept>

namespace device_test {

scoped_environment::scoped_environment(const std::vector<std::string>& assignments,
                                       const std::vector<std::string>& removed) {
    for (const std::string& assignment : assignments) {
        const std::size_t equals = assignment.find('=');
        if (equals == std::string::npos) throw std::invalid_argument("not NAME=value: " + assignment);
        const std::string name = assignment.substr(0, equals);
        remember(name);
        // The split is at the first '=': "A=b=c" sets A to "b=c", and "A=" sets it to empty, which
        // is not the same as unset.
        setenv(name.c_str(), assignment.c_str() + equals + 1, 1);
    }
    for (const std::string& name : removed) {
        remember(name);
        unsetenv(name.c_str());
    }
}

scoped_environment::~scoped_environment() {
    // Latest first, so a variable named twice ends as it was before either.
    for (auto it = saved_.rbegin(); it != saved_.rend(); ++it) {
        if (it->second)
            setenv(it->first.c_str(), it->second->c_str(), 1);
        else
            unsetenv(it->first.c_str());
    }
}

void scoped_environment::remember(const std::string& name) {
    const char* value = std::getenv(name.c_str());
    // The value is copied because a later setenv() may invalidate getenv()'s pointer. Nullopt
    // marks a variable that was unset.
    saved_.emplace_back(name, value ? std::optional<std::string>(value) : std::nullopt);
}

} // namespace device_test
