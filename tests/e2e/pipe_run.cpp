/*
 * Runs a program to its end or to a deadline, gathering standard output and standard error apart.
 * The parent polls both pipes and a descriptor for the process in one loop, so the program cannot
 * block on one full pipe while the other is being read. Afterwards it reaps the child, killing it
 * first if it still runs.
 */
#include "tests/e2e/pipe_run.hpp"
#include "testing/c_strings.hpp"
#include "testing/inherited_descriptors.hpp"

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <poll.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <system_error>
#include <unistd.h>

namespace e2e {

pipe_result run_with_pipes(const std::vector<std::string>& argv, const std::vector<std::string>& environment,
                           std::chrono::milliseconds timeout) {
    int out[2], err[2];
    if (pipe2(out, O_CLOEXEC) != 0 || pipe2(err, O_CLOEXEC) != 0)
        throw std::system_error(errno, std::generic_category(), "pipe2");
    std::vector<char*> args = c_strings(argv);
    std::vector<char*> env = c_strings(environment);
    pid_t pid = fork();
    if (pid < 0) throw std::system_error(errno, std::generic_category(), "fork");
    if (pid == 0) {
        // A session of its own: no controlling terminal either.
        setsid();
        int null = ::open("/dev/null", O_RDONLY);
        dup2(null, 0);
        // The copies dup2 makes lack the close-on-exec flag of the pipes, so they stay open across
        // execve.
        dup2(out[1], 1);
        dup2(err[1], 2);
        close_inherited_descriptors();
        execve(args[0], args.data(), env.data());
        _exit(127);
    }
    ::close(out[1]);
    ::close(err[1]);

    pipe_result result;
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    // The pipes until both close, and the process until it ends.
    pollfd fds[3] = {
        {out[0], POLLIN, 0}, {err[0], POLLIN, 0}, {static_cast<int>(syscall(SYS_pidfd_open, pid, 0)), POLLIN, 0}};
    std::string* sinks[2] = {&result.output, &result.error_output};
    while (fds[0].fd >= 0 || fds[1].fd >= 0 || fds[2].fd >= 0) {
        // Rounded up: 0.3 ms left gives a wait of 1 ms, not 0 and an early end.
        auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now()).count();
        if (left <= 0 || poll(fds, 3, static_cast<int>(left)) <= 0) break;
        for (int i = 0; i < 3; ++i) {
            if (fds[i].fd < 0 || !fds[i].revents) continue;
            char buffer[4096];
            // A readable pidfd means that the process has ended; n = 0 sends it into the same
            // closing branch as a pipe at its end.
            ssize_t n = i < 2 ? ::read(fds[i].fd, buffer, sizeof buffer) : 0;
            if (n > 0) {
                sinks[i]->append(buffer, static_cast<std::size_t>(n));
            } else if (n == 0 || errno != EINTR) {
                ::close(fds[i].fd);
                // poll skips negative descriptors, so each entry keeps its index and its sink.
                fds[i].fd = -1;
            }
        }
    }
    for (pollfd& fd : fds)
        if (fd.fd >= 0) ::close(fd.fd);

    int status = 0;
    // A child that has ended gives its status even when the loop ran into the deadline, as when a
    // grandchild still holds a pipe open.
    if (waitpid(pid, &status, WNOHANG) == pid) {
        result.wait_status = status;
    } else {
        kill(pid, SIGKILL);
        waitpid(pid, nullptr, 0);
    }
    return result;
}

} // namespace e2e
