// The Animation component: plays legacy clips on the hierarchy below its game object. It keeps
// one state per clip of its clip list (plus queued clones), is advanced by the animation manager
// while registered (enabled, active, visible or not culled, with states), starts, fades, blends
// and queues its states, binds the distinct curve targets of their clips once into bound slots
// and, per blend, writes the layered weighted blend of the states' curves into them, notifying the
// topmost animated transforms once. Main thread only; event handlers run inside UpdateAnimation and
// may call back into every operation.
#pragma once

#include "Runtime/Animation/LegacyCurveBinder.h"
#include "Runtime/Core/Containers/LinkedList.h"
#include "Runtime/Core/Containers/dynamic_array.h"
#include "Runtime/Core/Strings/EngineString.h"
#include "Runtime/Objects/Behaviour.h"
#include "Runtime/Objects/PPtr.h"
#include "Runtime/Objects/STLAllocator.h"

#include <set>
#include <vector>

class AnimationClip;
class AnimationState;
class Renderer;
class Transform;

/// A queued clone waiting for the states before it to end.
struct QueuedAnimation {
    int playMode = 0;
    float fadeLength = 0.0f;
    AnimationState* state = nullptr;
};

class Animation : public Behaviour {
public:
    typedef Behaviour Super;
    enum { kClassID = kAnimationClassID };
    /// States the fast blend path caches with 32-bit masks.
    enum { kMaxActiveStates = 32 };
    /// Which other states a play fades out: those of the played state's layer, or all.
    enum PlayMode { kStopSameLayer = 0, kPlayQueued = 1, kStopAll = 4 };
    /// When a queued clip starts: after the others complete, or at once.
    enum QueueMode { kCompleteOthers = 0, kPlayNow = 2 };
    enum CullingType { kCullingAlwaysAnimate = 0, kCullingBasedOnRenderers = 1 };
    /// The manager's lists.
    enum { kFrameUpdateList = 0, kFixedUpdateList = 1 };
    // The component's lists are charged to the Animation label.
    typedef std::vector<AnimationState*, LabelledSTLAllocator<AnimationState*, kMemAnimation>> AnimationStates;
    typedef std::vector<PPtr<AnimationClip>, LabelledSTLAllocator<PPtr<AnimationClip>, kMemAnimation>> Animations;
    typedef std::vector<Renderer*, LabelledSTLAllocator<Renderer*, kMemAnimation>> CullingRenderers;
    typedef std::vector<QueuedAnimation, LabelledSTLAllocator<QueuedAnimation, kMemAnimation>> Queue;
    typedef std::set<int, std::less<int>, LabelledSTLAllocator<int, kMemAnimation>> SyncedLayers;

    explicit Animation(MemoryLabel label);
    /// Leaves the culling renderers and the manager, deletes the states, releases the bound curves.
    ~Animation() override;

    int GetClassID() const override { return kClassID; }
    static int GetClassIDStatic() { return kClassID; }
    /// Behaviour's fields, "m_Animation", "m_Animations", "m_WrapMode", "m_PlayAutomatically",
    /// "m_AnimatePhysics", aligned, "m_CullingType" (version 3); culling 2 and 3 read as 1.
    DECLARE_OBJECT_SERIALIZE()

    /// Registers as Behaviour does, watches the culling renderers again and, with play
    /// automatically, plays the default clip when loaded, created or activated in play mode.
    void AwakeAfterLoad(AwakeFromLoadMode mode) override;
    /// Unless `mode` is 1: stops every state, empties the queue and releases the bound curves.
    void Deactivate(int mode) override;
    void AddToManager() override;
    void RemoveFromManager() override;

    // States (built from the clip list by every operation that looks at them).
    /// One state per legacy clip of the clip list, when there are none yet; then registers.
    void BuildAnimationStates();
    /// The first state of that exact name, clones included.
    AnimationState* GetState(const char* name);
    int GetStateCount();
    /// In blend order once sorted (layer highest first, then name greatest first).
    AnimationState* GetStateAtIndex(int index);
    const AnimationStates& GetStates() const { return m_AnimationStates; }
    /// Takes ownership of the state and appends it, taking over its dirty bits; the states are
    /// sorted again before the next blend.
    void AppendState(AnimationState* state);
    /// Deletes the state at `index` (marks it for the update to delete, while an update runs).
    void DeleteStateAtIndex(int index);

    // The clip list.
    /// Entries of the clip list, null references included.
    int GetClipCount() const { return int(m_Animations.size()); }
    const Animations& GetClips() const { return m_Animations; }
    /// Adds the clip (or a copy of frames `firstFrame` to `lastFrame` of it, with a loop frame
    /// when asked) under `newName`, replacing an entry and a state of that name.
    void AddClip(AnimationClip& clip, const char* newName, int firstFrame, int lastFrame, bool addLoopFrame);
    /// Every entry of the clip and every state playing it.
    void RemoveClip(AnimationClip& clip);
    /// Every entry of a clip of that name and every state of that name.
    void RemoveClip(const char* name);
    PPtr<AnimationClip> GetClip() const { return m_Animation; }
    void SetClip(PPtr<AnimationClip> clip) { m_Animation = clip; }

