// The context the crowd's update reports its phases to: a timing switch and timers named by
// integer labels. The engine's profiler implements it; the core only calls it.
#pragma once

class dtContext {
public:
    virtual ~dtContext() {}

    /// The update times its phases only while this is on.
    bool timerEnabled() const { return m_TimerEnabled; }
    void enableTimer(bool enabled) { m_TimerEnabled = enabled; }

    virtual void beginTimer(int label) { (void)label; }
    virtual void endTimer(int label) { (void)label; }

private:
    bool m_TimerEnabled = true;
};

/// Timer labels of the crowd's update.
constexpr int kCrowdTimerNeighbourGrid = 4;
constexpr int kCrowdTimerRequests = 6;  ///< move requests, path searches and the search shortcut
