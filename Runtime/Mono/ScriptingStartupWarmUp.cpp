// The helper thread reads the local time through the class library (DateTime.Now), attached to
// the root domain for the call alone. An exception of the call is dropped: the main thread's
// own first reading meets it again. The thread object is the main thread's; the test hold is
// guarded by its mutex.
#include "Runtime/Mono/ScriptingStartupWarmUp.h"

#include <condition_variable>
#include <mutex>
#include <pthread.h>

#include "Runtime/Core/Threads/Thread.h"
#include "Runtime/Mono/MonoIncludes.h"
#include "Runtime/Mono/ScriptingRuntime.h"

namespace {

Thread* s_WarmUpThread = nullptr;
bool s_WarmUpStarted = false;

std::mutex s_HoldMutex;
std::condition_variable s_HoldReleased;
bool s_Held = false;

void WaitWhileHeld()
{
    std::unique_lock<std::mutex> lock(s_HoldMutex);
    s_HoldReleased.wait(lock, [] { return !s_Held; });
}

int WarmUpMain(void*)
{
    pthread_setname_np(pthread_self(), "OrvelWarmUp");
    WaitWhileHeld();
    MonoDomain* domain = mono_get_root_domain();
    if (domain == nullptr)
        return 0;
    MonoThread* thread = mono_thread_attach(domain);
    SetCurrentThreadAttachedToScripting(true);
    if (MonoClass* dateTime = mono_class_from_name(mono_get_corlib(), "System", "DateTime"))
    {
        if (MonoMethod* now = mono_class_get_method_from_name(dateTime, "get_Now", 0))
        {
            MonoObject* exception = nullptr;
            mono_runtime_invoke(now, nullptr, nullptr, &exception);
        }
    }
    SetCurrentThreadAttachedToScripting(false);
    mono_thread_detach(thread);
    return 0;
}

}  // namespace

void StartScriptingStartupWarmUp()
{
    if (s_WarmUpStarted || !IsScriptingRuntimeRunning())
        return;
    s_WarmUpStarted = true;
    s_WarmUpThread = new Thread();
    s_WarmUpThread->SetName("OrvelWarmUp");
    s_WarmUpThread->Run(WarmUpMain, nullptr);
}

void FinishScriptingStartupWarmUp()
{
    if (s_WarmUpThread == nullptr)
        return;
    ReleaseScriptingStartupWarmUpForTests();
    s_WarmUpThread->WaitForExit(false);
    delete s_WarmUpThread;
    s_WarmUpThread = nullptr;
}

void HoldScriptingStartupWarmUpForTests()
{
    std::lock_guard<std::mutex> lock(s_HoldMutex);
    s_Held = true;
}

void ReleaseScriptingStartupWarmUpForTests()
{
    {
        std::lock_guard<std::mutex> lock(s_HoldMutex);
        s_Held = false;
    }
    s_HoldReleased.notify_all();
}
