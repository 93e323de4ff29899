#pragma once
// Program start: what the terminal keeps, then the named program in this process's place.

#include <utility>

#include "console/model/devices.hpp"
#include "console/model/glyph_encoding.hpp"

namespace console {

class exec_launcher final : public launcher_device {
public:
    // The kept text goes out in the terminal's codeset.
    explicit exec_launcher(glyph_encoding glyphs) : glyphs_(std::move(glyphs)) {}

    [[noreturn]] void replace_process(std::string_view name, std::string_view kept_text,
                                      const std::optional<std::string>& not_printed) override;

private:
    glyph_encoding glyphs_;
};

} // namespace console
