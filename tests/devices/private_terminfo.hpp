#pragma once
// A terminfo folder of a test's own: entries compiled from their source by ncurses' tic, so that a
// test never depends on which entries the host has.

#include <filesystem>
#include <string>

#include "tests/devices/temp_folder.hpp"

namespace device_test {

class private_terminfo {
public:
    // Compiles `source`, entries in terminfo(5)'s text form; throws when tic refuses them.
    explicit private_terminfo(const std::string& source);

    // Damages entry `name`'s compiled file as a bad disk or copy would: its first string's offset
    // becomes one no entry has. ncurses warns of corrupt data when it reads it.
    void corrupt(const std::string& name) const;

    // TERMINFO=the folder: entries are looked up there alone.
    std::string environment() const { return "TERMINFO=" + folder_.path().string(); }

private:
    std::filesystem::path compiled(const std::string& name) const;

    temp_folder folder_;
};

} // namespace device_test
