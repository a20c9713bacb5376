// The state's clock: folding play time into the clip's range by wrap mode, the setters of time,
// wrap mode, speed, weight and fades, stopping, and the per-update advance that fires the passed
// events per wrap mode and runs the fades.
#include "Runtime/Animation/AnimationClip.h"
#include "Runtime/Animation/AnimationState.h"
#include "Runtime/Core/Log/LogAssert.h"
#include "Runtime/Objects/TimeManagerInterface.h"

#include <cmath>
#include <cstdint>

namespace {
// A fade this short or shorter, or slower than this, runs at kInstantFadeSpeed.
const double kShortestClockFade = 0.001;
const float kSlowestFade = 0.0001f;
// As a factor on the weight difference it ends a fade within 0.00001 seconds, whatever the
// difference.
const float kInstantFadeSpeed = 100000.0f;
// Fades to targets this close count as one target.
const float kSameTarget = 0.0001f;

/// The ping-pong cycle `time` lies in: negative quotients round down, as the cycles count them.
int PingPongCycle(double time, float start, float length)
{
    if (!(length > 0.0f))
        return 0;
    float quotient = float((time - start) / length);
    // The cast truncates toward zero, so negative quotients are pushed down first: start 0, length
    // 2 and time -1 give -0.5, then about -1.5, then cycle -1 instead of 0.
    if (quotient < 0.0f)
        quotient -= 0.99999994f;
    return int(quotient);
}
}

float FoldTimeIntoRange(float t, float start, float stop, int mode)
{
    const bool clamps = mode == kWrapOnce || mode == kWrapClampForever;
    // A time equal to stop already counts as outside: loop sends it to start, ping-pong leaves it
    // at stop.
    if (t >= stop)
    {
        if (clamps)
            return stop;
    }
    else if (t < start)
    {
        if (clamps)
            return start;
    }
    else
    {
        return t;
    }
    const float a = t - start;
    const float length = stop - start;
    if (mode != kWrapLoop && mode != kWrapPingPong)
        return t;
    // A range without length has nothing to fold into but its start (dividing by it gives NaN).
    if (!(length > 0.0f))
        return start;
    // In the range [1, 3] time 6 gives a = 5, less two whole lengths = 1, so 2. The floor also
    // serves times before the start: 0 gives a = -1, plus one length = 1, again 2.
    if (mode == kWrapLoop)
        return start + (a - length * std::floor(a / length));
    // A triangle wave of period two lengths. In the range [1, 3] time 4 gives a = 3, the absolute
    // value |3 - 0 - 2| = 1 and the result 1 + (2 - 1) = 2, one second back from the end.
    return start + (length - std::fabs(a - 2.0f * length * std::floor(a / (2.0f * length)) - length));
}

void AnimationState::Init(const EngineString& name, AnimationClip* clip, double globalTime, int wrapMode, bool isClone)
{
    // Neither this mask nor the one below holds kOwnsCurves, so an array from before Init still
    // gets released by its rightful owner.
    m_Flags &= uint16_t(~(kClipHasEvents | kQueuedClone));
    if (isClone)
        m_Flags |= kQueuedClone;
    m_Clip = clip;
    if (clip != nullptr)
    {
        m_ClipRange = clip->GetRange();
        clip->GetStateList().PushBack(m_ClipNode);
        m_Name = name;
        SetFlag(kClipHasEvents, clip->HasEvents());
    }
    m_Weight = 0.0f;
    m_WrappedTime = 0.0f;
    m_FadeOutLength = 0.0f;
    m_AnimationEventIndex = -1;
    m_Time = 0.0;
    m_LastGlobalTime = globalTime;
    m_Layer = 0;
    m_Speed = 1.0f;
    m_SyncedSpeed = 1.0f;
    m_Flags &= uint16_t(~(kFading | kEnabled | kStopWhenFaded | kAutoCleanup | kFadingOutAtEnd | kMarkedForDeletion));
    SetEventSearch(kEventCursorLocate);
    // Runs after the range and the speed are set, as it folds the time into the one and picks the
    // stop time by the sign of the other.
    SetWrapMode(wrapMode);
    m_Time = 0.0;
    m_WrappedTime = FoldTimeIntoRange(0.0f, m_ClipRange.first, m_ClipRange.second, m_WrapMode);
    SetEventSearch(kEventCursorLocate);
    m_DirtyMask = kDirtyBoundCurves | kDirtyStateOrder;
}

void AnimationState::UpdateStopTime()
{
    // Speed 0 counts as forward, so a paused state keeps the clip's end as its stop time.
    const bool forward = m_Speed >= 0.0f;
    if (WrapModeEndsByItself(m_WrapMode))
        m_StopTime = forward ? m_ClipRange.second : m_ClipRange.first;
    else
        m_StopTime = forward ? INFINITY : -INFINITY;
}

