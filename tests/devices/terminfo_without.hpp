#pragma once
// A private terminfo folder in which some terminal types are missing, whatever this host has
// installed (kitty and alacritty bring their own entries). ncurses reads $TERMINFO first and falls
// back to the system's folders, so each type is shadowed by an entry that setupterm refuses as it
// refuses a type it cannot find: a generic one (gn).

#include <filesystem>
#include <string>
#include <vector>

#include "tests/devices/temp_folder.hpp"

namespace device_test {

class terminfo_without {
public:
    // Throws when tic, ncurses' compiler, cannot write the folder.
    explicit terminfo_without(const std::vector<std::string>& missing_types);

    // TERMINFO=the folder, for a program's environment or a scoped_environment.
    std::string variable() const { return "TERMINFO=" + folder_.path().string(); }

private:
    temp_folder folder_;
};

} // namespace device_test
