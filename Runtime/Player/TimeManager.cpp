// The time manager's clocks: frame advance with its clamps, fixed steps, resets, level-load
// marks, and its registration in slot 7.
#include "Runtime/Player/TimeManager.h"

#include <algorithm>
#include <cmath>

#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/ManagerContext.h"
#include "Runtime/Objects/TransferFunctions.h"
#include "Runtime/Core/Utilities/LoadedValueChecks.h"
#include "Runtime/Player/PlayerShellInterface.h"

namespace {
// When set, this clock takes precedence over the shell's; null goes back to the shell.
TimeManagerClock s_Clock = nullptr;

const float kSyncStep = 0.02f;
const double kMinimumStep = 0.00001;
const float kDefaultFixedTimestep = 0.02f;
const float kDefaultMaximumAllowedTimestep = 1.0f / 3.0f;
const float kDefaultTimeScale = 1.0f;

// Steps too small to divide by, including the 0 of a stopped time scale and negative ones, get 1
// instead of a huge or infinite inverse; 0.02 gives 50.
float InverseOf(float deltaTime)
{
    return deltaTime > kMinimumStep ? 1.0f / deltaTime : 1.0f;
}
} // namespace

void SetTimeManagerClock(TimeManagerClock clock)
{
    s_Clock = clock;
}

// With neither clock the time stays at 0; Update then still advances by its minimum step.
double GetTimeManagerClockSeconds()
{
    if (s_Clock != nullptr)
        return s_Clock();
    const PlayerShellCallbacks& shell = GetPlayerShellCallbacks();
    return shell.timeSinceStartup != nullptr ? shell.timeSinceStartup() : 0.0;
}

TimeManager::TimeManager(MemoryLabel label) : GlobalGameManager(label)
{
    // Must precede ResetTime, which divides by the fixed step and keeps its value.
    m_FixedTime.deltaTime = kDefaultFixedTimestep;
    ResetTime();
}

IMPLEMENT_OBJECT_SERIALIZE(TimeManager)

void TimeManager::ResetTime()
{
    m_DynamicTime = TimeHolder();
    m_DynamicTime.deltaTime = 0.02f;
    m_DynamicTime.inverseDeltaTime = 50.0f;

    m_FixedTime.curTime = 0;
    m_FixedTime.lastTime = 0;
    m_FixedTime.inverseDeltaTime = 1.0f / m_FixedTime.deltaTime;

    m_ActiveTime = m_DynamicTime;
    // Together these flags make the first Update only count the frame and the second advance by a
    // set step; measured time starts with the third.
    m_FirstFrameAfterReset = true;
    m_SyncFrame = true;
    m_FirstFixedFrameAfterReset = true;
    m_FrameCount = 0;
    m_RenderedFrameCount = 0;
    m_FixedStepsThisFrame = 0;
    // One reading serves both origins, so game time and real time start from 0 together.
    m_ZeroTime = m_RealZeroTime = GetTimeManagerClockSeconds();
    m_LevelLoadTimeOffset = 0;
    m_LastRealtime = 0;
    m_RealtimeDelta = 0;
}

// A running average whose weight grows towards 1. From weight 0 the first call has k = 0.2 / 0.2 =
// 1 and takes the delta whole; the next has weight 0.36 and k of about 0.56, and k settles at 0.2.
void TimeManager::ApplySmoothing(TimeHolder& clock)
{
    clock.smoothingWeight = clock.smoothingWeight * 0.8f + 0.2f;
    float k = 0.2f / clock.smoothingWeight;
    clock.smoothDeltaTime = clock.deltaTime * k + clock.smoothDeltaTime * (1.0f - k);
}

void TimeManager::SetTime(double time)
{
    m_DynamicTime.lastTime = m_DynamicTime.curTime;
    m_DynamicTime.curTime = time;
    m_DynamicTime.deltaTime = float(time - m_DynamicTime.lastTime);
    m_DynamicTime.inverseDeltaTime = InverseOf(m_DynamicTime.deltaTime);
    ApplySmoothing(m_DynamicTime);
    m_ActiveTime = m_DynamicTime;
    // Moves the origin so that the clock minus m_ZeroTime equals the new game time. Without this,
    // real time that was scaled or clamped away would be counted again by the next Update.
    m_ZeroTime = GetTimeManagerClockSeconds() - m_DynamicTime.curTime;
}

