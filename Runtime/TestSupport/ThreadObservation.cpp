// The thread states come from /proc: the state letter follows the name's closing parenthesis
// in the thread's stat line.
#include "Runtime/TestSupport/ThreadObservation.h"

#include <chrono>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

#include <time.h>
#include <unistd.h>

// Lets a test observe a thread through the kernel. The observed thread publishes its ID from here,
// and the test polls its state or processor time inside WaitUntil.
pid_t CurrentKernelThreadId()
{
    return gettid();
}

bool IsKernelThreadSleeping(pid_t thread)
{
    std::ifstream file("/proc/self/task/" + std::to_string(thread) + "/stat");
    std::stringstream text;
    text << file.rdbuf();
    const std::string line = text.str();
    // Searches from the end because a thread name may itself contain ')': in "12 (a) b) S 1" the
    // last one is followed by a space and then the state. An unreadable file gives an empty line
    // and so false.
    const size_t nameEnd = line.rfind(')');
    return nameEnd != std::string::npos && nameEnd + 2 < line.size() && line[nameEnd + 2] == 'S';
}

double ThreadProcessorSeconds(pthread_t thread)
{
    clockid_t clock;
    timespec used{};
    if (pthread_getcpuclockid(thread, &clock) != 0 || clock_gettime(clock, &used) != 0)
        return 0.0;
    return double(used.tv_sec) + double(used.tv_nsec) * 1e-9;
}

bool WaitUntil(const std::function<bool()>& condition, double guardSeconds)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(guardSeconds);
    while (!condition())
    {
        // The deadline is checked after the condition, so the condition is tested at least once,
        // even with a guard of 0.
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    return true;
}
