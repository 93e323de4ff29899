/*
 * Occupies one CPU with a forked child that binds itself there, takes a real-time priority,
 * reports through a pipe and spins. The constructor blocks until that report, so held() is settled
 * when it returns. affinity_guard does the reverse for the calling thread: it takes one CPU out of
 * its mask and puts the saved mask back at the end.
 */
#include "testing/cpu_hold.hpp"
#include "testing/inherited_descriptors.hpp"

#include <csignal>
#include <sys/wait.h>
#include <unistd.h>

namespace e2e {

cpu_set_t only_cpu(int cpu) {
    cpu_set_t set;
    CPU_ZERO(&set);
    CPU_SET(cpu, &set);
    return set;
}

cpu_hold::cpu_hold(int cpu, std::chrono::milliseconds longest) {
    int ready[2];
    if (pipe(ready) != 0) return;
    hog_ = fork();
    if (hog_ == 0) {
        close_inherited_descriptors({ready[1]});
        const cpu_set_t set = only_cpu(cpu);
        const sched_param priority{1};
        const char held = sched_setaffinity(0, sizeof set, &set) == 0 &&
                          sched_setscheduler(0, SCHED_FIFO, &priority) == 0;
        if (::write(ready[1], &held, 1) != 1 || !held) _exit(0);
        // Spins, then ends itself should the test die or never release it.
        const auto end = std::chrono::steady_clock::now() + longest;
        while (std::chrono::steady_clock::now() < end) {
        }
        _exit(0);
    }
    ::close(ready[1]);
    char answer = 0;
    // With this process's write end closed above, a child that dies before reporting ends the read
    // with 0 instead of blocking it.
    held_ = hog_ > 0 && ::read(ready[0], &answer, 1) == 1 && answer;
    ::close(ready[0]);
}

void cpu_hold::release() {
    // hog_ is -1 after a failed pipe or fork and after an earlier release; kill with -1 would
    // signal every process it may reach.
    if (hog_ <= 0) return;
    kill(hog_, SIGKILL);
    waitpid(hog_, nullptr, 0);
    hog_ = -1;
}

affinity_guard::affinity_guard(int avoided) {
    sched_getaffinity(0, sizeof saved_, &saved_);
    cpu_set_t others = saved_;
    CPU_CLR(avoided, &others);
    sched_setaffinity(0, sizeof others, &others);
}

affinity_guard::~affinity_guard() { sched_setaffinity(0, sizeof saved_, &saved_); }

} // namespace e2e
