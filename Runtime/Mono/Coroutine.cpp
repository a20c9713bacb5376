// Coroutine records: stepping the enumerator, turning each yielded value into the next wait,
// reference counting and the end of a coroutine, and the managed wrapper's release.
#include "Runtime/Mono/Coroutine.h"

#include <cmath>
#include <limits>
#include <unordered_set>

#include "Runtime/Core/Log/LogAssert.h"
#include "Runtime/Core/Threads/Mutex.h"
#include "Runtime/Mono/MonoAdaptation.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Mono/MonoIncludes.h"
#include "Runtime/Mono/ScriptingExceptions.h"
#include "Runtime/Mono/ScriptingInvocation.h"
#include "Runtime/Mono/ScriptingManager.h"
#include "Runtime/Mono/ScriptingMethod.h"
#include "Runtime/Mono/ScriptingStrings.h"
#include "Runtime/Mono/ScriptingUtility.h"
#include "Runtime/Mono/ScriptingWrapper.h"
#include "Runtime/Objects/DelayedCallManager.h"
#include "Runtime/Objects/ManagerContext.h"

namespace {

// Delayed-call modes of the continuations.
constexpr DelayedCallMode kNextFrameModes = kRunInFrame | kWaitForNextFrame;
constexpr DelayedCallMode kFixedStepModes = kRunInFixedStep;
constexpr DelayedCallMode kEndOfFrameModes = kRunAtFrameEnd;

const CoroutineOperationFunctions* s_OperationFunctions = nullptr;
CoroutineDownloadWait* s_DownloadWait = nullptr;

// The wrapper flag and the finished flag decide who deletes a record; the finalizer thread reads
// and writes them too. Never destroyed: the finalizer thread may still run while the process
// exits.
Mutex& GetWrapperHandOffMutex()
{
    static Mutex* s_Mutex = new Mutex();
    return *s_Mutex;
}

/// Finished records that wait for their wrapper's finalizer to free them; guarded by the
/// hand-off mutex. Never destroyed either: a process that exits without shutting the runtime
/// down still holds them here.
std::unordered_set<Coroutine*>& RecordsLeftToWrappers()
{
    static std::unordered_set<Coroutine*>* s_Records = new std::unordered_set<Coroutine*>();
    return *s_Records;
}

DelayedCallManager* FindDelayedCalls()
{
    return static_cast<DelayedCallManager*>(GetManagerPtrFromContext(ManagerContext::kDelayedCallManager));
}

// The first instance field the class itself declares, read from the object.
template <class T>
bool ReadFirstField(ScriptingObjectPtr object, ScriptingClassPtr klass, T& out)
{
    void* iterator = nullptr;
    MonoClassField* field = klass != nullptr ? mono_class_get_fields(klass, &iterator) : nullptr;
    // Constants and class-wide fields come in declaration order too.
    while (field != nullptr && (mono_field_get_flags(field) & MONO_FIELD_ATTR_STATIC) != 0)
        field = mono_class_get_fields(klass, &iterator);
    if (field == nullptr)
        return false;
    mono_field_get_value(object, field, &out);
    return true;
}

bool IsOfClass(ScriptingClassPtr klass, ScriptingClassPtr expected)
{
    return expected != nullptr && ScriptingClassIsSubclassOf(klass, expected);
}

}  // namespace

Coroutine::Coroutine() : m_ListNode(this)
{
}

Coroutine::~Coroutine()
{
    m_ListNode.RemoveFromList();
}

const char* Coroutine::GetMethodName() const
{
    return m_Method != nullptr ? GetScriptingMethodName(m_Method) : nullptr;
}

void Coroutine::Run()
{
    const int context = m_Behaviour != nullptr ? m_Behaviour->GetInstanceID() : 0;
    ++m_RefCount;
    ScriptingInvocation moveNext(m_MoveNext);
    moveNext.object = m_Enumerator;
    moveNext.context = context;
    moveNext.logException = true;
    ScriptingExceptionPtr exception = nullptr;
    const bool keepLooping = moveNext.InvokeBoolean(&exception);

    const int countBeforeRelease = m_RefCount;
    Release(this);
    // Released during the step: the record may be gone.
    if (countBeforeRelease == 1)
        return;
    if (exception != nullptr)
        return;

    if (keepLooping)
    {
        if (m_Behaviour == nullptr)
            return;
        ScriptingInvocation current(m_Current);
        current.object = m_Enumerator;
        current.context = context;
        current.logException = true;
        ScriptingObjectPtr value = current.Invoke(&exception);
        // Current may have stopped the coroutine.
        if (exception != nullptr || m_Behaviour == nullptr)
            return;
        HandleYieldedValue(value);
        return;
    }

    if (Coroutine* waiter = m_Waiter)
    {
        waiter->m_WaitingFor = nullptr;
        m_Waiter = nullptr;
        if (waiter->m_Behaviour != nullptr)
            waiter->Run();
        Release(waiter);
    }
}

