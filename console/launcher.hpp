#pragma once
// Program start: the last page as plain text, then the named program in this process's place.

#include "console/devices.hpp"

namespace console {

class exec_launcher final : public launcher_device {
public:
    [[noreturn]] void replace_process(std::string_view name, const screen& last_page,
                                      const std::optional<std::string>& not_printed) override;
};

// The page's non-blank rows as UTF-8 lines, trailing blanks dropped.
std::string page_as_text(const screen& page);

} // namespace console
