#pragma once
// Finds colour settings in the bytes a program sent, for checks that a display gets none.

#include <string>
#include <string_view>
#include <vector>

namespace e2e {

// Every SGR sequence (ESC [ ... m) that sets a foreground or background colour
// (30-38, 40-48, 90-97, 100-107), as sent.
std::vector<std::string> colour_sequences(std::string_view bytes);

} // namespace e2e
