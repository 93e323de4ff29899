#pragma once
// Writing straight to a descriptor, not through the C++ streams.

#include <cerrno>
#include <cstddef>
#include <string_view>
#include <unistd.h>

namespace console {

// All of `bytes`, again after a signal; gives up at the first failure, and says whether all were
// written. Async-signal-safe.
inline bool write_fully(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

} // namespace console
