// The calls are taken out under the lock and run without it, so a call may queue another.
#include "Classes/PluginBase/MainThreadCalls.h"

#include <mutex>
#include <vector>

namespace {
std::mutex s_Lock;
std::vector<std::function<void()>> s_Calls;
}

void PerformOnMainThread(const std::function<void()>& call)
{
    if (!call)
        return;
    std::lock_guard<std::mutex> locker(s_Lock);
    s_Calls.push_back(call);
}

int RunMainThreadCalls()
{
    std::vector<std::function<void()>> calls;
    {
        std::lock_guard<std::mutex> locker(s_Lock);
        calls.swap(s_Calls);
    }
    for (const std::function<void()>& call : calls)
        call();
    return static_cast<int>(calls.size());
}
