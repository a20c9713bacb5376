// The link's timer starts on the next refresh boundary and repeats every frame interval;
// each tick also counts as a displayed frame for the application's frame limit.
#include "Platform/QuartzCore/CADisplayLink.h"

#include "Platform/UIKit/UIApplication.h"

#include <cmath>

// Turns a run-loop timer into display refresh callbacks: adding the link registers Fire, and an
// unpaused Fire records the time, runs the target and then reports the refresh to the application.
// m_RunLoop is non-null just while a timer is registered, so removing twice is harmless.
CADisplayLink::CADisplayLink(const std::function<void()>& target) : m_Target(target) {}

CADisplayLink* CADisplayLink::displayLinkWithTarget(const std::function<void()>& target)
{
    return new CADisplayLink(target);
}

CADisplayLink::~CADisplayLink()
{
    removeFromRunLoop();
}

void CADisplayLink::setFrameInterval(int interval)
{
    m_FrameInterval = interval < 1 ? 1 : interval;
    if (m_RunLoop != nullptr)
        m_RunLoop->SetTimerInterval(m_Timer, static_cast<double>(m_FrameInterval) / kRefreshesPerSecond);
}

void CADisplayLink::addToRunLoop(NSRunLoop* runLoop, const char* mode)
{
    if (m_Invalidated || runLoop == nullptr)
        return;
    // Drops an earlier registration first, so the link never holds two timers.
    removeFromRunLoop();
    double refresh = 1.0 / kRefreshesPerSecond;
    // The next boundary even when the time lies on one: at 0.005 s floor gives 0, so the first
    // tick comes at 1/60 s.
    double firstRefresh = (std::floor(runLoop->GetTime() / refresh) + 1.0) * refresh;
    m_RunLoop = runLoop;
    m_Timer = runLoop->AddTimer([this]() { Fire(); }, firstRefresh, m_FrameInterval * refresh, mode);
}

void CADisplayLink::removeFromRunLoop()
{
    if (m_RunLoop != nullptr)
        m_RunLoop->RemoveTimer(m_Timer);
    m_RunLoop = nullptr;
    m_Timer = 0;
}

void CADisplayLink::invalidate()
{
    removeFromRunLoop();
    m_Invalidated = true;
}

void CADisplayLink::Fire()
{
    // The timer keeps repeating while paused; its ticks are just not counted.
    if (m_Paused)
        return;
    m_Timestamp = m_RunLoop->GetTime();
    // The device clock moves before the target runs, so the target reads the time of its own
    // refresh.
    if (m_RunLoop->GetClockMode() == NSRunLoop::kClockSimulated)
        Device::AdvanceSimulatedClock(static_cast<uint64_t>(std::llround(m_Timestamp * kRefreshesPerSecond)));
    ++m_TickCount;
    m_Target();
    if (UIApplication* application = UIApplication::sharedApplication())
        application->NoteDisplayRefresh();
}