void TimeManager::Update()
{
    ++m_FrameCount;
    ++m_RenderedFrameCount;
    // Renews the allowance of StepFixedTime, so Update has to run before each frame's fixed steps.
    m_FixedStepsThisFrame = 0;
    if (m_FirstFrameAfterReset)
    {
        m_FirstFrameAfterReset = false;
        return;
    }
    if (m_SyncFrame)
    {
        m_SyncFrame = false;
        // Advances by 0.02 times the scale whatever the clock says; SetTime then moves the origin,
        // so time spent loading isn't counted later.
        SetTime(m_DynamicTime.curTime + m_TimeScale * kSyncStep);
        // Cleared in both copies, so the next measured delta replaces the smoothed value instead
        // of blending with the made-up step.
        m_ActiveTime.smoothingWeight = 0;
        m_DynamicTime.smoothingWeight = 0;
        return;
    }

    double now = GetTimeManagerClockSeconds();
    double realtime = now - m_RealZeroTime;
    // The two early returns skip this, so the first real delta after them also covers the frames
    // they handled.
    m_RealtimeDelta = realtime - m_LastRealtime;
    m_LastRealtime = realtime;

    double elapsed = (now - m_ZeroTime) - m_DynamicTime.curTime;
    // A 2 second stall with a limit of 1/3 advances game time by 1/3 at scale 1, and the rest is
    // dropped. A clock that stood still or went back falls under the minimum step, so time still
    // moves forward unless the scale is 0.
    if (elapsed > m_MaximumAllowedTimestep)
        SetTime(m_DynamicTime.curTime + m_MaximumAllowedTimestep * m_TimeScale);
    else if (elapsed < kMinimumStep)
        SetTime(m_DynamicTime.curTime + m_TimeScale * kMinimumStep);
    else if (std::fabs(m_TimeScale - 1.0f) < 0.000001f)
    {
        // At scale 1 the time is taken straight from the clock and the origin stays put, so float
        // rounding of the deltas doesn't build up.
        m_DynamicTime.lastTime = m_DynamicTime.curTime;
        m_DynamicTime.curTime = now - m_ZeroTime;
        m_DynamicTime.deltaTime = float(elapsed);
        m_DynamicTime.inverseDeltaTime = InverseOf(m_DynamicTime.deltaTime);
        ApplySmoothing(m_DynamicTime);
        m_ActiveTime = m_DynamicTime;
    }
    else
        SetTime(m_DynamicTime.curTime + float(elapsed) * m_TimeScale);
}

// Meant to be called until it returns false, with one fixed step run after each true. With the
// fixed clock at 1.00, the frame at 1.05 and a step of 0.02 it grants 1.02 and 1.04, then stops
// because 1.06 is ahead of the frame.
bool TimeManager::StepFixedTime()
{
    double next = m_FixedTime.curTime + m_FixedTime.deltaTime;
    if (next > m_DynamicTime.curTime && !m_FirstFixedFrameAfterReset)
    {
        m_ActiveTime = m_DynamicTime;
        m_InFixedStep = false;
        return false;
    }
    if (m_FixedStepsThisFrame >= GetMaximumFixedStepsPerFrame())
    {
        // More steps are due than a frame's advance can hold (the clocks' difference no longer
        // shrinks by a step, or a scale was set past its range): the lag is dropped, as Update
        // drops real time beyond the maximum allowed timestep.
        m_FixedTime.curTime = m_DynamicTime.curTime;
        m_ActiveTime = m_DynamicTime;
        m_InFixedStep = false;
        return false;
    }
    ++m_FixedStepsThisFrame;
    m_FixedTime.lastTime = m_FixedTime.curTime;
    // The first step after a reset runs at the fixed clock's starting time, even if a whole step
    // isn't due yet; only later ones move the clock.
    if (!m_FirstFixedFrameAfterReset)
        m_FixedTime.curTime = next;
    // The fixed clock is now the active one, until the call that returns false puts the frame's
    // clock back.
    m_ActiveTime = m_FixedTime;
    m_InFixedStep = true;
    m_FirstFixedFrameAfterReset = false;
    return true;
}

