// Writes the gallery's pictures as SVG files into the folder given.

#include <cstdio>
#include <fstream>
#include <string>

#include "tools/gallery.hpp"
#include "tools/page_svg.hpp"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s FOLDER\n", argv[0]);
        return 2;
    }
    for (const auto& screen : tools::gallery()) {
        std::string path = std::string(argv[1]) + "/" + screen.name + ".svg";
        std::ofstream out(path, std::ios::binary);
        out << tools::page_to_svg(screen.make());
        // A failed open sets the stream's fail state and the output above does nothing, so this
        // check also covers a folder that does not exist, which ofstream does not create.
        if (!out) {
            std::fprintf(stderr, "cannot write %s\n", path.c_str());
            return 1;
        }
    }
    return 0;
}
