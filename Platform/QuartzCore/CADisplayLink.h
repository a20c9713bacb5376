// A display link: calls its target once every `frameInterval` display refreshes (60 a second)
// from a timer on the run loop it was added to. The refreshes are on the run loop's clock, so
// they come in real time or in simulated fixed steps; on the simulated clock each tick first
// moves the device's simulated clock to its refresh. Main thread only.
#pragma once

#include "Platform/Device/SimulatedClock.h"
#include "Platform/Foundation/NSRunLoop.h"

#include <functional>
#include <string>

class CADisplayLink {
public:
    static const int kRefreshesPerSecond = Device::kDisplayRefreshesPerSecond;

    /// A link that calls `target` on each of its refreshes once added to a run loop.
    static CADisplayLink* displayLinkWithTarget(const std::function<void()>& target);
    ~CADisplayLink();
    CADisplayLink(const CADisplayLink&) = delete;
    CADisplayLink& operator=(const CADisplayLink&) = delete;

    int frameInterval() const { return m_FrameInterval; }
    /// Values below 1 count as 1.
    void setFrameInterval(int interval);

    void addToRunLoop(NSRunLoop* runLoop, const char* mode);
    void removeFromRunLoop();
    /// Stops the link for good.
    void invalidate();

    bool isPaused() const { return m_Paused; }
    void setPaused(bool paused) { m_Paused = paused; }
    /// Run-loop time of the last refresh that called the target.
    double timestamp() const { return m_Timestamp; }
    /// Seconds between two display refreshes.
    double duration() const { return 1.0 / kRefreshesPerSecond; }
    unsigned GetTickCount() const { return m_TickCount; }

private:
    explicit CADisplayLink(const std::function<void()>& target);
    void Fire();

    std::function<void()> m_Target;
    int m_FrameInterval = 1;
    NSRunLoop* m_RunLoop = nullptr;
    NSRunLoop::TimerID m_Timer = 0;
    bool m_Paused = false;
    bool m_Invalidated = false;
    double m_Timestamp = 0.0;
    unsigned m_TickCount = 0;
};
