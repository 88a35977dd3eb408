// Test support: runs a piece of code that could hang in a forked child
// process under an alarm, so a regression fails one expectation instead of
// stopping the whole test program.
#pragma once

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>

namespace platform::testing {

// Succeeds when `body` answers true in a child process within `seconds`.
// Fails when it answers false, when the alarm kills the child (a hang), or
// on any other signal. Expectations inside `body` are not seen by the
// parent: `body` reports through its answer.
inline ::testing::AssertionResult FinishesInChild(unsigned seconds,
                                                  const std::function<bool()>& body) {
    const pid_t pid = fork();
    if (pid < 0) return ::testing::AssertionFailure() << "fork failed";
    if (pid == 0) {
        alarm(seconds);
        _exit(body() ? 0 : 1);
    }
    int status = 0;
    if (waitpid(pid, &status, 0) != pid) return ::testing::AssertionFailure() << "waitpid failed";
    if (WIFEXITED(status) && WEXITSTATUS(status) == 0) return ::testing::AssertionSuccess();
    if (WIFSIGNALED(status) && WTERMSIG(status) == SIGALRM) {
        return ::testing::AssertionFailure() << "still running after " << seconds << " s";
    }
    if (WIFSIGNALED(status)) {
        return ::testing::AssertionFailure() << "killed by signal " << WTERMSIG(status);
    }
    return ::testing::AssertionFailure() << "answered false";
}

}  // namespace platform::testing
