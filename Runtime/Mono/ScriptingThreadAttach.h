// The registry of native threads attached to the scripting runtime: four slots of (thread,
// runtime thread, count) under one mutex, so nested attaches on one thread are counted and a
// fifth thread is refused. Any thread may call it.
#pragma once

#include <cstdint>

typedef struct _MonoDomain MonoDomain;

/// Attaches the calling thread (or counts one more attach); its ID, or 0 when all four slots
/// belong to other threads (the thread is then not attached).
uint64_t AttachScriptingThread(MonoDomain* domain);
/// Counts one attach off; at zero the thread leaves the runtime. Whether the thread had a slot.
bool DetachScriptingThread();

/// Attaches for its scope when the calling thread is not the main thread.
class ScriptingThreadAttachScope {
public:
    ScriptingThreadAttachScope();
    ~ScriptingThreadAttachScope();
    ScriptingThreadAttachScope(const ScriptingThreadAttachScope&) = delete;
    ScriptingThreadAttachScope& operator=(const ScriptingThreadAttachScope&) = delete;

private:
    bool m_Attached;
};
