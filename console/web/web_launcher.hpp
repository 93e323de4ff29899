#pragma once
// The end of a program in the page: the page shows what the terminal would keep, then starts the
// program afresh or goes to its return address.

#include "console/model/devices.hpp"

namespace console::web {

class web_launcher final : public launcher_device {
public:
    [[noreturn]] void replace_process(std::string_view name, std::string_view kept_text,
                                      const std::optional<std::string>& not_printed) override;
};

} // namespace console::web
