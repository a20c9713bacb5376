// The run loop's timers: the earliest due timer fires first (ties in order of scheduling);
// a repeating timer that fell behind the real clock skips the fire times it missed.
#include "Platform/Foundation/NSRunLoop.h"

#include "Runtime/Core/Time/MonotonicClock.h"

#include <chrono>
#include <cmath>
#include <cstring>
#include <thread>

const char* const NSDefaultRunLoopMode = "kCFRunLoopDefaultMode";
const char* const NSRunLoopCommonModes = "kCFRunLoopCommonModes";
const char* const UITrackingRunLoopMode = "UITrackingRunLoopMode";

namespace {
bool SameMode(const char* a, const char* b)
{
    // Compares the text, so a mode string need not be the same pointer as the constants above.
    return std::strcmp(a, b) == 0;
}
}

// Taking the current reading as origin makes the loop's time start near zero.
NSRunLoop::NSRunLoop() : m_RealTimeOrigin(GetMonotonicSeconds()) {}

NSRunLoop* NSRunLoop::mainRunLoop()
{
    static NSRunLoop* s_MainRunLoop = new NSRunLoop();
    return s_MainRunLoop;
}

void NSRunLoop::SetClockMode(ClockMode mode)
{
    if (mode == m_ClockMode)
        return;
    // Read under the old mode, before the switch, so that time runs on without a jump. Going from
    // simulated 12 to real at a monotonic reading of 500 sets the origin to 488, and GetTime()
    // still gives 12.
    double now = GetTime();
    m_ClockMode = mode;
    if (mode == kClockSimulated)
        m_SimulatedTime = now;
    else
        m_RealTimeOrigin = GetMonotonicSeconds() - now;
}

double NSRunLoop::GetTime() const
{
    return m_ClockMode == kClockSimulated ? m_SimulatedTime : GetMonotonicSeconds() - m_RealTimeOrigin;
}

NSRunLoop::TimerID NSRunLoop::AddTimer(const std::function<void()>& callback, double fireTime, double interval,
                                       const char* mode)
{
    Timer timer;
    timer.callback = callback;
    timer.fireTime = fireTime;
    timer.interval = interval;
    // A mode that is neither the common nor the tracking one leaves both flags false, and the
    // timer then counts as a default one.
    timer.commonModes = SameMode(mode, NSRunLoopCommonModes);
    timer.trackingMode = SameMode(mode, UITrackingRunLoopMode);
    timer.sequence = m_NextSequence++;
    TimerID id = m_NextTimerID++;
    m_Timers[id] = timer;
    return id;
}

void NSRunLoop::SetTimerInterval(TimerID timer, double interval)
{
    auto found = m_Timers.find(timer);
    // Changes only the interval; the fire time already set stands. Setting 0 lets the timer fire
    // once more, after which RunOnce erases it.
    if (found != m_Timers.end())
        found->second.interval = interval;
}

void NSRunLoop::RemoveTimer(TimerID timer)
{
    m_Timers.erase(timer);
}

bool NSRunLoop::HasTimer(TimerID timer) const
{
    return m_Timers.count(timer) != 0;
}

void NSRunLoop::PerformAfterDelay(const std::function<void()>& call, double delay)
{
    // Interval 0 makes it one-shot. A negative delay counts as none; called from a timer's
    // callback, it still waits for the next turn.
    AddTimer(call, GetTime() + (delay > 0.0 ? delay : 0.0), 0.0, NSDefaultRunLoopMode);
}

bool NSRunLoop::FiresInMode(const Timer& timer, const char* mode) const
{
    bool tracking = SameMode(mode, UITrackingRunLoopMode);
    if (timer.commonModes)
        return tracking || SameMode(mode, NSDefaultRunLoopMode);
    return timer.trackingMode == tracking;
}

NSRunLoop::TimerID NSRunLoop::NextDue(const char* mode, double now, unsigned long sequenceLimit) const
{
    // 0 stands for no timer due, and RunOnce ends its loop on it.
    TimerID best = 0;
    const Timer* bestTimer = nullptr;
    for (const auto& entry : m_Timers) {
        const Timer& timer = entry.second;
        if (timer.fireTime > now || timer.sequence >= sequenceLimit || !FiresInMode(timer, mode))
            continue;
        // On equal fire times the lower sequence wins, whatever the order of the map.
        if (bestTimer == nullptr || timer.fireTime < bestTimer->fireTime ||
            (timer.fireTime == bestTimer->fireTime && timer.sequence < bestTimer->sequence)) {
            best = entry.first;
            bestTimer = &timer;
        }
    }
    return best;
}

bool NSRunLoop::EarliestFireTime(const char* mode, double& fireTime) const
{
    bool found = false;
    for (const auto& entry : m_Timers) {
        if (!FiresInMode(entry.second, mode))
            continue;
        // Unlike NextDue, this also counts timers still in the future, to find how long to wait.
        // `fireTime` is left alone when none fits the mode.
        if (!found || entry.second.fireTime < fireTime)
            fireTime = entry.second.fireTime;
        found = true;
    }
    return found;
}

void NSRunLoop::WaitUntil(double time)
{
    if (m_ClockMode == kClockSimulated) {
        // Simulated time jumps ahead without sleeping and never goes back for an overdue timer.
        if (time > m_SimulatedTime)
            m_SimulatedTime = time;
        return;
    }
    double remaining = time - GetTime();
    if (remaining > 0.0)
        std::this_thread::sleep_for(std::chrono::duration<double>(remaining));
}

bool NSRunLoop::RunOnce(const char* mode, bool wait)
{
    double earliest = 0.0;
    // False means that no timer of this mode is left, which also ends Run().
    if (!EarliestFireTime(mode, earliest))
        return false;
    if (wait)
        WaitUntil(earliest);

    // Only timers due when this turn started fire in it; what they schedule waits for the next.
    double now = GetTime();
    // Timers added by callbacks get this sequence or a higher one. Without the limit, a callback
    // that reschedules itself with no delay could keep the turn from ending.
    unsigned long sequenceLimit = m_NextSequence;
    while (!m_StopRequested) {
        TimerID id = NextDue(mode, now, sequenceLimit);
        if (id == 0)
            break;
        Timer& timer = m_Timers[id];
        // The callback is copied, and the timer moved on or erased, before the call: the callback
        // may remove its own timer, and `timer` would then dangle.
        std::function<void()> callback = timer.callback;
        if (timer.interval > 0.0) {
            timer.fireTime += timer.interval;
            if (timer.fireTime <= now) {
                // Moves the fire time past `now` on the timer's own grid, so it fires once a turn.
                // With interval 1, fire time 10 and now 13.5, it first becomes 11, then floor(2.5)
                // + 1 = 3 steps make it 14.
                double missed = std::floor((now - timer.fireTime) / timer.interval) + 1.0;
                timer.fireTime += missed * timer.interval;
            }
        } else {
            m_Timers.erase(id);
        }
        callback();
    }
    return true;
}

void NSRunLoop::Run()
{
    while (!m_StopRequested && RunOnce(NSDefaultRunLoopMode, true)) {
    }
}

void NSRunLoop::Reset()
{
    // The clock mode and the id and sequence counters are kept, so an old TimerID does not match a
    // timer added later. Both clocks restart, whichever is in use.
    m_Timers.clear();
    m_StopRequested = false;
    m_SimulatedTime = 0.0;
    m_RealTimeOrigin = GetMonotonicSeconds();
}
