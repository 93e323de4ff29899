#pragma once
// A private directory for one run, put first on PATH. It holds the RETURN program that the
// programs start when they end; RETURN records the terminal modes and signals it finds and prints
// a line longer than the screen, which shows whether autowrap is back on.

#include <optional>
#include <string>
#include <vector>

namespace e2e {

class return_stub {
public:
    return_stub();
    ~return_stub();
    return_stub(const return_stub&) = delete;
    return_stub& operator=(const return_stub&) = delete;

    const std::string& directory() const { return directory_; }
    // PATH with this directory first.
    std::string path_variable() const;
    // A command line that records the terminal's modes (`stty -g`), then becomes `program`.
    std::vector<std::string> wrap(const std::string& program) const;

    std::optional<std::string> modes_before() const;
    // The modes RETURN found; empty when RETURN never ran.
    std::optional<std::string> modes_at_return() const;

    // The signals blocked and ignored (/proc's SigBlk and SigIgn lines) where the program started,
    // and where RETURN did; empty when RETURN never ran.
    std::optional<std::string> signals_before() const;
    std::optional<std::string> signals_at_return() const;

    // The line RETURN prints: 100 characters.
    static std::string banner();

private:
    std::string directory_;
};

} // namespace e2e
