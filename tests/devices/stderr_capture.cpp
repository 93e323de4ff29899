/*
 * Points standard error's descriptor at an unnamed temporary file from construction until
 * release(), which puts the saved descriptor back and reads the file from offset 0.
 */
#include "tests/devices/stderr_capture.hpp"

#include <cstdio>
#include <stdexcept>
#include <unistd.h>

namespace device_test {

stderr_capture::stderr_capture() {
    std::FILE* file = std::tmpfile();
    if (!file) throw std::runtime_error("cannot make a file for standard error");
    file_fd_ = dup(fileno(file));
    std::fclose(file);
    std::fflush(stderr);
    saved_fd_ = dup(STDERR_FILENO);
    dup2(file_fd_, STDERR_FILENO);
}

stderr_capture::~stderr_capture() { release(); }

std::string stderr_capture::release() {
    // saved_fd_ is -1 once released, so a second call, such as the destructor's, returns an empty
    // string.
    if (saved_fd_ < 0) return {};
    std::fflush(stderr);
    dup2(saved_fd_, STDERR_FILENO);
    close(saved_fd_);
    saved_fd_ = -1;
    std::string text;
    char buffer[4096];
    ssize_t n;
    for (off_t at = 0; (n = pread(file_fd_, buffer, sizeof buffer, at)) > 0; at += n) text.append(buffer, n);
    close(file_fd_);
    file_fd_ = -1;
    return text;
}

} // namespace device_test