void Coroutine::ScheduleContinuation(float delay, DelayedCallMode mode)
{
    DelayedCallManager* calls = FindDelayedCalls();
    if (calls == nullptr || m_Behaviour == nullptr)
        return;
    ++m_RefCount;
    calls->CallDelayed(ContinueCoroutine, m_Behaviour->GetInstanceID(), delay, this, 0.0f, Release, mode);
}

void Coroutine::HandleYieldedValue(ScriptingObjectPtr value)
{
    if (value == nullptr)
    {
        ScheduleContinuation(0.0f, kNextFrameModes);
        return;
    }
    const CommonScriptingClasses& common = GetScriptingManager().GetCommonClasses();
    ScriptingClassPtr klass = GetScriptingClassOfObject(value);

    if (IsOfClass(klass, common.waitForSeconds))
    {
        float seconds = 0.0f;
        ReadFirstField(value, common.waitForSeconds, seconds);
        if (std::isnan(seconds))
        {
            // A NaN due time would break the schedule's ordering; it never elapses instead.
            ErrorStringObject("WaitForSeconds was given NaN seconds; the coroutine will not continue.", m_Behaviour);
            seconds = std::numeric_limits<float>::infinity();
        }
        ScheduleContinuation(seconds, kNextFrameModes);
        return;
    }
    if (IsOfClass(klass, common.waitForFixedUpdate))
    {
        ScheduleContinuation(0.0f, kFixedStepModes);
        return;
    }
    if (IsOfClass(klass, common.waitForEndOfFrame))
    {
        ScheduleContinuation(0.0f, kEndOfFrameModes);
        return;
    }
    if (IsOfClass(klass, common.coroutine))
    {
        Coroutine* other = GetCoroutineOfScriptingObject(value);
        if (other == nullptr)
        {
            ScheduleContinuation(0.0f, kNextFrameModes);
            return;
        }
        if (other->m_Finished)
        {
            Run();
            return;
        }
        if (other->m_Waiter != nullptr)
        {
            ReportLogMessage("Another coroutine is already waiting for this coroutine!\nCurrently only one coroutine can wait "
                             "for another coroutine!",
                             0, "", __LINE__, kLogModeLog, m_Behaviour);
            return;
        }
        ++m_RefCount;
        other->m_Waiter = this;
        m_WaitingFor = other;
        return;
    }
    if (IsOfClass(klass, common.www) && s_DownloadWait != nullptr)
    {
        void* download = nullptr;
        ReadFirstField(value, common.www, download);
        ++m_RefCount;
        m_WaitsForDownload = true;
        s_DownloadWait(download, ContinueCoroutine, m_Behaviour, this, Release);
        return;
    }
    if (IsOfClass(klass, common.asyncOperation))
    {
        AsyncOperation* operation = nullptr;
        ReadFirstField(value, common.asyncOperation, operation);
        if (operation != nullptr && s_OperationFunctions != nullptr)
        {
            WaitForOperation(operation);
            return;
        }
    }
    ScheduleContinuation(0.0f, kNextFrameModes);
}

void Coroutine::WaitForOperation(AsyncOperation* operation)
{
    const CoroutineOperationFunctions& functions = *s_OperationFunctions;
    if (functions.isDone(operation))
    {
        ScheduleContinuation(0.0f, kNextFrameModes);
        return;
    }
    if (functions.hasCompletionCallback(operation))
    {
        ErrorString("This asynchronous operation is already being yielded from another coroutine. An asynchronous "
                    "operation can only be yielded once.");
        ScheduleContinuation(0.0f, kNextFrameModes);
        return;
    }
    ++m_RefCount;
    functions.setCompletionCallback(operation, m_Behaviour, ContinueCoroutine, Release, this);
    functions.retain(operation);
    m_AsyncOperation = operation;
}

void Coroutine::DropOperation(bool clearCallback)
{
    AsyncOperation* operation = m_AsyncOperation;
    if (operation == nullptr)
        return;
    m_AsyncOperation = nullptr;
    if (s_OperationFunctions == nullptr)
        return;
    if (clearCallback)
        s_OperationFunctions->clearCompletionCallback(operation);
    s_OperationFunctions->release(operation);
}

