/*
 * Opens a library with dlopen and looks its functions up by name, keeping only the first failure's
 * text, which loaded() then reports.
 */
#include "console/linux/shared_library.hpp"

#include <dlfcn.h>

namespace console {

shared_library::shared_library(const char* soname) : handle_(dlopen(soname, RTLD_NOW | RTLD_LOCAL)) {
    if (!handle_) problem_ = dlerror();
}

void* shared_library::find(const char* name) {
    if (!handle_) return nullptr;
    // Drops any older error, so the dlerror() below speaks of this lookup.
    dlerror();
    void* address = dlsym(handle_, name);
    if (!address && problem_.empty()) {
        const char* why = dlerror();
        problem_ = why ? why : std::string("undefined symbol: ") + name;
    }
    return address;
}

result<void> shared_library::loaded() const {
    if (problem_.empty()) return {};
    return failure{problem_};
}

} // namespace console
