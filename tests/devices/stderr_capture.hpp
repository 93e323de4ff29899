#pragma once
// Standard error caught in a file while a test runs, to show that a device printed nothing.

#include <string>

namespace device_test {

class stderr_capture {
public:
    stderr_capture();
    ~stderr_capture();
    stderr_capture(const stderr_capture&) = delete;
    stderr_capture& operator=(const stderr_capture&) = delete;

    // Gives standard error back and returns what was written to it meanwhile.
    std::string release();

private:
    int saved_fd_ = -1;
    int file_fd_ = -1;
};

} // namespace device_test
