#pragma once
// A terminfo folder of a test's own: entries compiled from their source by ncurses' tic, so that a
// test never depends on which entries the host has. ncurses reads $TERMINFO first and falls back
// to the system's folders, so a type is made missing by shadowing it with an entry setupterm
// refuses as it refuses a type it cannot find: a generic one (gn).

#include <filesystem>
#include <string>
#include <vector>

#include "tests/devices/temp_folder.hpp"

namespace device_test {

class private_terminfo {
public:
    // Compiles `source`, entries in terminfo(5)'s text form; throws when tic refuses them.
    explicit private_terminfo(const std::string& source);

    // A folder in which `types` are missing, whatever this host has installed (kitty and
    // alacritty bring their own entries).
    static private_terminfo without(const std::vector<std::string>& types);

    // Damages entry `name`'s compiled file as a bad disk or copy would: its first string's offset
    // becomes one no entry has. ncurses warns of corrupt data when it reads it.
    void corrupt(const std::string& name) const;

    // TERMINFO=the folder, for a program's environment or a scoped_environment.
    std::string environment() const { return "TERMINFO=" + folder_.path().string(); }

private:
    std::filesystem::path compiled(const std::string& name) const;

    temp_folder folder_;
};

} // namespace device_test
