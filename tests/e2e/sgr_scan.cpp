/*
 * Goes from one ESC [ to the next, takes the digits, ';' and ':' that follow, and keeps the
 * sequence if it ends in 'm' and a parameter sets a colour.
 */
#include "tests/e2e/sgr_scan.hpp"

#include <cctype>

namespace e2e {
namespace {

// 39 and 49 only restore the default colours, so they do not count.
bool sets_colour(int p) {
    return (p >= 30 && p <= 38) || (p >= 40 && p <= 48) || (p >= 90 && p <= 97) || (p >= 100 && p <= 107);
}

// Whether the parameters of one SGR sequence hold a colour; sub-parameters after ':' belong
// to the parameter before them.
bool has_colour(std::string_view params) {
    // "1;31" gives 1, then 31, a colour; an empty parameter counts as 0.
    for (std::size_t begin = 0; begin <= params.size();) {
        std::size_t end = params.find(';', begin);
        if (end == std::string_view::npos) end = params.size();
        std::string_view param = params.substr(begin, end - begin);
        param = param.substr(0, param.find(':'));
        int value = 0;
        // Needs digits only; the caller's scan stops at anything else.
        for (char ch : param) value = value * 10 + (ch - '0');
        if (sets_colour(value)) return true;
        begin = end + 1;
    }
    return false;
}

} // namespace

std::vector<std::string> colour_sequences(std::string_view bytes) {
    std::vector<std::string> found;
    for (std::size_t at = bytes.find("\x1b["); at != std::string_view::npos; at = bytes.find("\x1b[", at + 1)) {
        std::size_t end = at + 2;
        while (end < bytes.size() &&
               (std::isdigit(static_cast<unsigned char>(bytes[end])) || bytes[end] == ';' || bytes[end] == ':'))
            ++end;
        // A sequence cut off by the end of the bytes is left out.
        if (end < bytes.size() && bytes[end] == 'm' && has_colour(bytes.substr(at + 2, end - at - 2)))
            found.emplace_back(bytes.substr(at, end - at + 1));
    }
    return found;
}

} // namespace e2e
