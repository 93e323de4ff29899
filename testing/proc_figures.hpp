#pragma once
// What the kernel says about a running process, read from /proc: CPU time, context switches,
// memory, threads and their signal masks, children, and where it waits.

#include <cstdint>
#include <string>
#include <sys/types.h>
#include <vector>

namespace proc {

// The fields of /proc/PID/stat after the command name, numbered as proc(5) numbers them (the
// first three are left empty); none when the process is gone.
std::vector<std::string> stat_fields(pid_t pid);

// The state letter of the process's main thread: 'R' running or waiting for a CPU, 'S' asleep,
// 'T' stopped, 'Z' ended and unreaped ...; 0 when it is gone.
char state(pid_t pid);

// User plus system time the process has used so far, in clock ticks; -1 when it is gone.
long cpu_ticks(pid_t pid);

// The ids of the process's threads, the main one's (the pid) among them.
std::vector<pid_t> threads(pid_t pid);

// The signals thread `tid` of the process blocks: bit n-1 for signal n.
std::uint64_t blocked_signals(pid_t pid, pid_t tid);

// The number of the system call thread `tid` of the process is blocked in (SYS_futex ...), as the
// kernel numbers them on this machine; -1 when it runs, is not in a system call or is gone.
long blocking_system_call(pid_t pid, pid_t tid);

// A file of /proc/PID whole ("stack", "syscall", "wchan" ...); empty when it cannot be read.
std::string file_text(pid_t pid, const std::string& name);

// The process's children now.
std::vector<pid_t> children(pid_t pid);

// Voluntary and involuntary context switches of all the process's threads together; -1 when it
// is gone.
long context_switches(pid_t pid);

// Voluntary context switches of thread `tid` of the process so far (its sleeps); -1 when it is gone.
long voluntary_switches(pid_t pid, pid_t tid);

// The peak resident set so far (VmHWM), in kB; -1 when the process is gone.
long peak_resident_kb(pid_t pid);

// The process's own memory now: its anonymous resident pages (RssAnon: heap, stack and the data
// it has written), in kB, without the shared libraries and files it maps; -1 when it is gone.
long own_memory_kb(pid_t pid);

} // namespace proc
