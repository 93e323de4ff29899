#pragma once
// A text made of one piece over and over: a run of box-drawing glyphs, say.

#include <string>
#include <string_view>

inline std::string repeated(std::string_view piece, int times) {
    std::string out;
    for (int i = 0; i < times; ++i) out += piece;
    return out;
}
