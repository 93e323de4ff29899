#pragma once
// For a process just forked from a test that may run other threads: it closes what the others
// had open at that moment, so that it holds no stray pipe, terminal or file opened for writing
// (a program being written cannot be started: ETXTBSY).

#include <initializer_list>

namespace e2e {

// Closes every descriptor from 3 up but those in `keep` (negative ones are ignored).
// Async-signal-safe: for use between fork and exec.
void close_inherited_descriptors(std::initializer_list<int> keep = {});

} // namespace e2e
