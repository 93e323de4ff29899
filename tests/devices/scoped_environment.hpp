#pragma once
// Environment variables set for this process while a test needs them, then put back as they were.

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace device_test {

class scoped_environment {
public:
    // `assignments` are "NAME=value"; `removed` names variables to unset.
    explicit scoped_environment(const std::vector<std::string>& assignments,
                                const std::vector<std::string>& removed = {});
    ~scoped_environment();
    scoped_environment(const scoped_environment&) = delete;
    scoped_environment& operator=(const scoped_environment&) = delete;

private:
    void remember(const std::string& name);

    std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};

} // namespace device_test
