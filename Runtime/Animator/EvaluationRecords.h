// The records an animator's evaluation works on: the per-frame input, the output, the memory kept
// from one evaluation to the next (the avatar's, the controller's, one per state machine), the
// scratch workspaces with the per-leaf slots, the clip sampling memory and the binding set the
// passes read; the constructors of the records with initial values of their own and the selective
// copy of a motion record. The creation of the others is in EvaluationRecordCreation.h. An
// animator's records are written only by the job that evaluates it.
#pragma once

#include "Runtime/AnimatorCore/BlendTree.h"
#include "Runtime/AnimatorCore/ClipSampler.h"
#include "Runtime/AnimatorCore/Float4.h"
#include "Runtime/AnimatorCore/Human.h"
#include "Runtime/AnimatorCore/Skeleton.h"
#include "Runtime/AnimatorCore/StateMachine.h"
#include "Runtime/AnimatorCore/ValueArray.h"
#include "Runtime/AnimatorCore/Xform.h"
#include "Runtime/Transfer/OffsetPtr.h"
#include "Runtime/Transfer/RecordAllocator.h"

#include <cstdint>

struct AnimationSet;
struct AvatarConstant;
struct ControllerConstant;
struct ControllerEvalWorkspace;
struct ControllerMemory;

/// A layer's request to its state machine: the goto-state record of the state-machine core.
typedef GotoStateInfo LayerStateRequest;

/// Written by the animator before each evaluation. It holds what the passes read and no field
/// that nothing reads or names.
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

/// The values, motion and human pose of a blend source: a layer's result, or the pose a
/// transition was blending from when it was interrupted.
struct BlendingState {
    OffsetPtr<ValueArray> m_DynamicValuesBlending;
    /// Which of the values are valid.
    OffsetPtr<ValueMask> m_DynamicValuesBlendingMask;
    OffsetPtr<MotionRecord> m_MotionBlending;
    OffsetPtr<HumanPose> m_HumanPoseBlending;
    float m_BlendFactor = 0.0f;
};

/// What a bound controller keeps from one evaluation to the next.
struct ControllerMemory {
    uint32_t m_StateMachineCount = 0;
    /// One per state machine, in the controller's order.
    OffsetPtr<OffsetPtr<StateMachineMemory>> m_StateMachineMemory;
    uint32_t m_LayerCount = 0;
    /// One per layer, held inline.
    OffsetPtr<BlendingState> m_InteruptedTransitionsBlendingStateArray;
    /// Current weight of each layer.
    OffsetPtr<float> m_LayerWeights;
    /// The controller's parameter values.
    OffsetPtr<ValueArray> m_Values;
};

/// What an evaluation produces.
struct AvatarEvalOutput {
    /// One per animated value, in the order of the binding set's value constant.
    ValueArray* values = nullptr;
    /// The avatar skeleton's pose, when it has nodes and the avatar is humanoid or the animator
    /// has no transform hierarchy.
    SkeletonPose* skeletonPose = nullptr;
    /// With a humanoid avatar or a root-motion bone.
    MotionRecord* motion = nullptr;
    /// Humanoid: layer 0 and the layers whose body mask holds the root.
    HumanPose* basePose = nullptr;
    /// Humanoid: every layer.
    HumanPose* humanPose = nullptr;
};

/// Per avatar-skeleton node, the value slots of its position, rotation and scale; -1 for a part
/// no clip animates.
struct SkeletonNodeValueIndices {
    int32_t position = -1;
    int32_t rotation = -1;
    int32_t scale = -1;
};

struct SkeletonNodeValueMap {
    uint32_t nodeCount = 0;
    SkeletonNodeValueIndices* nodes = nullptr;
};

