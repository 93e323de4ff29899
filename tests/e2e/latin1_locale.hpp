#pragma once
// A Latin-1 locale of the test's own, so the system's locales stay as they are.

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/devices/temp_folder.hpp"

namespace e2e {

class latin1_locale {
public:
    latin1_locale() {
        const std::string command = "localedef -i de_DE -f ISO-8859-1 " + (folder_.path() / name).string() +
                                    " >/dev/null 2>&1";
        made_ = std::system(command.c_str()) == 0 && std::filesystem::exists(folder_.path() / name);
    }
    bool made() const { return made_; }
    std::vector<std::string> environment() const {
        return {"LOCPATH=" + folder_.path().string(), "LC_ALL=" + std::string(name)};
    }
    static constexpr const char* name = "de_DE.ISO-8859-1";

private:
    device_test::temp_folder folder_;
    bool made_ = false;
};

} // namespace e2e
