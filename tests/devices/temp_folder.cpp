/*
 * Makes a uniquely named folder under the system's temporary directory and deletes the whole tree
 * when the object dies.
 */
#include "tests/devices/temp_folder.hpp"

#include <cstdlib>
#include <stdexcept>
#include <string>
#include <system_error>

namespace device_test {

temp_folder::temp_folder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "devices.XXXXXX").string();
    if (!mkdtemp(pattern.data())) throw std::runtime_error("cannot make a temporary folder");
    path_ = pattern;
    // mkdtemp gives the owner alone access, so the mode is widened afterwards to 0755.
    std::filesystem::permissions(path_, std::filesystem::perms::owner_all | std::filesystem::perms::group_read |
                                            std::filesystem::perms::group_exec | std::filesystem::perms::others_read |
                                            std::filesystem::perms::others_exec);
}

temp_folder::~temp_folder() {
    // With an error_code a failed removal does not throw out of the destructor.
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
}

} // namespace device_test
