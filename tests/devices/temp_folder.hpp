#pragma once
// A folder of a test's own, removed with everything in it when the test is done.

#include <filesystem>

namespace device_test {

class temp_folder {
public:
    // Open to all for reading: the print service's filters run as another user.
    temp_folder();
    ~temp_folder();
    temp_folder(const temp_folder&) = delete;
    temp_folder& operator=(const temp_folder&) = delete;

    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

} // namespace device_test