/// What one animator binds: its animated values with their defaults, their place on the avatar
/// skeleton, and the shared constants. Read-only while the animator evaluates.
struct AnimatorBindingSet {
    ValueArrayConstant* valueConstant = nullptr;
    ValueArray* defaultValues = nullptr;
    /// Null when the avatar has no skeleton.
    SkeletonNodeValueMap* skeletonValueMap = nullptr;
    /// Per layer, 1 when its skeleton mask lets the root-motion bone through.
    uint8_t* layerRootBoneFlags = nullptr;
    const AvatarConstant* avatar = nullptr;
    const ControllerConstant* controller = nullptr;
    const AnimationSet* animationSet = nullptr;
};

/// Per clip of an animation set its sampling memory (null for a clip without muscle clip), and the
/// sample buffer all of them share.
struct AnimationSetMemory {
    uint32_t clipCount = 0;
    ClipSampleState** clipMemories = nullptr;
    ClipSampleBuffer* clipOutput = nullptr;
};

/// One result slot per leaf a layer evaluates: parallel arrays of `count` entries.
struct BlendNodeSlots {
    uint32_t count = 0;
    ValueArray** values = nullptr;
    /// Null without motion (neither humanoid nor a root-motion bone).
    MotionRecord** motions = nullptr;
    /// Null when not humanoid.
    HumanPose** humanPoses = nullptr;
    float* weights = nullptr;
};

/// Scratch of the avatar side of an evaluation.
struct alignas(16) AvatarEvalWorkspace {
    /// Poses of the human skeleton; humanoid only.
    SkeletonPose* humanLocalPose = nullptr;
    SkeletonPose* humanGlobalPose = nullptr;
    SkeletonPose* humanWorkPose = nullptr;
    /// Local and global poses of the root-motion chain; generic avatars with a root-motion bone.
    SkeletonPose* rootMotionLocalPose = nullptr;
    SkeletonPose* rootMotionGlobalPose = nullptr;
    /// The reference pose of additive human clips; humanoid only.
    HumanPose* referencePose = nullptr;
    ControllerEvalWorkspace* controllerWorkspace = nullptr;
    /// The avatar's root moved by this evaluation's root motion.
    xform predictedAvatarX;
    /// Left-foot translation and rotation speeds, then the right foot's.
    Float4 footSpeeds;
    /// Some evaluated state has IK on feet.
    bool feetIKRequested = false;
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

/// Scratch of the controller side of an evaluation, made with the controller binding.
struct ControllerEvalWorkspace {
    /// One per state machine.
    StateMachineWorkspace** stateMachineWorkspaces = nullptr;
    StateMachineOutput** stateMachineOutputs = nullptr;
    uint32_t stateMachineCount = 0;
    /// Per motion set, its weight in the timing of the state machine being evaluated.
    float* motionSetWeights = nullptr;
    BlendNodeSlots* nodeSlots = nullptr;
    /// The current layer's values, motion and human pose; mask and blend factor unused.
    BlendingState layerResult;
    uint32_t playbackCount = 0;
    uint32_t playbackCapacity = 0;
    ClipPlaybackEntry* playbackEntries = nullptr;
    /// Start and stop values of the clip being evaluated.
    ValueArray* clipStartValues = nullptr;
    ValueArray* clipStopValues = nullptr;
    /// The values the clip being evaluated writes, the current layer writes, and no layer has
    /// written yet in this evaluation.
    ValueMask* clipMask = nullptr;
    ValueMask* layerMask = nullptr;
    ValueMask* unwrittenMask = nullptr;
    /// The clip lengths the state machines' blend trees weigh durations with, by clip index.
    float* clipLengths = nullptr;
    BlendTreeContext blendTreeContext{nullptr, 0};
    bool ikPassRequested = false;
    bool skeletonOutputPending = false;
    /// The output jobs of this frame invalidated every transform below the animator's own, so
    /// that the main thread has nothing to send.
    bool transformsInvalidated = false;
    /// The first-pass job applies the built-in root motion: set before the job, cleared by it
    /// when the main thread must apply the motion after all.
    bool rootMotionInJob = false;
    /// The first-pass job sets the avatar to where the transform stands: the animator has no
    /// root motion to apply and nothing between the jobs and the main thread's root-motion step
    /// moves transforms, so nothing of that step is left for the main thread.
    bool followInJob = false;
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
