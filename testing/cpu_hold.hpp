#pragma once
// One CPU kept busy by a real-time process, so that nothing else bound to that CPU runs: a
// program held off the CPU as the scheduler of a loaded machine may hold it.

#include <chrono>
#include <sched.h>
#include <sys/types.h>

namespace e2e {

// The set holding only `cpu`.
cpu_set_t only_cpu(int cpu);

class cpu_hold {
public:
    // The process ends itself after `longest`, should it not be released before.
    cpu_hold(int cpu, std::chrono::milliseconds longest);
    ~cpu_hold() { release(); }
    cpu_hold(const cpu_hold&) = delete;
    cpu_hold& operator=(const cpu_hold&) = delete;

    // False where real-time scheduling is not allowed.
    bool held() const { return held_; }
    void release();

private:
    pid_t hog_ = -1;
    bool held_ = false;
};

// This process kept off one CPU for the guard's life.
class affinity_guard {
public:
    explicit affinity_guard(int avoided);
    ~affinity_guard();
    affinity_guard(const affinity_guard&) = delete;
    affinity_guard& operator=(const affinity_guard&) = delete;

private:
    cpu_set_t saved_{};
};

} // namespace e2e