    // Settings.
    int GetWrapMode() const { return m_WrapMode; }
    /// Also the wrap mode of every existing state.
    void SetWrapMode(int mode);
    bool GetPlayAutomatically() const { return m_PlayAutomatically; }
    void SetPlayAutomatically(bool play) { m_PlayAutomatically = play; }
    bool GetAnimatePhysics() const { return m_AnimatePhysics; }
    /// Moves a registered component to the list that now matches.
    void SetAnimatePhysics(bool animatePhysics);
    int GetCullingType() const { return m_CullingType; }
    /// 2 and 3 count as 1; with 1 the component follows its renderers' visibility.
    void SetCullingType(int type);
    bool IsVisible() const { return m_Visible; }
    /// Registers a component that becomes visible and brings it up to date at once.
    void SetVisible(bool visible);
    const CullingRenderers& GetCullingRenderers() const { return m_CullingRenderers; }
    bool IsRegistered() const { return m_ManagerNode.IsInList(); }

    /// One frame: synced layers, every enabled state's clock (firing events), deletion of the
    /// states marked for it, the queue, then the blend (with the last pose of states that stopped).
    void UpdateAnimation(double time);

    // Playback (AnimationPlayback.cpp).
    /// Mode 1 queues the clip; others cross-fade at once. False, with the not-found message, when
    /// no state has the name.
    bool Play(const char* name, int playMode);
    /// Plays the first state of the default clip; false without one.
    bool PlayDefaultAnimation(int playMode);
    void CrossFade(const char* name, float fadeLength, int playMode);
    void Blend(const char* name, float targetWeight, float fadeLength);
    /// The queued clone, or null.
    AnimationState* CrossFadeQueued(const char* name, float fadeLength, int queueMode, int playMode);
    AnimationState* PlayQueued(const char* name, int queueMode, int playMode);
    /// Stops every state and empties the queue; clones that never started are deleted.
    void Stop();
    /// Stops the states of that name and the clones made from them.
    void Stop(const char* name);
    void Rewind();
    /// The state of that exact name only.
    void Rewind(const char* name);
    /// Blends the states as they are, without advancing time.
    void Sample();
    /// Whether any state is enabled.
    bool IsPlaying() const;
    /// Whether the named state, or a queued clone made from it, is enabled.
    bool IsPlaying(const char* name);
    /// The layer's states move in step from now on.
    void SyncLayer(int layer);
    const Queue& GetQueue() const { return m_Queue; }

    void CrossFadeState(AnimationState& state, float fadeLength, int playMode, bool clearQueue);
    void BlendState(AnimationState& state, float targetWeight, float fadeLength);
    AnimationState* QueueCrossFadeState(AnimationState& state, float fadeLength, int queueMode, int playMode);
    void PlayState(AnimationState& state, int playMode);
    /// Starts the queued clones whose turn came; true when one started.
    bool ProcessQueue();

    /// Blends every enabled, weighted state's curves into the bound targets (rebuilding the bound
    /// curves and the state order first when they are dirty or a target went away), then notifies
    /// the affected transforms.
    void SampleAndBlend();

    const dynamic_array<LegacyBoundCurve>& GetBoundCurves() const { return m_BoundCurves; }
    const dynamic_array<Transform*>& GetAffectedTransforms() const { return m_AffectedTransforms; }
    int GetTransformChangeMask() const { return m_TransformChangeMask; }
    int GetDirtyMask() const { return m_DirtyMask; }
    ListNode<Animation>& GetManagerNode() { return m_ManagerNode; }

private:
    void ReleaseBoundCurves();
    void RebuildBoundCurves();
    void SortStates();
    /// Fills m_ActiveStates and the bound curves' state masks; false when more than 32 states
    /// are active (the general path then blends).
    bool SelectActiveStates();
    void BlendFast();
    void BlendGeneral();

    /// Deletes the state now, handing its borrowed curve arrays back to the rebuild.
    void EraseState(int index);
    AnimationState* NewClipState(AnimationClip& clip, const EngineString& name, double time);
    /// The state's index, or -1.
    int FindState(const AnimationState* state) const;
    void DropQueueEntriesOf(const AnimationState* state);
    void SyncLayerStates(int layer);
    /// True when the not-found message was logged.
    AnimationState* FindStateForPlay(const char* name);
    void ReportNotAttached(const AnimationState& state);

    void RebuildCullingRenderers();
    void ClearCullingRenderers();
    bool AnyCullingRendererVisible() const;
    static void CullingRendererEvent(void* userData, Object* object, int eventCode);

    int m_WrapMode = 0;
    bool m_PlayAutomatically = true;
    bool m_AnimatePhysics = false;
    bool m_Visible = false;
    int m_CullingType = kCullingAlwaysAnimate;
    dynamic_array<Transform*> m_AffectedTransforms;
    int m_TransformChangeMask = 0;
    CullingRenderers m_CullingRenderers;
    dynamic_array<LegacyBoundCurve> m_BoundCurves;
    AnimationStates m_AnimationStates;
    AnimationState* m_ActiveStates[kMaxActiveStates] = {};
    int m_ActiveStateCount = 0;
    int m_DirtyMask = 0;
    ListNode<Animation> m_ManagerNode;
    SyncedLayers m_SyncedLayers;
    PPtr<AnimationClip> m_Animation;
    Animations m_Animations;
    Queue m_Queue;
    /// While above 0 an update walks the states: deletions only mark them.
    int m_UpdateDepth = 0;
};

void RegisterClass_Animation();
/// The class hooks of class 111: registration; the clip-changed callback, the animation manager
/// with its loop hook and network provider, and the field-name aliases at initialisation; their
/// removal at clean-up.
void AddClassHook_Animation();
