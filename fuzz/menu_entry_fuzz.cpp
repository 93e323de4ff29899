// Any entry gives either nothing or a whole choice 1..16 typed in at most two characters.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "kestrin/menu_entry.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view entry(reinterpret_cast<const char*>(data), size);
    std::optional<int> choice = kestrin::menu_choice_of(entry);
    if (choice && (size > 2 || *choice < 1 || *choice > kestrin::menu_choice_count)) std::abort();
    if (choice && kestrin::entry_value(entry) != *choice) std::abort();
    return 0;
}