int TimeManager::GetMaximumFixedStepsPerFrame() const
{
    const double step = m_FixedTime.deltaTime >= kMinimumFixedTimestep ? m_FixedTime.deltaTime : kMinimumFixedTimestep;
    // The sync frame advances by kSyncStep even when the allowed timestep is smaller, hence the
    // larger of the two. With 1/3, scale 1 and a step of 0.02 this comes to 16.67, rounded up to
    // 17, plus 2 makes 19.
    const double advance = double(std::max(m_MaximumAllowedTimestep, kSyncStep)) * std::fabs(m_TimeScale);
    const double steps = std::ceil(advance / step);
    // Not a number or past every valid setting: the steps of the largest valid one.
    return (steps <= kFixedStepsPerFrameLimit ? int(steps) : kFixedStepsPerFrameLimit) + 2;
}

void TimeManager::DidLoadLevel()
{
    // Added to the game time, this offset gives 0 at the moment of loading. The clocks and frame
    // counts run on, while the flags keep the load's duration out of game time.
    m_LevelLoadTimeOffset = -m_DynamicTime.curTime;
    m_FirstFrameAfterReset = true;
    m_SyncFrame = true;
}

double TimeManager::GetRealtime() const
{
    return GetTimeManagerClockSeconds() - m_RealZeroTime;
}

TimeManager::~TimeManager()
{
    // Clears the slot only while this manager holds it, so destroying an old one doesn't
    // unregister its successor.
    if (GetTimeManagerInterface() == this)
        SetTimeManagerInterface(nullptr);
}

void TimeManager::AwakeAfterLoad(AwakeFromLoadMode mode)
{
    Super::AwakeAfterLoad(mode);
    SetTimeManagerInterface(this);
    // A stored step of 0 would make the fixed-step loop endless and its inverse infinite.
    CheckConsistency();
    // Has to follow the check, which may have changed the step. StepFixedTime never smooths the
    // fixed clock, so its smoothed delta is simply the step.
    m_FixedTime.inverseDeltaTime = 1.0f / m_FixedTime.deltaTime;
    m_FixedTime.smoothDeltaTime = m_FixedTime.deltaTime;
}

void TimeManager::CheckConsistency()
{
    Super::CheckConsistency();
    float& step = m_FixedTime.deltaTime;
    // NaN would pass both range tests below, as each comparison with it is false, so it is dealt
    // with first.
    if (std::isnan(step) || std::isinf(step))
        CheckLoadedFloat("TimeManager", "Fixed Timestep", step, kMinimumFixedTimestep, kMaximumFixedTimestep,
                         kDefaultFixedTimestep);
    if (step < kMinimumFixedTimestep)
        step = kMinimumFixedTimestep;
    if (step > kMaximumFixedTimestep)
        step = kMaximumFixedTimestep;
    // Below the fixed step is raised to it; not a number or past the step's own limit is damage.
    if (m_MaximumAllowedTimestep > kMaximumFixedTimestep || !std::isfinite(m_MaximumAllowedTimestep))
        CheckLoadedFloat("TimeManager", "Maximum Allowed Timestep", m_MaximumAllowedTimestep, 0.0f,
                         kMaximumFixedTimestep, kDefaultMaximumAllowedTimestep);
    // Needs the step already corrected. An allowed timestep of 0.01 with a step of 0.02 becomes
    // 0.02, so a frame at the limit can hold one step; the negated test also catches NaN.
    if (!(m_MaximumAllowedTimestep >= step))
        m_MaximumAllowedTimestep = step;
    // Game time advances by the scale each frame: a huge one would ask for endless fixed steps.
    CheckLoadedFloat("TimeManager", "m_TimeScale", m_TimeScale, 0.0f, kMaximumTimeScale, kDefaultTimeScale);
}

TimeManager* GetTimeManagerPtr()
{
    Object* manager = GetManagerPtrFromContext(ManagerContext::kTimeManager);
    // The class test is what makes the cast below valid, should the slot hold some other object.
    if (manager == nullptr || !manager->IsDerivedFrom(TimeManager::kClassID))
        return nullptr;
    return static_cast<TimeManager*>(manager);
}

// Only for callers that know a manager is registered; others use GetTimeManagerPtr and test for
// null.
TimeManager& GetTimeManager()
{
    return *GetTimeManagerPtr();
}

void RegisterClass_TimeManager()
{
    // The base class is registered first if nobody has done so, which frees callers from ordering
    // the two registrations.
    if (!Object::IsClassIDRegistered(GlobalGameManager::kClassID))
        RegisterClass_GlobalGameManager();
    Object::RegisterClass(TimeManager::kClassID, GlobalGameManager::kClassID, "TimeManager", sizeof(TimeManager),
                          CreateObjectOfClass<TimeManager>, false);
}