void AnimationState::SetTime(float time)
{
    m_Time = time;
    m_WrappedTime = FoldTimeIntoRange(time, m_ClipRange.first, m_ClipRange.second, m_WrapMode);
    // A jump fires nothing by itself; the old cursor index says nothing about the new time, so it
    // has to be searched again.
    SetEventSearch(kEventCursorLocate);
}

void AnimationState::SetWrapMode(int mode)
{
    m_WrapMode = mode;
    // The play time itself is not folded, so changing modes loses nothing: time 5 in the range [0,
    // 2] shows as 2 under once and as 1 under loop.
    m_WrappedTime = FoldTimeIntoRange(float(m_Time), m_ClipRange.first, m_ClipRange.second, mode);
    UpdateStopTime();
}

void AnimationState::SetSpeed(float speed)
{
    if (GetEventSearch() != kEventCursorParked)
    {
        // Compared before m_Speed is overwritten below. Going to or from 0 counts as a change of
        // direction too; a mere change of pace keeps the cursor.
        if (SpeedSign(m_Speed) != SpeedSign(speed))
            SetEventSearch(kEventCursorLocate);
    }
    else if (speed != 0.0f)
    {
        // Leave the event the cursor is parked on, in the new direction of play through the clip.
        int step = speed > 0.0f ? 1 : -1;
        const float length = m_ClipRange.second - m_ClipRange.first;
        // Odd ping-pong cycles run the clip backwards. With the range [0, 2] and time 3 the floor
        // of 1.5 is 1, so a positive speed steps to the previous event. Testing against 0 also
        // catches negative odd cycles, whose remainder is -1.
        if (m_WrapMode == kWrapPingPong && length > 0.0f &&
            int64_t(std::floor((m_Time - m_ClipRange.first) / length)) % 2 != 0)
            step = -step;
        SetEventSearch(kEventCursorValid);
        m_AnimationEventIndex += step;
    }
    // Replaces the synced speed as well, which is the one AdvanceClock moves the time with.
    m_Speed = m_SyncedSpeed = speed;
    UpdateStopTime();
}

void AnimationState::SetEnabled(bool enabled)
{
    if (enabled && !IsEnabled())
        m_LastGlobalTime = GetObjectModelTime();
    SetFlag(kEnabled, enabled);
}

void AnimationState::SetWeightImmediate(float weight, bool stopWhenFaded)
{
    m_Weight = weight;
    m_Flags &= uint16_t(~(kFading | kStopWhenFaded | kFadingOutAtEnd));
    SetFlag(kStopWhenFaded, stopWhenFaded);
}

void AnimationState::FadeTo(float target, float length, bool stopWhenFaded)
{
    // Signed weight per second: from 0.2 to 1 over 0.4 seconds gives 2, and fading down gives a
    // negative speed.
    const float speed =
        double(length) > kShortestClockFade ? (target - m_Weight) / length : (target - m_Weight) * kInstantFadeSpeed;
    const bool sameFade = IsFading() && std::fabs(m_TargetWeight - target) < kSameTarget;
    // Repeating the same request must not slow a fade down: the remaining difference shrinks, so
    // each repeat would otherwise compute a lower speed and the target would keep moving away.
    if (!sameFade || std::fabs(m_FadeSpeed) <= std::fabs(speed))
        m_FadeSpeed = speed;
    // Also covers a weight already at its target, where the speed is 0 and StepFade would not see
    // it pass the target. The positive speed overshoots in the next step of nonzero length, which
    // ends the fade there.
    if (std::fabs(m_FadeSpeed) < kSlowestFade)
        m_FadeSpeed = kInstantFadeSpeed;
    m_TargetWeight = target;
    m_Flags &= uint16_t(~(kFading | kStopWhenFaded | kFadingOutAtEnd));
    m_Flags |= kFading;
    SetFlag(kStopWhenFaded, stopWhenFaded);
}

bool AnimationState::StepFade(float deltaTime, bool finishNow)
{
    m_Weight += m_FadeSpeed * deltaTime;
    // Passing the target ends the fade, landing on it exactly does not: that takes one more step,
    // or `finishNow`.
    const bool ended = finishNow || (m_FadeSpeed > 0.0f && m_Weight > m_TargetWeight) ||
                       (m_FadeSpeed <= 0.0f && m_Weight < m_TargetWeight);
    if (!ended)
        return false;
    m_Weight = m_TargetWeight;
    m_Flags &= uint16_t(~(kFading | kFadingOutAtEnd));
    if (!(m_Flags & kStopWhenFaded))
        return false;
    // Saved before Stop, which folds the wrapped time back to time 0; SwapWrappedTimeAndTimeAtStop
    // needs the pose time from before that.
    m_TimeAtStop = m_WrappedTime;
    Stop();
    return true;
}

