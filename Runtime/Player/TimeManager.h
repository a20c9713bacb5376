// The global manager of game time (slot 7): the frame clock, the fixed-step clock and the clock
// readers see, the time scale, frame counters and real time since the last reset. Its three
// settings come from the first data file. Main thread only.
#pragma once

#include "Runtime/Objects/ClassIDs.h"
#include "Runtime/Objects/GameManager.h"
#include "Runtime/Objects/TimeManagerInterface.h"

/// One clock reading.
struct TimeHolder {
    double curTime = 0;
    double lastTime = 0;
    float deltaTime = 0;
    float smoothDeltaTime = 0;
    float smoothingWeight = 0;
    float inverseDeltaTime = 0;
};

/// Monotonic seconds; the time manager reads its clock through this.
typedef double (*TimeManagerClock)();

/// Also the object model's clock: a woken time manager installs itself as its time source.
class TimeManager : public GlobalGameManager, public TimeManagerInterface {
public:
    typedef GlobalGameManager Super;
    enum { kClassID = kTimeManagerClassID };

    explicit TimeManager(MemoryLabel label);
    ~TimeManager() override;

    int GetClassID() const override { return kClassID; }
    static int GetClassIDStatic() { return kClassID; }
    void AwakeAfterLoad(AwakeFromLoadMode mode) override;
    /// The largest time scale a data file may hold.
    static constexpr float kMaximumTimeScale = 100.0f;
    /// The fixed timestep's range; the maximum allowed timestep shares its upper end.
    static constexpr float kMinimumFixedTimestep = 0.0001f;
    static constexpr float kMaximumFixedTimestep = 10.0f;
    /// The fixed steps one frame of the largest valid settings holds (10 s x 100 / 0.0001 s).
    static constexpr int kFixedStepsPerFrameLimit = 10000000;

    /// Fixed timestep into [0.0001, 10]; the maximum allowed timestep at least the fixed one.
    /// A value that is not a number, a maximum allowed timestep above 10 and a time scale outside
    /// [0, 100] are logged and replaced by their defaults (0.02, 1/3 and 1).
    void CheckConsistency() override;

    /// "Fixed Timestep", "Maximum Allowed Timestep", "m_TimeScale".
    DECLARE_OBJECT_SERIALIZE()

    /// Advances the frame clock; once per frame.
    virtual void Update();
    /// Whether one more fixed step runs now; while it does the active clock is the fixed one.
    /// At most GetMaximumFixedStepsPerFrame steps run between two Updates: past that the fixed
    /// clock's remaining lag is dropped.
    bool StepFixedTime();
    /// The steps one frame's advance can hold: the larger of the maximum allowed timestep and the
    /// synchronising step, times the time scale, over the fixed timestep, plus two.
    int GetMaximumFixedStepsPerFrame() const;
    void ResetTime();
    /// After a non-additive level load: the next frame keeps time, the one after steps 0.02.
    void DidLoadLevel();
    /// The next frame advances by a fixed 0.02 s step.
    void RequestSync() { m_SyncFrame = true; }
    /// Seconds on the clock since the last reset.
    double GetRealtime() const;

    double GetCurTime() const override { return m_ActiveTime.curTime; }
    float GetDeltaTime() const { return m_ActiveTime.deltaTime; }
    float GetSmoothDeltaTime() const { return m_ActiveTime.smoothDeltaTime; }
    float GetInverseDeltaTime() const { return m_ActiveTime.inverseDeltaTime; }
    float GetFixedDeltaTime() const { return m_FixedTime.deltaTime; }
    float GetTimeScale() const { return m_TimeScale; }
    float GetMaximumAllowedTimestep() const { return m_MaximumAllowedTimestep; }
    int GetFrameCount() const override { return m_FrameCount; }
    int GetRenderedFrameCount() const { return m_RenderedFrameCount; }
    bool IsInFixedStep() const { return m_InFixedStep; }
    double GetRealtimeDelta() const { return m_RealtimeDelta; }
    /// Game time since the last level load.
    double GetTimeSinceLevelLoad() const { return m_ActiveTime.curTime + m_LevelLoadTimeOffset; }
    const TimeHolder& GetActiveTime() const { return m_ActiveTime; }
    const TimeHolder& GetDynamicTime() const { return m_DynamicTime; }
    const TimeHolder& GetFixedTime() const { return m_FixedTime; }

    /// Settings as the data file gives them (tools and tests).
    void SetFixedDeltaTime(float step) { m_FixedTime.deltaTime = step; }
    void SetMaximumAllowedTimestep(float step) { m_MaximumAllowedTimestep = step; }
    void SetTimeScale(float scale) { m_TimeScale = scale; }

private:
    void SetTime(double time);
    void ApplySmoothing(TimeHolder& clock);

    TimeHolder m_FixedTime;
    TimeHolder m_DynamicTime;
    TimeHolder m_ActiveTime;
    bool m_FirstFrameAfterReset = false;
    bool m_SyncFrame = false;
    bool m_FirstFixedFrameAfterReset = false;
    int m_FrameCount = 0;
    int m_RenderedFrameCount = 0;
    double m_ZeroTime = 0;
    double m_RealZeroTime = 0;
    double m_LevelLoadTimeOffset = 0;
    double m_LastRealtime = 0;
    double m_RealtimeDelta = 0;
    bool m_InFixedStep = false;
    int m_FixedStepsThisFrame = 0;
    float m_TimeScale = 1.0f;
    float m_MaximumAllowedTimestep = 1.0f / 3.0f;
};

template <class TransferFunction>
void TimeManager::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(m_FixedTime.deltaTime, "Fixed Timestep", 0x800);
    transfer.Transfer(m_MaximumAllowedTimestep, "Maximum Allowed Timestep", 0x800);
    transfer.Transfer(m_TimeScale, "m_TimeScale", 0x800);
}

/// The manager of slot 7; null while none is loaded.
TimeManager* GetTimeManagerPtr();
/// The manager of slot 7 (it must be loaded).
TimeManager& GetTimeManager();

/// The clock every time manager reads; null restores the shell's time since start-up.
void SetTimeManagerClock(TimeManagerClock clock);
double GetTimeManagerClockSeconds();

void RegisterClass_TimeManager();
