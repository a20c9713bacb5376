// The four attach slots over the runtime's thread attach and detach.
#include "Runtime/Mono/ScriptingThreadAttach.h"

#include <pthread.h>

#include "Runtime/Core/Threads/CurrentThread.h"
#include "Runtime/Core/Threads/Mutex.h"
#include "Runtime/Mono/MonoIncludes.h"
#include "Runtime/Mono/ScriptingRuntime.h"

namespace {

enum { kAttachSlotCount = 4 };

// A slot is free exactly when its count is 0; the other two fields have meaning only above that.
struct AttachSlot {
    uint64_t threadID = 0;
    MonoThread* thread = nullptr;
    int count = 0;
};

Mutex s_AttachMutex;
AttachSlot s_Slots[kAttachSlotCount];

uint64_t CallingThreadID()
{
    return uint64_t(pthread_self());
}

}  // namespace

// Looks for the thread's own slot before a free one, so a nested attach raises the count and
// leaves domain unused. One lock spans both passes, which keeps two threads from claiming the same
// free slot.
uint64_t AttachScriptingThread(MonoDomain* domain)
{
    const uint64_t self = CallingThreadID();
    MutexLocker lock(s_AttachMutex);
    for (AttachSlot& slot : s_Slots)
    {
        if (slot.count > 0 && slot.threadID == self)
        {
            ++slot.count;
            return self;
        }
    }
    for (AttachSlot& slot : s_Slots)
    {
        if (slot.count != 0)
            continue;
        slot.threadID = self;
        slot.thread = mono_thread_attach(domain);
        slot.count = 1;
        SetCurrentThreadAttachedToScripting(true);
        return self;
    }
    return 0;
}

bool DetachScriptingThread()
{
    const uint64_t self = CallingThreadID();
    MutexLocker lock(s_AttachMutex);
    for (AttachSlot& slot : s_Slots)
    {
        if (slot.count == 0 || slot.threadID != self)
            continue;
        // Two attaches and two detaches take the count through 1, 2, 1, 0; only the last step
        // leaves the runtime.
        if (--slot.count == 0)
        {
            if (slot.thread != nullptr)
                mono_thread_detach(slot.thread);
            slot = AttachSlot();
            SetCurrentThreadAttachedToScripting(false);
        }
        return true;
    }
    return false;
}

ScriptingThreadAttachScope::ScriptingThreadAttachScope() : m_Attached(false)
{
    // When no slot is free m_Attached stays false, so the destructor does not count off an attach
    // this scope never made.
    if (!CurrentThread::IsMainThread() && IsScriptingRuntimeRunning())
        m_Attached = AttachScriptingThread(mono_get_root_domain()) != 0;
}

ScriptingThreadAttachScope::~ScriptingThreadAttachScope()
{
    if (m_Attached)
        DetachScriptingThread();
}
