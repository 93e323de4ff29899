#pragma once
// What a program wrote to the main screen once it had given the terminal back.

#include <string>
#include <string_view>

namespace e2e {

// The text after the last restore (autowrap back on and the escape sequences after it), up to
// RETURN's line, with the terminal's CR LF line ends as LF.
std::string text_after_restore(std::string_view output);

} // namespace e2e
