#pragma once
// A program run with no terminal at all: standard input from /dev/null, output into pipes.

#include <chrono>
#include <optional>
#include <string>
#include <vector>

namespace e2e {

struct pipe_result {
    std::optional<int> wait_status; // empty: still running at the timeout (then killed)
    std::string output;
    std::string error_output;
};

pipe_result run_with_pipes(const std::vector<std::string>& argv, const std::vector<std::string>& environment,
                           std::chrono::milliseconds timeout);

} // namespace e2e
