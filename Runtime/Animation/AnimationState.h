// The playback record of one clip inside one animation component: its clock (play time, the time
// folded into the clip's range, speed, weight and fades, end-of-clip fade-out and stop), its
// event cursor, its layer and name, the link to its clip and the per-state array of the owner's
// bound curves. A plain record (no class ID, never stored) that its owner creates and alone
// deletes. Main thread only; event handlers run inside AdvanceClock and may call back into it.
#pragma once

#include "Runtime/Core/Containers/LinkedList.h"
#include "Runtime/Core/Curves/AnimationCurve.h"
#include "Runtime/Core/Strings/EngineString.h"
#include "Runtime/Mono/ScriptingTypes.h"

#include <cstdint>
#include <utility>

class AnimationClip;
class Component;

/// `t` folded into [start, stop] by `mode`: once and clamp forever clamp, loop folds into
/// [start, stop), ping-pong runs back and forth, the default and unknown modes leave it. A range
/// without length folds loop and ping-pong times to its start.
float FoldTimeIntoRange(float t, float start, float stop, int mode);

/// States at or below this weight do not blend.
inline constexpr float kMinimumBlendWeight = 0.0001f;

/// True for the wrap modes whose playback ends at the clip's end: the default and once.
inline bool WrapModeEndsByItself(int mode) { return mode == kWrapDefault || mode == kWrapOnce; }

/// The direction a speed plays in: 1, -1 or 0.
inline int SpeedSign(float speed) { return speed > 0.0f ? 1 : (speed < 0.0f ? -1 : 0); }

class AnimationState {
public:
    enum Flag : uint16_t {
        kFading = 0x1,
        kEnabled = 0x2,
        kStopWhenFaded = 0x4,
        kAutoCleanup = 0x8,
        kOwnsCurves = 0x10,
        kFadingOutAtEnd = 0x20,
        kMarkedForDeletion = 0x40,
        kClipHasEvents = 0x80,
        kQueuedClone = 0x100,
        /// The event cursor's search state (see EventSearch).
        kEventSearchMask = 0x600
    };
    /// Values of the event-search bits.
    enum EventSearch : uint16_t {
        /// The cursor index is valid.
        kEventCursorValid = 0,
        /// Locate the cursor again from the wrapped time.
        kEventCursorLocate = 0x200,
        /// Located: no event lies ahead in the direction of play.
        kEventCursorNoneAhead = 0x400,
        /// A handler reversed the direction at speed 0; the cursor stays on its event.
        kEventCursorParked = 0x600
    };
    enum DirtyBit { kDirtyBoundCurves = 1, kDirtyStateOrder = 2 };

    AnimationState();
    /// Unlinks from the clip, releases owned curves and detaches the script wrapper.
    ~AnimationState();
    AnimationState(const AnimationState&) = delete;
    AnimationState& operator=(const AnimationState&) = delete;

    /// Starts the record over for `clip` (may be null): linked into the clip's states, its range
    /// and has-events flag copied, weight 0, speed 1, layer 0, time 0, disabled.
    void Init(const EngineString& name, AnimationClip* clip, double globalTime, int wrapMode, bool isClone);
    /// A new disabled state "<name> - Queued Clone" of the source's clip at the time manager's
    /// time, with the source's wrap mode and layer, borrowing its curve array. Appending it to
    /// the component's states is the component's part.
    static AnimationState* CreateQueuedClone(const AnimationState& source);
    /// The clip changed (re-read its range and events) or is being destroyed (null: forget it).
    void OnClipChanged(AnimationClip* clip);

    // The clock.
    void SetTime(float time);
    void SetWrapMode(int mode);
    void SetSpeed(float speed);
    /// Enabling resets the last global time to now, so time spent disabled is not played.
    void SetEnabled(bool enabled);
    /// Ends any fade; `stopWhenFaded` is kept for the next one.
    void SetWeightImmediate(float weight, bool stopWhenFaded);
    void SetFadeOutLength(float length) { m_FadeOutLength = length; }
    /// Fades the weight to `target` over `length` seconds (at once for 0.001 or less); a running
    /// fade to the same target keeps its speed when that is faster.
    void FadeTo(float target, float length, bool stopWhenFaded);
    /// Disables with time 0, keeping the weight; an enabled auto-cleanup state is marked for
    /// deletion.
    void Stop();
    /// Advances to `globalTime`, firing the clip's events on the component's game object and
    /// running the fades; true when the state stopped at the end of a fade in this call.
    bool AdvanceClock(double globalTime, Component& component);
    /// Fires the pending events from the cursor up to `end` in the given direction; A and B map a
    /// wrapped event time back to play time (B + (t − A), or B − (t − A) when negated) for a
    /// handler that reverses the direction. False when a handler changed the time or direction.
    bool FireEventsUpTo(float end, bool forward, Component& component, float mapFrom, double mapTo, bool negate);

