// The native record of a running coroutine: the managed enumerator it steps, the behaviour that
// owns it, and what it waits for between steps (a delayed call, another coroutine or an
// asynchronous operation), with the reference counting that frees it when the last wait is
// over. Main thread only, except the managed wrapper's release, which the finalizer thread
// makes.
#pragma once

#include "Runtime/Core/Containers/LinkedList.h"
#include "Runtime/Mono/ScriptingTypes.h"
#include "Runtime/Objects/DelayedCallMode.h"

class AsyncOperation;
class MonoBehaviour;
class Object;

class Coroutine {
public:
    Coroutine();
    ~Coroutine();
    Coroutine(const Coroutine&) = delete;
    Coroutine& operator=(const Coroutine&) = delete;

    bool IsInList() const { return m_ListNode.IsInList(); }
    /// One step: MoveNext, then what Current yields decides the next wait.
    void Run();

    /// The callback of every continuation: steps the coroutine when the object is its owner.
    static void ContinueCoroutine(Object* object, void* userData);
    /// The clean-up of every continuation: drops one reference; at zero the coroutine ends.
    static void Release(void* userData);
    /// The managed wrapper's finalizer: frees a finished record, or leaves it to its end.
    static void ReleaseFromManaged(Coroutine* coroutine);
    /// Frees the finished records whose wrapper was never finalized (a wrapper still reachable
    /// when the runtime stops is not). Only once no finalizer can run any more.
    static void DeleteRecordsLeftToWrappers();

    /// Takes the coroutine from its owner and ends its wait for a coroutine or an operation.
    void Stop();
    /// The name of the method that made the enumerator, or null.
    const char* GetMethodName() const;

    ListNode<Coroutine> m_ListNode;
    ScriptingObjectPtr m_Enumerator = nullptr;
    ScriptingGCHandle m_EnumeratorHandle = 0;
    /// Null when started with an enumerator.
    ScriptingMethodPtr m_Method = nullptr;
    ScriptingMethodPtr m_MoveNext = nullptr;
    ScriptingMethodPtr m_Current = nullptr;
    /// Null once stopped.
    MonoBehaviour* m_Behaviour = nullptr;
    int m_RefCount = 1;
    /// Set while a managed Coroutine object refers to the record.
    int m_WrapperAlive = 0;
    /// Set when the reference count reached zero and the record let go of everything.
    bool m_Finished = false;
    bool m_Finishing = false;
    /// The one coroutine that waits for this one.
    Coroutine* m_Waiter = nullptr;
    Coroutine* m_WaitingFor = nullptr;
    /// The operation waited for, holding one reference on it.
    AsyncOperation* m_AsyncOperation = nullptr;
    /// Set while a download wait holds one reference.
    bool m_WaitsForDownload = false;

private:
    void HandleYieldedValue(ScriptingObjectPtr value);
    void WaitForOperation(AsyncOperation* operation);
    /// A delayed continuation holding one reference.
    void ScheduleContinuation(float delay, DelayedCallMode mode);
    /// Count at zero: links undone, wait and handle released; deleted unless a wrapper remains.
    void Finish();
    void DropOperation(bool clearCallback);
};

/// What coroutines need of asynchronous operations. The operations belong to the player, which
/// installs these; without them a yielded operation waits one frame.
struct CoroutineOperationFunctions {
    bool (*isDone)(AsyncOperation* operation);
    bool (*hasCompletionCallback)(AsyncOperation* operation);
    /// Sets the completion callback for the target object with its clean-up and user data.
    void (*setCompletionCallback)(AsyncOperation* operation, Object* target, void (*callback)(Object*, void*),
                                  void (*cleanup)(void*), void* userData);
    /// Removes the completion callback without calling its clean-up.
    void (*clearCompletionCallback)(AsyncOperation* operation);
    void (*retain)(AsyncOperation* operation);
    void (*release)(AsyncOperation* operation);
};

/// Installs the operation functions (null removes them); the table must outlive its use.
void SetCoroutineOperationFunctions(const CoroutineOperationFunctions* functions);

/// Waits for a download (the first field of a yielded managed WWW, possibly null) and then calls
/// the continuation once for the behaviour, unless it is destroyed first; the clean-up runs with
/// the user data either way. The web bindings install it; without it a yielded download waits
/// one frame.
typedef void CoroutineDownloadWait(void* download, void (*continuation)(Object* behaviour, void* userData),
                                   Object* behaviour, void* userData, void (*cleanup)(void* userData));
void SetCoroutineDownloadWait(CoroutineDownloadWait* wait);

/// The record held by a managed Coroutine object (null for null). Needs no scripting manager:
/// the finalizer thread calls it, also while the main thread destroys the manager at quit.
Coroutine* GetCoroutineOfScriptingObject(ScriptingObjectPtr object);
/// A new managed Coroutine object (no constructor) holding the record, whose wrapper flag it sets.
ScriptingObjectPtr CreateScriptingCoroutine(Coroutine* coroutine);
