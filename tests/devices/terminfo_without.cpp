/*
 * Writes a source entry for each type given and has tic compile them into the temporary folder,
 * which variable() then names.
 */
#include "tests/devices/terminfo_without.hpp"

#include <cstdlib>
#include <fstream>
#include <stdexcept>

namespace device_test {

terminfo_without::terminfo_without(const std::vector<std::string>& missing_types) {
    const std::filesystem::path source = folder_.path() / "missing.src";
    {
        // This block closes the stream, so the source is fully written before tic reads it.
        std::ofstream out(source);
        for (const std::string& type : missing_types) out << type << "|a type this host seems to lack,\n\tgn,\n";
    }
    const std::string command = "tic -o '" + folder_.path().string() + "' '" + source.string() + "' >/dev/null 2>&1";
    if (std::system(command.c_str()) != 0) throw std::runtime_error("tic could not write " + folder_.path().string());
}

} // namespace device_test
