// The delayed-call schedule: scheduling, the pass over due entries,
// cancellation, and the class registration of class 98.
#include "Runtime/Objects/DelayedCallManager.h"

#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/GameObjectUtility.h"
#include "Runtime/Objects/InstanceIDMap.h"
#include "Runtime/Objects/ManagerContext.h"
#include "Runtime/Objects/TimeManagerInterface.h"
#include "Runtime/Objects/TransferFunctions.h"

// Runs callbacks on objects at a later time, from a schedule sorted by due time. CallDelayed
// inserts entries, Update walks the due ones and looks up each target by instance ID, and the
// cancel methods take entries out early. Callbacks may change the schedule while Update is walking
// it, so the pass keeps its next position in m_NextEntry, which Remove and ClearAll keep valid. An
// entry's userData goes to its cleanup function once the entry ends.
IMPLEMENT_OBJECT_SERIALIZE(DelayedCallManager)

namespace {
void CleanupCall(const DelayedCall& call)
{
    if (call.cleanup != nullptr && call.userData != nullptr)
        call.cleanup(call.userData);
}
}  // namespace

DelayedCallManager::~DelayedCallManager()
{
    ClearAll();
}

void DelayedCallManager::CallDelayed(DelayedCallback* callback, int32_t objectInstanceID, float delay, void* userData,
                                     float repeatRate, CleanupDelayedCallData* cleanup, DelayedCallMode mode)
{
    DelayedCall call;
    // A zero delay is dated one second back: at time 5.0 the entry gets 4.0 and sorts ahead of one
    // due at 4.5.
    call.time = float(GetObjectModelTime() + (delay == 0.0f ? -1.0 : double(delay)));
    // Asked for in frame 10, a next-frame call gets 11 and fails the frame test until then; -1
    // passes it in any frame.
    call.frame = (mode & kWaitForNextFrame) != 0 ? GetObjectModelFrameCount() + 1 : -1;
    call.repeatRate = repeatRate;
    call.repeat = repeatRate != 0.0f;
    call.userData = userData;
    call.callback = callback;
    call.cleanup = cleanup;
    call.objectID = objectInstanceID;
    call.mode = mode;
    // Update raises the counter before it walks, so this stamp equals the counter only during the
    // pass that made the entry. One made after pass 7 carries 7 and may run in pass 8.
    call.passStamp = m_PassCounter;
    m_Schedule.insert(call);
}

void DelayedCallManager::Remove(Schedule::iterator entry)
{
    // Erasing invalidates the iterator, so a pass about to continue at this entry has to be moved
    // on first.
    if (entry == m_NextEntry)
        ++m_NextEntry;
    m_Schedule.erase(entry);
}

void DelayedCallManager::Update(DelayedCallMode modeMask)
{
    const float now = float(GetObjectModelTime());
    const int32_t frame = GetObjectModelFrameCount();
    ++m_PassCounter;

    Schedule::iterator entry = m_Schedule.begin();
    // The time order lets the pass stop at the first entry not yet due.
    while (entry != m_Schedule.end() && entry->time <= now)
    {
        m_NextEntry = entry;
        ++m_NextEntry;
        // A copy, because Remove destroys the entry while its callback and userData are still
        // needed.
        const DelayedCall call = *entry;
        // Entries made during this pass wait for a later one.
        if ((call.mode & modeMask) != 0 && call.passStamp != m_PassCounter && call.frame <= frame)
        {
            Object* object = InstanceIDMap::Lookup(call.objectID);
            if (object == nullptr)
            {
                Remove(entry);
                CleanupCall(call);
            }
            else if (!call.repeat)
            {
                // Taken out before the callback runs, so a cancel made inside it can't find this
                // entry and clean up the userData a second time.
                Remove(entry);
                call.callback(object, call.userData);
                CleanupCall(call);
            }
            else
            {
                DelayedCall next = call;
                // Counted from the due time rather than from now, so late passes don't add drift:
                // due at 2.0 with rate 0.5 gives 2.5 even when run at 2.1.
                next.time = call.time + call.repeatRate;
                if ((call.mode & kWaitForNextFrame) != 0)
                    next.frame = frame + 1;
                // The successor is in the schedule before the callback runs, so the callback can
                // cancel its own repetition. It inherits the userData, hence no cleanup here.
                m_Schedule.insert(next);
                Remove(entry);
                call.callback(object, call.userData);
            }
        }
        entry = m_NextEntry;
    }
    m_NextEntry = m_Schedule.end();
}

void DelayedCallManager::CancelCalls(int32_t objectInstanceID, DelayedCallback* callback,
                                     ShouldCancelDelayedCall* filter, void* filterData)
{
    for (Schedule::iterator entry = m_Schedule.begin(); entry != m_Schedule.end();)
    {
        Schedule::iterator current = entry++;
        if (current->objectID != objectInstanceID || current->callback != callback)
            continue;
        // Only a result of exactly 1 cancels; any other value keeps the entry.
        if (filter != nullptr && filter(current->userData, filterData) != 1)
            continue;
        const DelayedCall call = *current;
        Remove(current);
        CleanupCall(call);
    }
}

void DelayedCallManager::CancelCallsOfEither(int32_t objectInstanceID, DelayedCallback* callbackA,
                                             DelayedCallback* callbackB)
{
    for (Schedule::iterator entry = m_Schedule.begin(); entry != m_Schedule.end();)
    {
        Schedule::iterator current = entry++;
        if (current->objectID != objectInstanceID || (current->callback != callbackA && current->callback != callbackB))
            continue;
        const DelayedCall call = *current;
        Remove(current);
        CleanupCall(call);
    }
}

void DelayedCallManager::ClearAll()
{
    Schedule calls;
    // Emptied before any cleanup runs, so a cleanup that calls back into the manager sees an empty
    // schedule. The saved position is reset because it may point into the swapped-out entries.
    calls.swap(m_Schedule);
    m_NextEntry = m_Schedule.end();
    for (const DelayedCall& call : calls)
        CleanupCall(call);
}

DelayedCallManager& GetDelayedCallManager()
{
    return *static_cast<DelayedCallManager*>(GetManagerFromContext(ManagerContext::kDelayedCallManager));
}

namespace {
void DestroyDelayedObject(Object* object, void*)
{
    DestroyObjectImmediateChecked(object);
}
}

void DestroyObjectDelayed(Object* object, float delay)
{
    Object* manager = GetManagerPtrFromContext(ManagerContext::kDelayedCallManager);
    if (manager == nullptr)
        return;
    // Bound by ID, so if the object is destroyed by other means first, the call is simply dropped
    // when due.
    static_cast<DelayedCallManager*>(manager)->CallDelayed(DestroyDelayedObject,
                                                           object != nullptr ? object->GetInstanceID() : 0, delay,
                                                           nullptr, 0.0f, nullptr, kRunInFixedStep | kRunInFrame);
}

void RegisterClass_DelayedCallManager()
{
    if (!Object::IsClassIDRegistered(GlobalGameManager::kClassID))
        RegisterClass_GlobalGameManager();
    Object::RegisterClass(DelayedCallManager::kClassID, GlobalGameManager::kClassID, "DelayedCallManager",
                          sizeof(DelayedCallManager), CreateObjectOfClass<DelayedCallManager>, false);
}

void AddClassHook_DelayedCallManager()
{
    AddClassRegistrationHook(DelayedCallManager::kClassID, RegisterClass_DelayedCallManager, nullptr, nullptr, nullptr);
}
