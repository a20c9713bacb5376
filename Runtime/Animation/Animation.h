// The Animation component: plays legacy clips on the hierarchy below its game object. It keeps
// one state per clip of its clip list (plus queued clones), binds the distinct curve targets of
// their clips once into bound slots and, per blend, writes the layered weighted blend of the
// states' curves into them, notifying the topmost animated transforms once. Main thread only.
#pragma once

#include "Runtime/Animation/LegacyCurveBinder.h"
#include "Runtime/Core/Containers/dynamic_array.h"
#include "Runtime/Objects/Behaviour.h"

#include <vector>

class AnimationState;
class Transform;

class Animation : public Behaviour {
public:
    typedef Behaviour Super;
    enum { kClassID = kAnimationClassID };
    /// States the fast blend path caches with 32-bit masks.
    enum { kMaxActiveStates = 32 };
    typedef std::vector<AnimationState*> AnimationStates;

    explicit Animation(MemoryLabel label);
    /// Deletes the states and releases the bound curves.
    ~Animation() override;

    int GetClassID() const override { return kClassID; }
    static int GetClassIDStatic() { return kClassID; }

    // States, in blend order once sorted (layer highest first, then name greatest first).
    int GetStateCount() const { return int(m_AnimationStates.size()); }
    AnimationState* GetStateAtIndex(int index) const { return m_AnimationStates[size_t(index)]; }
    const AnimationStates& GetStates() const { return m_AnimationStates; }
    /// Takes ownership of the state and appends it, taking over its dirty bits; the states are
    /// sorted again before the next blend.
    void AppendState(AnimationState* state);
    /// Deletes the state at `index`; a state that borrowed its curve array loses it and the bound
    /// curves are rebuilt before the next blend.
    void DeleteStateAtIndex(int index);

    /// Blends every enabled, weighted state's curves into the bound targets (rebuilding the bound
    /// curves and the state order first when they are dirty or a target went away), then notifies
    /// the affected transforms.
    void SampleAndBlend();

    const dynamic_array<LegacyBoundCurve>& GetBoundCurves() const { return m_BoundCurves; }
    const dynamic_array<Transform*>& GetAffectedTransforms() const { return m_AffectedTransforms; }
    int GetTransformChangeMask() const { return m_TransformChangeMask; }
    int GetDirtyMask() const { return m_DirtyMask; }
    bool GetAnimatePhysics() const { return m_AnimatePhysics; }

private:
    void ReleaseBoundCurves();
    void RebuildBoundCurves();
    void SortStates();
    /// Fills m_ActiveStates and the bound curves' state masks; false when more than 32 states
    /// are active (the general path then blends).
    bool SelectActiveStates();
    void BlendFast();
    void BlendGeneral();

    int m_WrapMode = 0;
    bool m_PlayAutomatically = true;
    bool m_AnimatePhysics = false;
    bool m_Visible = false;
    int m_CullingType = 0;
    dynamic_array<Transform*> m_AffectedTransforms;
    int m_TransformChangeMask = 0;
    dynamic_array<LegacyBoundCurve> m_BoundCurves;
    AnimationStates m_AnimationStates;
    AnimationState* m_ActiveStates[kMaxActiveStates] = {};
    int m_ActiveStateCount = 0;
    int m_DirtyMask = 0;
};

void RegisterClass_Animation();
