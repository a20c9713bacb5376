// The global manager that runs engine and script code on an object later: a
// time-ordered schedule of callbacks, each bound to its object by instance ID
// so that calls on destroyed objects are dropped. The player loop runs due
// entries in four passes of every frame, chosen by mode bits. Main thread only,
// no lock.
#pragma once

#include <cstdint>
#include <set>

#include "Runtime/Objects/ClassIDs.h"
#include "Runtime/Objects/DelayedCallMode.h"
#include "Runtime/Objects/DelayedCallPoolAllocator.h"
#include "Runtime/Objects/GameManager.h"

typedef void DelayedCallback(Object* object, void* userData);
/// Releases an entry's userData when it ends without being repeated.
typedef void CleanupDelayedCallData(void* userData);
/// Returns 1 to cancel the entry holding the userData.
typedef int ShouldCancelDelayedCall(void* userData, void* filterData);

/// One schedule entry.
struct DelayedCall {
    /// Due time in seconds on the time manager's clock.
    float time;
    /// Earliest frame that may run the call; -1 for any.
    int32_t frame;
    /// Added to the time after each run of a repeating call.
    float repeatRate;
    bool repeat;
    void* userData;
    DelayedCallback* callback;
    CleanupDelayedCallData* cleanup;
    int32_t objectID;
    /// DelayedCallMode bits.
    int32_t mode;
    /// The manager's pass counter when the entry was made.
    int32_t passStamp;
};

class DelayedCallManager : public GlobalGameManager {
public:
    typedef GlobalGameManager Super;
    enum { kClassID = kDelayedCallManagerClassID };

    explicit DelayedCallManager(MemoryLabel label)
        : GlobalGameManager(label)
    {
    }
    /// Clears the schedule first.
    ~DelayedCallManager() override;

    int GetClassID() const override { return kClassID; }
    static int GetClassIDStatic() { return kClassID; }

    /// One pass: runs the due entries whose mode shares a bit with the mask. The
    /// player loop calls it with kRunAtFrameStart after input, kRunInFixedStep
    /// after each fixed step, kRunInFrame after the Update and after the
    /// LateUpdate passes and kRunAtFrameEnd after rendering; level loading with
    /// kRunAfterLevelLoad.
    virtual void Update(DelayedCallMode modeMask);

    /// Schedules the callback on the object `delay` seconds from now (a delay of
    /// 0 is due at once, though not in the pass in progress); a non-zero repeat
    /// rate repeats it until cancelled.
    void CallDelayed(DelayedCallback* callback, int32_t objectInstanceID, float delay, void* userData, float repeatRate,
                     CleanupDelayedCallData* cleanup, DelayedCallMode mode);
    /// Removes the object's entries with the callback that the filter accepts
    /// (all without one).
    void CancelCalls(int32_t objectInstanceID, DelayedCallback* callback, ShouldCancelDelayedCall* filter = nullptr,
                     void* filterData = nullptr);
    /// Removes the object's entries whose callback is either one.
    void CancelCallsOfEither(int32_t objectInstanceID, DelayedCallback* callbackA, DelayedCallback* callbackB);
    /// Empties the schedule, cleaning up every entry's userData.
    void ClearAll();

    /// Number of scheduled entries.
    size_t GetCallCount() const { return m_Schedule.size(); }

    /// GlobalGameManager's (empty) fields under a type tree rooted as
    /// "DelayedCallManager".
    DECLARE_OBJECT_SERIALIZE()

private:
    struct EarlierTime {
        bool operator()(const DelayedCall& a, const DelayedCall& b) const { return a.time < b.time; }
    };
    // Insertion places an entry after every entry of equal time: first in, first
    // out.
    typedef std::multiset<DelayedCall, EarlierTime, DelayedCallPoolAllocator<DelayedCall>> Schedule;

    /// Erases the entry, moving the saved next entry of the pass past it first.
    void Remove(Schedule::iterator entry);

    Schedule m_Schedule;
    Schedule::iterator m_NextEntry = m_Schedule.end();
    int32_t m_PassCounter = 0;
};

template <class TransferFunction>
void DelayedCallManager::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
}

/// The manager of context slot 8; the global managers must exist.
DelayedCallManager& GetDelayedCallManager();

/// Destroys the object (DestroyObjectImmediateChecked) after `delay` seconds, in the passes after
/// fixed steps and in the frame; a null object schedules a call that is dropped. Nothing without
/// the manager.
void DestroyObjectDelayed(Object* object, float delay);

void RegisterClass_DelayedCallManager();
/// The class list's entry for class 98.
void AddClassHook_DelayedCallManager();
