// The signal handlers in a child process of their own: a SIGPIPE from outside ends the program
// once the terminal is given back, as SIGTERM does, while the one the kernel raises for this
// process's own write to a pipe nobody reads only makes that write fail.

#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include "console/linux/signals.hpp"

namespace {

int released_pipe[2];

// Async-signal-safe: one byte says the terminal was given back.
void note_release() {
    const char b = 'r';
    [[maybe_unused]] const ssize_t n = write(released_pipe[1], &b, 1);
}
bool reclaim() { return true; }

TEST(Signals, OnlyASigpipeFromOutsideEndsTheProgramAndTheTerminalIsGivenBackFirst) {
    ASSERT_EQ(pipe(released_pipe), 0);
    int report[2];
    ASSERT_EQ(pipe(report), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        close(report[0]);
        if (!console::install_signal_handlers({note_release, reclaim})) _exit(2);
        int unread[2];
        if (pipe(unread) != 0) _exit(2);
        close(unread[0]);
        // Survives its own SIGPIPE and sees the write fail, then waits for the one from outside.
        const char answer = write(unread[1], "x", 1) < 0 && errno == EPIPE ? 'y' : 'n';
        if (write(report[1], &answer, 1) != 1) _exit(2);
        for (;;) pause();
    }
    close(report[1]);
    close(released_pipe[1]);
    char answer = 0;
    ASSERT_EQ(read(report[0], &answer, 1), 1) << "the child ended at its own write";
    EXPECT_EQ(answer, 'y') << "the write did not fail with EPIPE";
    // Nothing was given back for the child's own SIGPIPE.
    ASSERT_EQ(fcntl(released_pipe[0], F_SETFL, O_NONBLOCK), 0);
    char released = 0;
    EXPECT_EQ(read(released_pipe[0], &released, 1), -1);
    ASSERT_EQ(kill(child, SIGPIPE), 0);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status)) << status;
    EXPECT_EQ(WTERMSIG(status), SIGPIPE);
    EXPECT_EQ(read(released_pipe[0], &released, 1), 1) << "the terminal was not given back";
    EXPECT_EQ(released, 'r');
    close(report[0]);
    close(released_pipe[0]);
}

} // namespace