bool AnimationState::UpdateFading(float deltaTime)
{
    bool stopped = false;
    // kFadingOutAtEnd keeps later updates from starting the end fade anew. The other wrap modes
    // have an infinite stop time and are left out here.
    if (!(m_Flags & kFadingOutAtEnd) && WrapModeEndsByItself(m_WrapMode))
    {
        // How far the play time has run into the fade-out before the stop time.
        const float overshoot = float(m_Speed >= 0.0f ? m_Time - (double(m_StopTime) - m_FadeOutLength)
                                                      : (double(m_StopTime) + m_FadeOutLength) - m_Time);
        // With stop time 2, fade-out length 0.5 and play time 1.6 the fade was due at 1.5, so the
        // overshoot is 0.1. Backwards the fade begins that length above the range's start.
        if (overshoot > 0.0f)
        {
            FadeTo(0.0f, m_FadeOutLength, true);
            // Set after FadeTo, which clears this flag.
            m_Flags |= kFadingOutAtEnd;
            // Without a fade-out length the weight drops to 0 and the state stops in this very
            // call, however small the overshoot.
            stopped = StepFade(overshoot, m_FadeOutLength == 0.0f);
        }
    }
    // When the step above stopped the state, kFading is already clear, so its result is not
    // overwritten here.
    if (IsFading())
        stopped = StepFade(deltaTime, false);
    return stopped;
}

void AnimationState::Stop()
{
    // Tested before kEnabled is cleared below, so stopping a state that is already disabled does
    // not mark it.
    if ((m_Flags & kEnabled) && (m_Flags & kAutoCleanup))
        m_Flags |= kMarkedForDeletion;
    m_Flags &= uint16_t(~(kFading | kEnabled | kStopWhenFaded));
    m_Time = 0.0;
    // Not necessarily 0: with the range [1, 3] and wrap mode once the wrapped time becomes 1.
    m_WrappedTime = FoldTimeIntoRange(0.0f, m_ClipRange.first, m_ClipRange.second, m_WrapMode);
    SetEventSearch(kEventCursorLocate);
}

bool AnimationState::FireIfEvents(float end, bool forward, Component& component, float mapFrom, double mapTo, bool negate)
{
    if (!(m_Flags & kClipHasEvents) || m_Clip == nullptr || !m_Clip->MayFireEvents())
        return true;
    return FireEventsUpTo(end, forward, component, mapFrom, mapTo, negate);
}

bool AnimationState::AdvanceClock(double globalTime, Component& component)
{
    const float deltaTime = float(globalTime - m_LastGlobalTime);
    // Stored before any handler runs, so what a handler does to the last global time, as by
    // enabling the state again, is not overwritten afterwards.
    m_LastGlobalTime = globalTime;
    const float advance = m_SyncedSpeed * deltaTime;
    // At speed 0 the time and the events rest, but the fades below still run on the global time.
    if (advance != 0.0f)
    {
        const double previousTime = m_Time;
        m_Time += advance;
        const float before = m_WrappedTime;
        // Kept in a local while the handlers run: m_WrappedTime still holds `before`, which is how
        // a handler's change to it is noticed afterwards. m_Time is already advanced, so a
        // handler's own value for it survives.
        float wrapped = before + advance;
        AdvanceWrapped(m_Time, previousTime, wrapped, component);
        // A handler that set the time keeps it.
        if (m_WrappedTime == before)
            m_WrappedTime = wrapped;
    }
    return UpdateFading(deltaTime);
}

