/*
 * Closes descriptors in whole ranges with close_range, so the work depends on how many are kept,
 * not on how many could be open.
 */
#include "testing/inherited_descriptors.hpp"

#include <climits>
#include <unistd.h>

namespace e2e {

void close_inherited_descriptors(std::initializer_list<int> keep) {
    // The gaps between the kept descriptors, lowest first.
    unsigned first = 3;
    for (;;) {
        // UINT_MAX stands for no kept descriptor left. Keeping {7, 5} closes 3 to 4, then 6, then
        // 8 and up.
        unsigned next_kept = UINT_MAX;
        for (int fd : keep)
            if (fd >= 0 && static_cast<unsigned>(fd) >= first && static_cast<unsigned>(fd) < next_kept)
                next_kept = static_cast<unsigned>(fd);
        if (next_kept == UINT_MAX) break;
        if (next_kept > first) close_range(first, next_kept - 1, 0);
        first = next_kept + 1;
    }
    close_range(first, UINT_MAX, 0);
}

} // namespace e2e
