// The profiling context the navigation manager hands to the crowd's update: both switches on,
// timers that record nothing, and an accumulated time of -1.
#pragma once

#include "Runtime/Navigation/Core/NavContext.h"

class CrowdProfiler : public dtContext {
public:
    CrowdProfiler() { enableTimer(true); }
    ~CrowdProfiler() override {}

    void beginTimer(int) override {}
    void endTimer(int) override {}
    /// No time is accumulated.
    int accumulatedTime(int) const { return -1; }
    bool logEnabled() const { return m_LogEnabled; }

private:
    bool m_LogEnabled = true;
};