void AnimationState::AdvanceWrapped(double t, double previousTime, float& w, Component& component)
{
    const float start = m_ClipRange.first;
    const float stop = m_ClipRange.second;
    const float length = stop - start;
    const bool forward = m_SyncedSpeed >= 0.0f;
    // After a first leg, the cursor restarts at an end of the events (a handler may have changed them).
    auto hasEvents = [this] { return m_Clip != nullptr && !m_Clip->GetEvents().empty(); };
    switch (m_WrapMode)
    {
    case kWrapDefault:
        // No folding: w stays the plain sum. With both mapping values at start, an event time maps
        // to itself as play time.
        FireIfEvents(w, forward, component, start, start, false);
        return;
    case kWrapOnce:
    case kWrapClampForever:
        // Only the shown time is clamped; the events are fired up to the unclamped play time.
        w = t < start ? start : (t > stop ? stop : float(t));
        FireIfEvents(float(t), forward, component, start, start, false);
        return;
    case kWrapLoop:
        if (!(length > 0.0f))
        {
            // Nothing to loop over: the time stays at the start.
            w = start;
            FireIfEvents(w, forward, component, start, t, false);
        }
        else if (w >= stop || w < start)
        {
            const bool passedEnd = w >= stop;
            // Folded from the double play time instead of from w, which drops the rounding errors
            // that adding up float steps has left in w.
            w = float(start + ((t - start) - length * std::floor((t - start) / length)));
            if (passedEnd)
            {
                // The play time at which the old cycle began. With the range [0, 2], reaching 6.5
                // gives w = 0.5 and 6.5 - 0.5 - 2 = 4, so an event at 1.8 maps to 5.8; the second
                // leg uses 6, and one at 0.3 maps to 6.3.
                const double mapTo = t - (w - start) - length;
                if (FireIfEvents(stop, forward, component, start, mapTo, false) && hasEvents())
                {
                    // The second leg starts at the first event. It is skipped when a handler
                    // interrupted the first, since w and the mapping then no longer match the
                    // state.
                    m_AnimationEventIndex = 0;
                    SetEventSearch(kEventCursorValid);
                    FireIfEvents(w, forward, component, start, mapTo + length, false);
                }
            }
            else
            {
                // Backwards through the start: with the range [0, 2], reaching 3.5 gives w = 1.5
                // and 3.5 + 0.5 = 4, where the cycle being left began. The second leg lies one
                // length lower, at 2.
                const double mapTo = t + (stop - w);
                if (FireIfEvents(start, forward, component, start, mapTo, false) && hasEvents())
                {
                    // hasEvents was checked after the first leg's handlers ran, so the size is at
                    // least 1 and the index not negative.
                    m_AnimationEventIndex = int(m_Clip->GetEvents().size()) - 1;
                    SetEventSearch(kEventCursorValid);
                    FireIfEvents(w, forward, component, start, mapTo - length, false);
                }
            }
        }
        else
        {
            FireIfEvents(w, forward, component, start, t - (w - start), false);
        }
        return;
    case kWrapPingPong:
    {
        if (!(length > 0.0f))
        {
            w = start;
            FireIfEvents(w, forward, component, start, t, false);
            return;
        }
        const float a = float(t) - start;
        w = start + (length - std::fabs(a - 2.0f * length * std::floor(a / (2.0f * length)) - length));
        const int oldCycle = PingPongCycle(previousTime, start, length);
        const int newCycle = PingPongCycle(t, start, length);
        // Even cycles run the clip the way the time runs, odd ones against it: forward play in
        // cycle 1 moves down through the clip, backward play in cycle 1 moves up.
        const bool clipForward = forward != (newCycle % 2 != 0);
        if (oldCycle == newCycle)
        {
            FireIfEvents(w, clipForward, component, start, t - (w - start), false);
        }
        else if (clipForward)
        {
            // Turned at the clip's start: back down to it, then up to the new time.
            const double mapTo = m_SyncedSpeed < 0.0f ? (w - start) + t : t - (w - start);
            // mapTo is the play time of the turn: with the range [0, 2], going forward to 4.5
            // gives w = 0.5 and a turn at 4. This leg runs before the turn, so in forward play an
            // event at 0.3 maps to 4 - 0.3 = 3.7.
            if (FireIfEvents(start, false, component, start, mapTo, forward) && hasEvents())
            {
                const bool eventAtStart = m_Clip->GetEvents().front().time == start;
                // An event exactly at the turn belongs to the first leg; starting the second one
                // past it keeps it from firing on both.
                m_AnimationEventIndex = eventAtStart ? 1 : 0;
                SetEventSearch(kEventCursorValid);
                FireIfEvents(w, true, component, stop, mapTo, !forward);
            }
        }
        else
        {
            // Turned at the clip's end: up to it, then back down to the new time.
            const double mapTo = m_SyncedSpeed < 0.0f ? (stop - w) + t : t - (stop - w);
            // Again mapTo is the play time of the turn: with the range [0, 2], going forward to
            // 2.5 gives w = 1.5 and a turn at 2, and an event at 1.8 maps to 2 + (1.8 - 2) = 1.8.
            if (FireIfEvents(stop, true, component, stop, mapTo, !forward) && hasEvents())
            {
                const bool eventAtStop = m_Clip->GetEvents().back().time == stop;
                // Counts from the back: of three events the second leg starts at index 2, or at 1
                // when the last one sits on the turn.
                m_AnimationEventIndex = int(m_Clip->GetEvents().size()) - (eventAtStop ? 2 : 1);
                SetEventSearch(kEventCursorValid);
                FireIfEvents(w, false, component, start, mapTo, forward);
            }
        }
        return;
    }
    default:
        // Fires no events and leaves w at the plain sum, so the time still moves on as in the
        // default mode.
        ErrorString("Unknown wrapMode");
        return;
    }
}
