// The main run loop: timers and delayed calls fired in order of their fire time on one clock,
// either the real monotonic clock (the loop sleeps until the next timer) or a simulated clock
// that jumps to the next fire time (fixed steps for tests and batch runs). Main thread only.
#pragma once

#include <functional>
#include <map>

extern const char* const NSDefaultRunLoopMode;
extern const char* const NSRunLoopCommonModes;
extern const char* const UITrackingRunLoopMode;

class NSRunLoop {
public:
    typedef unsigned TimerID;
    enum ClockMode { kClockRealTime, kClockSimulated };

    /// The main thread's run loop (the only one).
    static NSRunLoop* mainRunLoop();
    static NSRunLoop* currentRunLoop() { return mainRunLoop(); }

    void SetClockMode(ClockMode mode);
    ClockMode GetClockMode() const { return m_ClockMode; }
    /// Seconds on the loop's clock since the loop was created or reset.
    double GetTime() const;

    /// A timer first firing at `fireTime` (loop clock), then every `interval` seconds when the
    /// interval is positive. A timer of the common modes fires in the default and tracking modes.
    TimerID AddTimer(const std::function<void()>& callback, double fireTime, double interval, const char* mode);
    /// The next fire time stays; the ones after it follow the new interval.
    void SetTimerInterval(TimerID timer, double interval);
    void RemoveTimer(TimerID timer);
    bool HasTimer(TimerID timer) const;
    /// Runs `call` once, `delay` seconds from now, in the default mode (the next turn for 0).
    void PerformAfterDelay(const std::function<void()>& call, double delay);

    /// Fires every timer of the mode that is due; with `wait`, first waits (or, on the simulated
    /// clock, advances) to the earliest fire time. False when no timer of the mode is scheduled.
    bool RunOnce(const char* mode, bool wait);
    /// Runs the default mode until Stop; returns early when nothing is scheduled.
    void Run();
    void Stop() { m_StopRequested = true; }
    bool IsStopRequested() const { return m_StopRequested; }

    /// Tests: drops every timer, clears a stop request and sets the clock back to 0.
    void Reset();

private:
    struct Timer {
        std::function<void()> callback;
        double fireTime;
        double interval;
        bool commonModes;
        bool trackingMode;
        unsigned long sequence;
    };

    NSRunLoop();
    bool FiresInMode(const Timer& timer, const char* mode) const;
    TimerID NextDue(const char* mode, double now, unsigned long sequenceLimit) const;
    bool EarliestFireTime(const char* mode, double& fireTime) const;
    void WaitUntil(double time);

    std::map<TimerID, Timer> m_Timers;
    TimerID m_NextTimerID = 1;
    unsigned long m_NextSequence = 0;
    ClockMode m_ClockMode = kClockRealTime;
    double m_SimulatedTime = 0.0;
    double m_RealTimeOrigin = 0.0;
    bool m_StopRequested = false;
};
