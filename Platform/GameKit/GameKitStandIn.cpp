// The local game service: store files, test switches and completion threads.
#include "Platform/GameKit/GameKitStandIn.h"

#include "Runtime/Core/Files/DeviceFolders.h"
#include "Platform/Foundation/PreferencesFile.h"
#include "Runtime/Core/Log/LogAssert.h"
#include "Runtime/Core/Strings/FormatString.h"

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

const char* const GKErrorDomain = "GKErrorDomain";

GKErrorPtr MakeGKError(int code, const std::string& description)
{
    std::shared_ptr<GKError> error = std::make_shared<GKError>();
    error->domain = GKErrorDomain;
    error->code = code;
    error->localizedDescription = description;
    return error;
}

namespace GameKitStandIn {
namespace {

// Two separate locks: one for the store files and switches, one for the count of running
// completions. Waiting for completions therefore doesn't hold the lock they need to read a store.
// The first is recursive so that a change function inside UpdateStore can call the store and
// switch functions again on the same thread.
struct ServiceState {
    std::recursive_mutex lock;
    bool frameworkPresent = true;
    bool failing[kOperationCount] = {};

    std::mutex threadsLock;
    std::condition_variable threadsDone;
    int runningCompletions = 0;
};

ServiceState& GetState()
{
    // Never deleted, because detached completion threads may still use it while the process exits.
    static ServiceState* s_State = new ServiceState();
    return *s_State;
}

std::string StorePath(const char* name)
{
    return GetFolder() + "/" + name + ".store";
}

}

bool IsFrameworkPresent()
{
    std::lock_guard<std::recursive_mutex> locker(GetState().lock);
    return GetState().frameworkPresent;
}

void SetFrameworkPresent(bool present)
{
    std::lock_guard<std::recursive_mutex> locker(GetState().lock);
    GetState().frameworkPresent = present;
}

void SetFailing(Operation operation, bool failing)
{
    std::lock_guard<std::recursive_mutex> locker(GetState().lock);
    // kOperationCount is the array's size, not an operation; values outside the array are ignored
    // here and read as not failing in IsFailing.
    if (operation >= 0 && operation < kOperationCount)
        GetState().failing[operation] = failing;
}

bool IsFailing(Operation operation)
{
    std::lock_guard<std::recursive_mutex> locker(GetState().lock);
    return operation >= 0 && operation < kOperationCount && GetState().failing[operation];
}

void ResetLocalPlayer();

void Reset()
{
    // Comes first, since a sign-in still running could otherwise authenticate the player again
    // after the sign-out below.
    WaitForCompletions();
    {
        std::lock_guard<std::recursive_mutex> locker(GetState().lock);
        GetState().frameworkPresent = true;
        for (bool& failing : GetState().failing)
            failing = false;
    }
    ResetLocalPlayer();
}

std::string GetFolder()
{
    return Device::GetDeviceRoot() + "/GameKit";
}

PropertyListValue::Dictionary ReadStore(const char* name)
{
    std::lock_guard<std::recursive_mutex> locker(GetState().lock);
    PropertyListValue::Dictionary entries;
    std::string reason;
    PreferencesReadResult result = ReadPreferencesFile(StorePath(name), entries, reason);
    // The damaged file is left where it is; only UpdateStore moves it. A missing file is not
    // reported as an error.
    if (result == kPreferencesDamaged || result == kPreferencesUnreadable) {
        ErrorString(FormatString("Game service store %s is not readable: %s", name, reason.c_str()).c_str());
        entries.clear();
    }
    return entries;
}

bool WriteStore(const char* name, const PropertyListValue::Dictionary& entries)
{
    std::lock_guard<std::recursive_mutex> locker(GetState().lock);
    return WritePreferencesFile(StorePath(name), entries);
}

// The lock is held from the read to the write, so two completions changing the same store at once
// can't lose each other's entries.
bool UpdateStore(const char* name, const std::function<void(PropertyListValue::Dictionary&)>& change)
{
    std::lock_guard<std::recursive_mutex> locker(GetState().lock);
    PropertyListValue::Dictionary entries;
    std::string reason;
    PreferencesReadResult result = ReadPreferencesFile(StorePath(name), entries, reason);
    if (result == kPreferencesDamaged || result == kPreferencesUnreadable) {
        // Keep the damaged file aside rather than overwrite what may still be recovered.
        ErrorString(FormatString("Game service store %s is not readable: %s", name, reason.c_str()).c_str());
        // An unreadable file may still be intact, so nothing is written and change is not run. A
        // damaged one is replaced only once it has been moved aside, which a non-empty result
        // confirms.
        if (result == kPreferencesUnreadable || SetAsideDamagedPreferencesFile(StorePath(name)).empty())
            return false;
        entries.clear();
    }
    // Runs with the lock held: it must not wait for completions, as one of them may be waiting for
    // this lock.
    change(entries);
    return WritePreferencesFile(StorePath(name), entries);
}

// A missing key and an empty value look the same to the caller.
std::string GetStoreString(const PropertyListValue::Dictionary& entries, const std::string& key)
{
    PropertyListValue::Dictionary::const_iterator found = entries.find(key);
    return found != entries.end() ? found->second.stringValue() : std::string();
}

std::string GetItemPath(const char* subfolder, const std::string& name, const char* extension)
{
    // Separators of both kinds are refused, and so is a zero character, at which C file functions
    // would cut the path short and lose the extension.
    if (name.empty() || name == "." || name == ".." || name.find('/') != std::string::npos ||
        name.find('\\') != std::string::npos || name.find('\0') != std::string::npos)
        return std::string();
    return GetFolder() + "/" + subfolder + "/" + name + extension;
}

void RunCompletion(const std::function<void()>& completion)
{
    ServiceState& state = GetState();
    {
        std::lock_guard<std::mutex> locker(state.threadsLock);
        // Counted before the thread starts, so a WaitForCompletions right after this call can't
        // miss it.
        ++state.runningCompletions;
    }
    std::thread([completion, &state]() {
        // Runs without threadsLock, so a completion may start another. The new one is counted
        // before this one is taken off (1, 2, 1, 0), so the count doesn't reach zero in between.
        completion();
        std::lock_guard<std::mutex> locker(state.threadsLock);
        if (--state.runningCompletions == 0)
            state.threadsDone.notify_all();
    }).detach();
}

// Must not be called from a completion: that completion is itself counted, so the count would
// never reach zero.
void WaitForCompletions()
{
    ServiceState& state = GetState();
    std::unique_lock<std::mutex> locker(state.threadsLock);
    state.threadsDone.wait(locker, [&state]() { return state.runningCompletions == 0; });
}

double Now()
{
    return std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch()).count();
}

}