void Coroutine::ContinueCoroutine(Object* object, void* userData)
{
    Coroutine* coroutine = static_cast<Coroutine*>(userData);
    // A download wait cannot be taken back when its coroutine is stopped: it ends here unheard.
    if (coroutine->m_WaitsForDownload)
    {
        coroutine->m_WaitsForDownload = false;
        if (coroutine->m_Behaviour == nullptr)
            return;
    }
    // A finished operation has used up its callback; the record lets go of it before the step, so
    // a later yield of another operation does not leak this one.
    coroutine->DropOperation(false);
    if (object != nullptr && object == coroutine->m_Behaviour)
        coroutine->Run();
    else
        ErrorString("Coroutine continue failure");
}

void Coroutine::Release(void* userData)
{
    Coroutine* coroutine = static_cast<Coroutine*>(userData);
    if (--coroutine->m_RefCount > 0)
        return;
    coroutine->Finish();
}

void Coroutine::Finish()
{
    if (m_Finished || m_Finishing)
        return;
    m_Finishing = true;
    if (Coroutine* waiter = m_Waiter)
    {
        m_Waiter = nullptr;
        waiter->m_WaitingFor = nullptr;
        Release(waiter);
    }
    if (m_WaitingFor != nullptr)
    {
        m_WaitingFor->m_Waiter = nullptr;
        m_WaitingFor = nullptr;
    }
    m_ListNode.RemoveFromList();
    m_Behaviour = nullptr;
    DropOperation(true);
    if (m_EnumeratorHandle != 0)
        ScriptingGCHandleFree(m_EnumeratorHandle);
    m_EnumeratorHandle = 0;
    m_Enumerator = nullptr;

    // Once finished is set the finalizer may delete the record: nothing touches it after this.
    bool wrapperAlive;
    {
        MutexLocker lock(GetWrapperHandOffMutex());
        m_Finished = true;
        wrapperAlive = m_WrapperAlive != 0;
        if (wrapperAlive)
            RecordsLeftToWrappers().insert(this);
    }
    if (!wrapperAlive)
        delete this;
}

void Coroutine::ReleaseFromManaged(Coroutine* coroutine)
{
    if (coroutine == nullptr)
        return;
    {
        MutexLocker lock(GetWrapperHandOffMutex());
        if (coroutine->m_WrapperAlive == 0)
            return;
        if (!coroutine->m_Finished)
        {
            coroutine->m_WrapperAlive = 0;
            return;
        }
        RecordsLeftToWrappers().erase(coroutine);
    }
    if (coroutine->IsInList())
    {
        ErrorString("coroutine->IsInList()");
        coroutine->m_ListNode.RemoveFromList();
    }
    delete coroutine;
}

void Coroutine::DeleteRecordsLeftToWrappers()
{
    std::unordered_set<Coroutine*> records;
    {
        MutexLocker lock(GetWrapperHandOffMutex());
        records.swap(RecordsLeftToWrappers());
    }
    for (Coroutine* coroutine : records)
        delete coroutine;
}

void Coroutine::Stop()
{
    m_ListNode.RemoveFromList();
    m_Behaviour = nullptr;
    if (Coroutine* other = m_WaitingFor)
    {
        other->m_Waiter = nullptr;
        m_WaitingFor = nullptr;
        Release(this);
    }
    else if (m_AsyncOperation != nullptr)
    {
        DropOperation(true);
        Release(this);
    }
}

void SetCoroutineOperationFunctions(const CoroutineOperationFunctions* functions)
{
    s_OperationFunctions = functions;
}

void SetCoroutineDownloadWait(CoroutineDownloadWait* wait)
{
    s_DownloadWait = wait;
}

Coroutine* GetCoroutineOfScriptingObject(ScriptingObjectPtr object)
{
    if (object == nullptr)
        return nullptr;
    // Read through the object's own class, not the scripting manager's: the finalizer thread
    // comes here, and at quit the main thread destroys the manager while finalizers still run.
    Coroutine* coroutine = nullptr;
    ReadFirstField(object, GetScriptingClassOfObject(object), coroutine);
    return coroutine;
}

ScriptingObjectPtr CreateScriptingCoroutine(Coroutine* coroutine)
{
    ScriptingManager* manager = FindScriptingManager();
    ScriptingClassPtr klass = manager != nullptr ? manager->GetCommonClasses().coroutine : nullptr;
    if (coroutine == nullptr || klass == nullptr)
        return nullptr;
    ScriptingObjectPtr object = NewScriptingObject(klass);
    if (object == nullptr)
        return nullptr;
    void* iterator = nullptr;
    if (MonoClassField* first = mono_class_get_fields(klass, &iterator))
        mono_field_set_value(object, first, &coroutine);
    MutexLocker lock(GetWrapperHandOffMutex());
    coroutine->m_WrapperAlive = 1;
    return object;
}
