// The animator's evaluation records that have their initial values here: the per-frame input of
// an evaluation, the avatar's memory from one evaluation to the next, the root-motion record, and
// the playback entries of the evaluated clips; their constructors with those values and the
// selective copy of a motion record. The other evaluation records belong to the passes that
// fill them.
#pragma once

#include "Runtime/AnimatorCore/Float4.h"
#include "Runtime/AnimatorCore/Human.h"
#include "Runtime/AnimatorCore/Xform.h"
#include "Runtime/Transfer/OffsetPtr.h"
#include "Runtime/Transfer/RecordAllocator.h"

#include <cstdint>

struct ControllerMemory;
struct LayerStateRequest;

/// Written by the animator before each evaluation.
struct AvatarEvalInput {
    /// One per controller layer; handed to the state machine of a layer that owns one.
    LayerStateRequest* stateRequests = nullptr;
    /// Seconds of this step.
    float deltaTime = 0.0f;
    /// Match-target index of humanoid leaves, -1 for none.
    int32_t targetIndex = -1;
    /// Normalised match-target time.
    float targetTime = 1.0f;
    /// Scales the pivot correction of the root motion.
    float feetPivotAmount = 1.0f;
    bool stabilizeFeet = false;
    /// The base pose takes the whole layered pose before retargeting.
    bool baseFollowsLayers = false;
};

/// The motion of one evaluation and what it keeps for the next.
struct alignas(16) MotionRecord {
    /// This evaluation's root motion delta.
    xform m_DX;
    xform m_MotionX;
    xform m_MotionStartX;
    xform m_MotionStopX;
    xform m_PrevRootX;
    xform m_PrevLeftFootX;
    xform m_PrevRightFootX;
    xform m_TargetX;
    float m_GravityWeight = 0.0f;
};

/// What an animator keeps from one evaluation to the next.
struct alignas(16) AvatarEvalMemory {
    /// Set while a controller is bound.
    OffsetPtr<ControllerMemory> m_ControllerMemory;
    /// The avatar's root in world space.
    xform m_AvatarX;
    xform m_LeftFootX;
    xform m_RightFootX;
    Float4 m_Pivot;
    float m_PivotWeight = 0.5f;
    bool m_FirstEval = true;
    bool m_SkeletonPoseOutputReady = false;
};

/// One evaluated leaf clip.
struct ClipPlaybackEntry {
    /// Index into the controller's clip list, -1 for none.
    int32_t clip = -1;
    int32_t layerIndex = -1;
    float weight = 0.0f;
    float previousClipTime = 0.0f;
    float clipTime = 0.0f;
    bool reverse = false;
};

// Constructors: the record at the larger of `alignment` and its own alignment, with the initial
// values above; null when the allocator fails. Destroys take the allocator of the create and
// ignore null.

AvatarEvalInput* CreateAvatarEvalInput(plenwick::memory::Allocator& allocator, uint32_t alignment = 4);
/// Frees the request array and the record.
void DestroyAvatarEvalInput(AvatarEvalInput* input, plenwick::memory::Allocator& allocator);
AvatarEvalMemory* CreateAvatarEvalMemory(plenwick::memory::Allocator& allocator, uint32_t alignment = 16);
void DestroyAvatarEvalMemory(AvatarEvalMemory* memory, plenwick::memory::Allocator& allocator);
/// `count` entries of clip -1 and layer -1; null without allocating for 0.
ClipPlaybackEntry* CreateClipPlaybackEntries(plenwick::memory::Allocator& allocator, uint32_t count, uint32_t alignment = 4);
void DestroyClipPlaybackEntries(ClipPlaybackEntry* entries, plenwick::memory::Allocator& allocator);
/// Every transform identity, gravity weight 0.
void InitMotionRecord(MotionRecord& record);

/// Copies the groups the flags select: the delta and gravity weight when `motion` is not 0 or
/// `human` is 1 with the root bit (bit 0) in the mask; the motion, start and stop transforms when
/// `motion` is 1; the previous root and feet when `human` is 1 and the mask holds every leg
/// muscle; the target when `human` is 1 with the root bit. The other groups keep their values.
void CopyMotionRecord(MotionRecord& destination, const MotionRecord& source, int32_t motion, int32_t human,
                      const HumanPoseMask& mask);
