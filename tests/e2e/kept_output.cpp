/*
 * Cuts the text a program left on the main screen out of its raw terminal output, by finding the
 * last restore, skipping its escape sequences and stopping at RETURN's line.
 */
#include "tests/e2e/kept_output.hpp"

namespace e2e {

std::string text_after_restore(std::string_view output) {
    const std::size_t restore = output.rfind("\x1b[?7h");
    if (restore == std::string_view::npos) return {};
    std::size_t i = restore;
    // The rest of the restore: CSI sequences, one after the other.
    while (i + 1 < output.size() && output[i] == '\x1b' && output[i + 1] == '[') {
        // Parameter bytes lie below 0x40; the first byte from 0x40 to 0x7E ends the sequence and
        // is skipped too.
        i += 2;
        while (i < output.size() && !(output[i] >= 0x40 && output[i] <= 0x7E)) ++i;
        ++i;
    }
    // A sequence cut off by the end of the output leaves i one past the size, where substr would
    // throw.
    const std::string_view rest = output.substr(std::min(i, output.size()));
    const std::string_view text = rest.substr(0, rest.find("RETURN ran "));
    std::string out;
    // A carriage return without a line feed after it is kept, so stray ones show up in
    // comparisons.
    for (std::size_t k = 0; k < text.size(); ++k)
        if (!(text[k] == '\r' && k + 1 < text.size() && text[k + 1] == '\n')) out += text[k];
    return out;
}

} // namespace e2e
