#pragma once
// A shared library opened when first needed instead of at start-up, and the functions taken from it.

#include <string>

#include "console/model/result.hpp"

namespace console {

class shared_library {
public:
    // RTLD_NOW, so a missing function shows here rather than at its first call. The library is
    // never closed: threads left inside it at the process's end still run its code.
    explicit shared_library(const char* soname);
    shared_library(const shared_library&) = delete;
    shared_library& operator=(const shared_library&) = delete;

    // Sets `function` to the library's function of that name, or to null and records why.
    template <class Function> void resolve(Function& function, const char* name) {
        function = reinterpret_cast<Function>(find(name));
    }

    // Fails, in one line, with why the library or the first missing function is not there.
    result<void> loaded() const;

private:
    void* find(const char* name);

    void* handle_ = nullptr;
    std::string problem_;
};

} // namespace console

// Fills the member `function` of `functions` from the function of that name, so the two names
// cannot drift apart.
#define RESOLVE_BY_NAME(library, functions, function) (library).resolve((functions).function, #function)
