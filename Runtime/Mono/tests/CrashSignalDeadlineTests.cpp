// The deadline on a handler of a crash signal: one that never returns (the runtime's, waiting for
// the allocator's lock after a fault inside the allocator) is cut after a second and the process
// ends by the signal with one line; one that returns (a managed exception thrown) lifts the
// deadline. Each case runs in a child process, whose end the test waits for with a cap far above
// the deadline: only a hang reaches the cap.
#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstring>
#include <string>
#include <sys/time.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

#include "Runtime/Mono/NativeCrashHandler.h"

namespace {

const std::chrono::seconds kEndCap(120);

struct ChildEnd {
    bool ended = false;
    int status = 0;
    std::string errorOutput;
};

/// Runs `body` in a child process with its standard error into a pipe; the child's end.
template <class Body>
ChildEnd RunInChild(Body body)
{
    ChildEnd end;
    int pipeEnds[2];
    if (pipe(pipeEnds) != 0)
        return end;
    const pid_t child = fork();
    if (child == 0)
    {
        close(pipeEnds[0]);
        dup2(pipeEnds[1], STDERR_FILENO);
        body();
        _exit(0);
    }
    close(pipeEnds[1]);
    const auto cap = std::chrono::steady_clock::now() + kEndCap;
    while (std::chrono::steady_clock::now() < cap)
    {
        if (waitpid(child, &end.status, WNOHANG) == child)
        {
            end.ended = true;
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    if (!end.ended)
    {
        kill(child, SIGKILL);
        waitpid(child, &end.status, 0);
    }
    char buffer[4096];
    ssize_t read = 0;
    while ((read = ::read(pipeEnds[0], buffer, sizeof(buffer))) > 0)
        end.errorOutput.append(buffer, size_t(read));
    close(pipeEnds[0]);
    return end;
}

void Install(int signal, void (*handler)(int, siginfo_t*, void*))
{
    struct sigaction action;
    std::memset(&action, 0, sizeof(action));
    action.sa_sigaction = handler;
    action.sa_flags = SA_SIGINFO;
    sigemptyset(&action.sa_mask);
    sigaction(signal, &action, nullptr);
}

void HangForEver(int, siginfo_t*, void*)
{
    for (;;)
        pause();
}

volatile sig_atomic_t s_TimerWasRunning = 0;

void ReturnAtOnce(int, siginfo_t*, void*)
{
    struct itimerval timer;
    getitimer(ITIMER_REAL, &timer);
    s_TimerWasRunning = timer.it_value.tv_sec != 0 || timer.it_value.tv_usec != 0;
}

/// Whether `part` stands in `text` exactly once.
bool OnceIn(const std::string& text, const std::string& part)
{
    const size_t first = text.find(part);
    return first != std::string::npos && text.find(part, first + 1) == std::string::npos;
}

TEST(CrashSignalDeadlineTest, AHandlingThatNeverReturnsIsCutAndTheProcessEndsByTheSignal)
{
    const ChildEnd end = RunInChild([] {
        Install(SIGSEGV, HangForEver);
        BoundCrashSignalHandling();
        raise(SIGSEGV);
    });
    ASSERT_TRUE(end.ended) << "still in the handler after " << kEndCap.count() << " s:\n" << end.errorOutput;
    ASSERT_TRUE(WIFSIGNALED(end.status)) << end.errorOutput;
    EXPECT_EQ(SIGSEGV, WTERMSIG(end.status));
    EXPECT_TRUE(OnceIn(end.errorOutput, std::string(kCrashHandlingCutLine) + " (SIGSEGV).")) << end.errorOutput;
}

TEST(CrashSignalDeadlineTest, AHandlingThatReturnsLiftsTheDeadline)
{
    const ChildEnd end = RunInChild([] {
        Install(SIGFPE, ReturnAtOnce);
        BoundCrashSignalHandling();
        BoundCrashSignalHandling();
        raise(SIGFPE);
        struct itimerval timer;
        getitimer(ITIMER_REAL, &timer);
        if (s_TimerWasRunning == 0)
            _exit(2);
        if (timer.it_value.tv_sec != 0 || timer.it_value.tv_usec != 0)
            _exit(3);
    });
    ASSERT_TRUE(end.ended);
    ASSERT_TRUE(WIFEXITED(end.status)) << end.errorOutput;
    EXPECT_EQ(0, WEXITSTATUS(end.status)) << "2: no deadline while handling, 3: the deadline stayed\n"
                                          << end.errorOutput;
    EXPECT_EQ(std::string::npos, end.errorOutput.find(kCrashHandlingCutLine));
}

}  // namespace
