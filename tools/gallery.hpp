#pragma once
// The programs' main screens, produced on scripted devices, for the pictures in the README.

#include <functional>
#include <string>
#include <vector>

#include "console/model/screen.hpp"

namespace tools {

struct gallery_screen {
    std::string name;    // file name without extension
    std::string caption; // what the picture shows
    std::function<console::screen()> make;
};

std::vector<gallery_screen> gallery();

} // namespace tools