    // The owner's bound curves: one entry per bound curve, this state's clip curve for it or null.
    /// `count` null entries, owned.
    void AllocateCurves(int count);
    /// Frees owned entries; a borrowed array is only dropped.
    void ReleaseCurves();
    /// Borrows the source's array until the next rebuild.
    void CopyCurvesFrom(const AnimationState& source);
    const void** GetCurves() const { return m_Curves; }

    /// The managed AnimationState for this record, made and pinned on first demand; null when
    /// the scripting layer has no such class.
    ScriptingObjectPtr GetScriptingWrapper();

    float GetTime() const { return float(m_Time); }
    double GetPreciseTime() const { return m_Time; }
    float GetWrappedTime() const { return m_WrappedTime; }
    float GetSpeed() const { return m_Speed; }
    float GetSyncedSpeed() const { return m_SyncedSpeed; }
    void SetSyncedSpeed(float speed) { m_SyncedSpeed = speed; }
    /// The stop time of the clip's range.
    float GetLength() const { return m_ClipRange.second; }
    std::pair<float, float> GetClipRange() const { return m_ClipRange; }
    AnimationClip* GetClip() const { return m_Clip; }
    const EngineString& GetName() const { return m_Name; }
    const EngineString& GetParentName() const { return m_ParentName; }
    bool IsEnabled() const { return (m_Flags & kEnabled) != 0; }
    bool IsFading() const { return (m_Flags & kFading) != 0; }
    bool HasFlag(uint16_t flag) const { return (m_Flags & flag) == flag; }
    void SetFlag(uint16_t flag, bool set) { m_Flags = set ? uint16_t(m_Flags | flag) : uint16_t(m_Flags & ~flag); }
    uint16_t GetEventSearch() const { return uint16_t(m_Flags & kEventSearchMask); }
    int GetEventIndex() const { return m_AnimationEventIndex; }
    float GetWeight() const { return m_Weight; }
    float GetTargetWeight() const { return m_TargetWeight; }
    float GetFadeSpeed() const { return m_FadeSpeed; }
    float GetStopTime() const { return m_StopTime; }
    float GetFadeOutLength() const { return m_FadeOutLength; }
    float GetTimeAtStop() const { return m_TimeAtStop; }
    float GetWeightAtStop() const { return m_WeightAtStop; }
    void SetWeightAtStop(float weight) { m_WeightAtStop = weight; }
    /// For the final sample of a state that faded out: the wrapped time and the time it stopped
    /// at trade places (a second call restores them).
    void SwapWrappedTimeAndTimeAtStop() { std::swap(m_WrappedTime, m_TimeAtStop); }
    int GetWrapMode() const { return m_WrapMode; }
    int GetLayer() const { return m_Layer; }
    void SetLayer(int layer) { m_Layer = layer; }
    int GetDirtyMask() const { return m_DirtyMask; }
    void SetDirtyMask(int mask) { m_DirtyMask = mask; }
    double GetLastGlobalTime() const { return m_LastGlobalTime; }

private:
    void SetEventSearch(uint16_t search) { m_Flags = uint16_t((m_Flags & ~kEventSearchMask) | search); }
    void UpdateStopTime();
    bool StepFade(float deltaTime, bool finishNow);
    bool UpdateFading(float deltaTime);
    /// FireEventsUpTo when the clip's events may fire; true (nothing interrupted) otherwise.
    bool FireIfEvents(float end, bool forward, Component& component, float mapFrom, double mapTo, bool negate);
    /// Step 4 of the advance: the wrapped time `wrapped` for play time `time`, firing what was passed.
    void AdvanceWrapped(double time, double previousTime, float& wrapped, Component& component);

    ScriptingGCHandle m_ScriptingHandle = 0;
    const void** m_Curves = nullptr;
    float m_Weight = 0.0f;
    float m_WrappedTime = 0.0f;
    double m_Time = 0.0;
    double m_LastGlobalTime = 0.0;
    int m_Layer = 0;
    float m_Speed = 1.0f;
    float m_SyncedSpeed = 1.0f;
    float m_StopTime = 0.0f;
    float m_FadeOutLength = 0.0f;
    float m_TargetWeight = 0.0f;
    uint16_t m_Flags = 0;
    int m_AnimationEventIndex = -1;
    int m_DirtyMask = 0;
    int m_WrapMode = kWrapDefault;
    float m_FadeSpeed = 0.0f;
    float m_TimeAtStop = 0.0f;
    float m_WeightAtStop = 0.0f;
    std::pair<float, float> m_ClipRange{0.0f, 0.0f};
    AnimationClip* m_Clip = nullptr;
    ListNode<AnimationState> m_ClipNode;
    EngineString m_Name;
    EngineString m_ParentName;
};

/// The clip-changed callback the animation module installs: every state of the list re-reads
/// the clip, or loses it when the clip is null (being destroyed) and leaves the list.
void OnAnimationClipChanged(AnimationClip* clip, List<AnimationState>& states);
