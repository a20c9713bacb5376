/*
 * Allocates and frees the records an animator evaluates with: workspaces, outputs, clip sampling
 * memory and the controller's memory. The avatar decides which optional parts are made (human,
 * root motion bone), the controller and animation set decide the array sizes, and parts not needed
 * stay null. Each create function starts from a zeroed record, sets a count before making the
 * arrays it describes, and stores each allocation in the record at once. On failure it can
 * therefore pass the half-made record to its own destroy function and return null. A destroy
 * function needs the allocator that made the record.
 */
#include "Runtime/Animator/EvaluationRecordCreation.h"

#include "Runtime/Animation/ClipMuscleConstant.h"
#include "Runtime/Animator/AnimationSet.h"
#include "Runtime/Animator/AvatarConstant.h"
#include "Runtime/Animator/ControllerConstant.h"
#include "Runtime/Animator/MuscleClipPose.h"

using plenwick::memory::Allocator;
using plenwick::memory::NewRecordArray;

namespace {
/// A record of T made by its constructor (zeroed first), or null.
template <class T>
T* NewRecord(Allocator& allocator)
{
    // A single record is an array of one, so single records and arrays are both given back with
    // one Deallocate, and FreeRecord serves for either.
    return NewRecordArray<T>(allocator, 1);
}

// Gives back the memory only: no destructor runs and nothing the record points to is freed, so its
// parts have to be released first. Null is allowed, which lets the destroy functions pass parts
// that were never made.
template <class T>
void FreeRecord(T* record, Allocator& allocator)
{
    if (record != nullptr)
        allocator.Deallocate(record);
}

// An index of -1 marks an avatar without a root motion bone.
bool HasRootMotionBone(const AvatarConstant& avatar)
{
    return avatar.m_RootMotionBoneIndex != -1;
}

/// Whether the blend sources and slots carry a motion record.
bool NeedsMotion(const AvatarConstant& avatar)
{
    return AvatarConstantIsHuman(avatar) || HasRootMotionBone(avatar);
}

// May be null for an entry the controller leaves empty; callers test for that and leave the
// matching slot null. The index must be below the state machine count.
const StateMachineConstant* Machine(const ControllerConstant& controller, uint32_t index)
{
    return controller.m_StateMachineArray[index].Get();
}

/// Values and mask, then a motion record and a human pose as the avatar needs them; false when an
/// allocation failed (what was made stays in the state for its destroy).
bool FillBlendingState(BlendingState& state, const ValueArrayConstant& values, bool withMask, bool withMotion,
                       bool humanoid, Allocator& allocator)
{
    ValueArray* array = CreateValueArray(values, allocator);
    // Stored before the test for null, here and for the parts below, so the state already owns
    // whatever was made when a later allocation fails.
    state.m_DynamicValuesBlending.Set(array);
    if (array == nullptr)
        return false;
    // The layers' interrupted-transition states ask for a mask; the workspace's layer result does
    // not, as the workspace holds its layer mask separately.
    if (withMask)
    {
        ValueMask* mask = CreateValueMask(values, allocator);
        state.m_DynamicValuesBlendingMask.Set(mask);
        if (mask == nullptr)
            return false;
    }
    if (withMotion)
    {
        MotionRecord* motion = NewRecord<MotionRecord>(allocator);
        state.m_MotionBlending.Set(motion);
        if (motion == nullptr)
            return false;
    }
    if (humanoid)
    {
        HumanPose* pose = NewRecord<HumanPose>(allocator);
        state.m_HumanPoseBlending.Set(pose);
        if (pose == nullptr)
            return false;
    }
    return true;
}

// Frees the parts in the reverse of the order they were made, but not the state itself, which lies
// by value in an array or in the workspace. The pointers are set to null afterwards, so the state
// no longer refers to freed records.
void ClearBlendingState(BlendingState& state, Allocator& allocator)
{
    FreeRecord(state.m_HumanPoseBlending.Get(), allocator);
    FreeRecord(state.m_MotionBlending.Get(), allocator);
    DestroyValueMask(state.m_DynamicValuesBlendingMask.Get(), allocator);
    DestroyValueArray(state.m_DynamicValuesBlending.Get(), allocator);
    state.m_HumanPoseBlending.Set(nullptr);
    state.m_MotionBlending.Set(nullptr);
    state.m_DynamicValuesBlendingMask.Set(nullptr);
    state.m_DynamicValuesBlending.Set(nullptr);
}

/// The number of curves SampleClip writes for a memory made for `curveCount` curves: every
/// streamed and dense curve, and the constant ones the memory copies.
uint32_t SampledCurveCount(const Clip& clip, const ClipSampleState& state)
{
    // Added in 64 bits and capped, because a wrapped sum would ask for a buffer smaller than what
    // SampleClip writes. With 10 streamed, 5 dense and 3 copied constant curves the count is 18.
    const uint64_t count =
        uint64_t(clip.m_StreamedClip.curveCount) + clip.m_DenseClip.m_CurveCount + state.m_ConstantCurveCount;
    return count > 0xFFFFFFFFu ? 0xFFFFFFFFu : uint32_t(count);
}
} // namespace

AvatarEvalWorkspace* CreateAvatarEvalWorkspace(const AvatarConstant& avatar, Allocator& allocator)
{
    AvatarEvalWorkspace* workspace = NewRecord<AvatarEvalWorkspace>(allocator);
    if (workspace == nullptr)
        return nullptr;
    bool made = true;
    if (AvatarConstantIsHuman(avatar))
    {
        // A human avatar without an avatar skeleton still gets a workspace, but all its poses stay
        // null.
        if (avatar.m_AvatarSkeleton.Get() != nullptr)
        {
            const Skeleton& skeleton = *avatar.m_Human->m_Skeleton;
            // The chain stops at the first failed allocation. The fields after it keep the null
            // they got from the zeroed record, so the destroy below sees only what was made.
            made = (workspace->humanLocalPose = AllocatePose(skeleton, allocator)) != nullptr &&
                   (workspace->humanGlobalPose = AllocatePose(skeleton, allocator)) != nullptr &&
                   (workspace->humanWorkPose = AllocatePose(skeleton, allocator)) != nullptr &&
                   (workspace->referencePose = NewRecord<HumanPose>(allocator)) != nullptr;
        }
    }
    else if (HasRootMotionBone(avatar) && avatar.m_RootMotionSkeleton.Get() != nullptr)
    {
        // Reached only for an avatar that is not human: a human one gets no root motion poses
        // here, even if it has a root motion bone.
        const Skeleton& chain = *avatar.m_RootMotionSkeleton;
        made = (workspace->rootMotionLocalPose = AllocatePose(chain, allocator)) != nullptr &&
               (workspace->rootMotionGlobalPose = AllocatePose(chain, allocator)) != nullptr;
    }
    if (!made)
    {
        DestroyAvatarEvalWorkspace(workspace, allocator);
        return nullptr;
    }
    return workspace;
}

void DestroyAvatarEvalWorkspace(AvatarEvalWorkspace* workspace, Allocator& allocator)
{
    if (workspace == nullptr)
        return;
    // The poses and the reference pose are owned by the workspace and go before it, since their
    // pointers are read from it.
    ReleasePose(workspace->rootMotionGlobalPose, allocator);
    ReleasePose(workspace->rootMotionLocalPose, allocator);
    FreeRecord(workspace->referencePose, allocator);
    ReleasePose(workspace->humanWorkPose, allocator);
    ReleasePose(workspace->humanGlobalPose, allocator);
    ReleasePose(workspace->humanLocalPose, allocator);
    allocator.Deallocate(workspace);
}

AvatarEvalOutput* CreateAvatarEvalOutput(const AvatarConstant& avatar, bool hasTransformHierarchy, Allocator& allocator)
{
    AvatarEvalOutput* output = NewRecord<AvatarEvalOutput>(allocator);
    if (output == nullptr)
        return nullptr;
    // Here a human counts whatever the size of its skeleton.
    const bool hasHuman = avatar.m_Human.Get() != nullptr;
    const Skeleton* skeleton = avatar.m_AvatarSkeleton.Get();
    bool made = true;
    // A human avatar gets a skeleton pose whenever its skeleton has nodes. One without a human
    // gets it only when there is no transform hierarchy. A missing or empty skeleton means no pose
    // in either case.
    if (skeleton != nullptr && skeleton->m_NodeCount > 0 && (hasHuman || !hasTransformHierarchy))
        made = (output->skeletonPose = AllocatePose(*skeleton, allocator)) != nullptr;
    // The test is on m_Human, not on AvatarConstantIsHuman as in NeedsMotion, so the output may
    // carry a motion record where the blend slots have none.
    if (made && (hasHuman || HasRootMotionBone(avatar)))
        made = (output->motion = NewRecord<MotionRecord>(allocator)) != nullptr;
    if (made && hasHuman)
        made = (output->basePose = NewRecord<HumanPose>(allocator)) != nullptr &&
               (output->humanPose = NewRecord<HumanPose>(allocator)) != nullptr;
    if (!made)
    {
        DestroyAvatarEvalOutput(output, allocator);
        return nullptr;
    }
    return output;
}

void DestroyAvatarEvalOutput(AvatarEvalOutput* output, Allocator& allocator)
{
    if (output == nullptr)
        return;
    FreeRecord(output->humanPose, allocator);
    FreeRecord(output->basePose, allocator);
    FreeRecord(output->motion, allocator);
    ReleasePose(output->skeletonPose, allocator);
    allocator.Deallocate(output);
}

AnimationSetMemory* CreateAnimationSetMemory(const AnimationSet& set, int32_t useBoundCurveCount, Allocator& allocator)
{
    AnimationSetMemory* memory = NewRecord<AnimationSetMemory>(allocator);
    if (memory == nullptr)
        return nullptr;
    // The destroy function walks the clip memories by this count, so it is set before anything can
    // fail.
    memory->clipCount = set.clipCount;
    bool made = NewRecordArray(allocator, set.clipCount, memory->clipMemories);
    uint32_t largest = 0;
    for (uint32_t i = 0; made && i < set.clipCount; ++i)
    {
        const AnimationSetClip& entry = set.clipBindings[i];
        const Clip* curves = entry.muscleClip != nullptr ? entry.muscleClip->m_Clip.Get() : nullptr;
        // The entry stays null instead of being dropped, so a clip's index in the set is also its
        // index in clipMemories.
        if (curves == nullptr)
            continue;
        // Only the value 1 selects the bound count; any other value samples with all the curves of
        // the clip.
        const uint32_t count = useBoundCurveCount == 1 ? entry.curveCount : ClipCurveCount(*entry.muscleClip);
        ClipSampleState* state = CreateClipSampleState(*curves, count, allocator);
        memory->clipMemories[i] = state;
        made = state != nullptr;
        // The buffer also takes the streamed and dense curves a bound count leaves out: SampleClip
        // writes all of them.
        const uint32_t sampled = made ? SampledCurveCount(*curves, *state) : 0;
        // With a bound count of 4 and a clip of 6 streamed and 2 dense curves, 8 entries are
        // needed. With a bound count of 12 and 8 sampled curves, it is 12.
        const uint32_t needed = sampled > count ? sampled : count;
        if (needed > largest)
            largest = needed;
    }
    // All clips share this one buffer, sized for the neediest of them, so sampling a clip
    // overwrites the values of the one before.
    if (made)
        made = (memory->clipOutput = CreateClipSampleBuffer(largest, allocator)) != nullptr;
    if (!made)
    {
        DestroyAnimationSetMemory(memory, allocator);
        return nullptr;
    }
    return memory;
}

void DestroyAnimationSetMemory(AnimationSetMemory* memory, Allocator& allocator)
{
    if (memory == nullptr)
        return;
    DestroyClipSampleBuffer(memory->clipOutput, allocator);
    // The count is set before the array exists, so after a failed array allocation it can be above
    // 0 while the array is null.
    if (memory->clipMemories != nullptr)
        for (uint32_t i = memory->clipCount; i-- > 0;)
            DestroyClipSampleState(memory->clipMemories[i], allocator);
    FreeRecord(memory->clipMemories, allocator);
    allocator.Deallocate(memory);
}

ControllerMemory* CreateControllerMemory(const ControllerConstant& controller, const AvatarConstant& avatar,
                                         const AnimationSet&, const ValueArrayConstant& values, Allocator& allocator)
{
    ControllerMemory* memory = NewRecord<ControllerMemory>(allocator);
    if (memory == nullptr)
        return nullptr;
    // Both counts are set first because DestroyControllerMemory uses them to walk the arrays, also
    // after a partial build.
    memory->m_StateMachineCount = controller.m_StateMachineArray.count;
    memory->m_LayerCount = controller.m_LayerArray.count;
    bool made = true;

    OffsetPtr<StateMachineMemory>* machines = nullptr;
    made = NewRecordArray(allocator, memory->m_StateMachineCount, machines);
    // The array is attached before its entries are made, so a failure halfway through the loop
    // still leaves the finished machines within reach of the destroy function.
    memory->m_StateMachineMemory.Set(machines);
    for (uint32_t s = 0; made && s < memory->m_StateMachineCount; ++s)
        if (const StateMachineConstant* machine = Machine(controller, s))
        {
            StateMachineMemory* machineMemory = CreateStateMachineMemory(*machine, allocator);
            machines[s].Set(machineMemory);
            made = machineMemory != nullptr;
        }

    float* weights = nullptr;
    made = made && NewRecordArray(allocator, memory->m_LayerCount, weights);
    memory->m_LayerWeights.Set(weights);
    for (uint32_t i = 0; made && i < memory->m_LayerCount; ++i)
    {
        const LayerConstant* layer = controller.m_LayerArray[i].Get();
        // A missing layer gets weight 0.
        weights[i] = layer != nullptr ? layer->m_DefaultWeight : 0.0f;
    }

    if (made)
        if (const ValueArrayConstant* parameters = controller.m_Values.Get())
        {
            // Laid out by the controller's own parameter table, not by `values`, which describes
            // the animated values of the blending states below. The defaults are copied over the
            // new array when the controller has them.
            ValueArray* parameterValues = CreateValueArray(*parameters, allocator);
            memory->m_Values.Set(parameterValues);
            made = parameterValues != nullptr;
            if (made && controller.m_DefaultValues.Get() != nullptr)
                CopyValueArray(*controller.m_DefaultValues, *parameterValues);
        }

    BlendingState* states = nullptr;
    made = made && NewRecordArray(allocator, memory->m_LayerCount, states);
    memory->m_InteruptedTransitionsBlendingStateArray.Set(states);
    const bool humanoid = AvatarConstantIsHuman(avatar);
    // Each layer gets its own full set with a mask. The motion condition is the one NeedsMotion
    // tests, written out because `humanoid` is already known.
    for (uint32_t i = 0; made && i < memory->m_LayerCount; ++i)
        made = FillBlendingState(states[i], values, true, humanoid || HasRootMotionBone(avatar), humanoid, allocator);

    if (!made)
    {
        DestroyControllerMemory(memory, allocator);
        return nullptr;
    }
    return memory;
}

void DestroyControllerMemory(ControllerMemory* memory, Allocator& allocator)
{
    if (memory == nullptr)
        return;
    // The states lie by value in one allocation: each is emptied in place, then the array is freed
    // once. The last to be made goes first.
    if (BlendingState* states = memory->m_InteruptedTransitionsBlendingStateArray.Get())
    {
        for (uint32_t i = memory->m_LayerCount; i-- > 0;)
            ClearBlendingState(states[i], allocator);
        allocator.Deallocate(states);
    }
    DestroyValueArray(memory->m_Values.Get(), allocator);
    FreeRecord(memory->m_LayerWeights.Get(), allocator);
    if (OffsetPtr<StateMachineMemory>* machines = memory->m_StateMachineMemory.Get())
    {
        // The entries are offset pointers to separate records, so each machine's memory is
        // destroyed before the array that leads to it.
        for (uint32_t s = memory->m_StateMachineCount; s-- > 0;)
            DestroyStateMachineMemory(machines[s].Get(), allocator);
        allocator.Deallocate(machines);
    }
    allocator.Deallocate(memory);
}

// Makes the slot arrays only, with null entries; CreateControllerEvalWorkspace fills them with
// records. `motions` and `humanPoses` stay null when not asked for, so code that uses the slots
// has to test those arrays before indexing them.
BlendNodeSlots* CreateBlendNodeSlots(uint32_t slotCount, bool withMotion, bool humanoid, Allocator& allocator)
{
    BlendNodeSlots* slots = NewRecord<BlendNodeSlots>(allocator);
    if (slots == nullptr)
        return nullptr;
    slots->count = slotCount;
    bool made = NewRecordArray(allocator, slotCount, slots->values);
    if (made && withMotion)
        made = NewRecordArray(allocator, slotCount, slots->motions);
    if (made && humanoid)
        made = NewRecordArray(allocator, slotCount, slots->humanPoses);
    made = made && NewRecordArray(allocator, slotCount, slots->weights);
    if (!made)
    {
        DestroyBlendNodeSlots(slots, allocator);
        return nullptr;
    }
    return slots;
}

// Frees the arrays but not the records their entries point to. Those have to be released first, as
// DestroyControllerEvalWorkspace does, or their last pointers are lost.
void DestroyBlendNodeSlots(BlendNodeSlots* slots, Allocator& allocator)
{
    if (slots == nullptr)
        return;
    FreeRecord(slots->weights, allocator);
    FreeRecord(slots->humanPoses, allocator);
    FreeRecord(slots->motions, allocator);
    FreeRecord(slots->values, allocator);
    allocator.Deallocate(slots);
}

ControllerEvalWorkspace* CreateControllerEvalWorkspace(const ControllerConstant& controller,
                                                       const AvatarConstant& avatar, const AnimationSet& set,
                                                       const ValueArrayConstant& values, Allocator& allocator)
{
    ControllerEvalWorkspace* workspace = NewRecord<ControllerEvalWorkspace>(allocator);
    if (workspace == nullptr)
        return nullptr;
    const uint32_t machineCount = controller.m_StateMachineArray.count;
    const uint32_t slotCount = set.maxClipSlots;
    const bool humanoid = AvatarConstantIsHuman(avatar);
    const bool withMotion = NeedsMotion(avatar);
    // Set before the arrays below, since the destroy function loops over the machines by this
    // count.
    workspace->stateMachineCount = machineCount;

    bool made = NewRecordArray(allocator, machineCount, workspace->stateMachineWorkspaces) &&
                NewRecordArray(allocator, machineCount, workspace->stateMachineOutputs);
    uint32_t mostMotionSets = 0;
    for (uint32_t s = 0; made && s < machineCount; ++s)
        if (const StateMachineConstant* machine = Machine(controller, s))
        {
            // Each machine's workspace and output are made for the same slot count as the node
            // slots, the most clip slots the set calls for.
            made = (workspace->stateMachineWorkspaces[s] = CreateStateMachineWorkspace(*machine, slotCount, allocator)) !=
                       nullptr &&
                   (workspace->stateMachineOutputs[s] = CreateStateMachineOutput(*machine, slotCount, allocator)) !=
                       nullptr;
            // One weight array is shared by all machines, so it is sized for the largest: machines
            // with 1 and 3 motion sets need 3 weights, not 4.
            if (machine->m_MotionSetCount > mostMotionSets)
                mostMotionSets = machine->m_MotionSetCount;
        }
    made = made && NewRecordArray(allocator, mostMotionSets, workspace->motionSetWeights);

    if (made)
        made = (workspace->nodeSlots = CreateBlendNodeSlots(slotCount, withMotion, humanoid, allocator)) != nullptr;
    // Gives each slot its own value array, plus a motion record and a human pose under the same
    // conditions as the arrays that hold them. Any other condition here would index a null array.
    for (uint32_t k = 0; made && k < slotCount; ++k)
    {
        BlendNodeSlots& slots = *workspace->nodeSlots;
        made = (slots.values[k] = CreateValueArray(values, allocator)) != nullptr;
        if (made && withMotion)
            made = (slots.motions[k] = NewRecord<MotionRecord>(allocator)) != nullptr;
        if (made && humanoid)
            made = (slots.humanPoses[k] = NewRecord<HumanPose>(allocator)) != nullptr;
    }

    // Made without a mask; the layer's mask is the separate layerMask below.
    made = made && FillBlendingState(workspace->layerResult, values, false, withMotion, humanoid, allocator);
    // One entry for each pair of layer and slot: 3 layers of 8 slots make 24. The product is taken
    // in 64 bits, and one that does not fit 32 bits, such as 65536 by 65536, gives capacity 0 and
    // no entries, as does a set without layers or slots.
    const uint64_t entries = uint64_t(set.layerCount) * slotCount;
    workspace->playbackCapacity = entries > 0xFFFFFFFFu ? 0 : uint32_t(entries);
    if (made && workspace->playbackCapacity != 0)
        made = (workspace->playbackEntries = CreateClipPlaybackEntries(allocator, workspace->playbackCapacity)) !=
               nullptr;
    // Start values, stop values and the three masks share the layout of `values`, like the slots
    // and the layer result.
    made = made && (workspace->clipStartValues = CreateValueArray(values, allocator)) != nullptr &&
           (workspace->clipStopValues = CreateValueArray(values, allocator)) != nullptr &&
           (workspace->clipMask = CreateValueMask(values, allocator)) != nullptr &&
           (workspace->layerMask = CreateValueMask(values, allocator)) != nullptr &&
           (workspace->unwrittenMask = CreateValueMask(values, allocator)) != nullptr;

    // The clip lengths of the set do not change while the binding stands.
    made = made && NewRecordArray(allocator, set.clipCount, workspace->clipLengths);
    // The length array is passed to the context, so it has to exist before this call; on failure
    // the context is left as it was.
    if (made)
        workspace->blendTreeContext = FillBlendTreeContext(set, workspace->clipLengths);

    if (!made)
    {
        DestroyControllerEvalWorkspace(workspace, allocator);
        return nullptr;
    }
    return workspace;
}

void DestroyControllerEvalWorkspace(ControllerEvalWorkspace* workspace, Allocator& allocator)
{
    if (workspace == nullptr)
        return;
    FreeRecord(workspace->clipLengths, allocator);
    DestroyValueMask(workspace->unwrittenMask, allocator);
    DestroyValueMask(workspace->layerMask, allocator);
    DestroyValueMask(workspace->clipMask, allocator);
    DestroyValueArray(workspace->clipStopValues, allocator);
    DestroyValueArray(workspace->clipStartValues, allocator);
    DestroyClipPlaybackEntries(workspace->playbackEntries, allocator);
    ClearBlendingState(workspace->layerResult, allocator);
    // Null when the build stopped before the slots were made.
    if (BlendNodeSlots* slots = workspace->nodeSlots)
    {
        for (uint32_t k = slots->count; k-- > 0;)
        {
            // This array and `motions` are null for avatars that need no such records. `values`
            // needs no test, because CreateBlendNodeSlots returns slots only when that array was
            // made.
            if (slots->humanPoses != nullptr)
                FreeRecord(slots->humanPoses[k], allocator);
            if (slots->motions != nullptr)
                FreeRecord(slots->motions[k], allocator);
            DestroyValueArray(slots->values[k], allocator);
        }
        DestroyBlendNodeSlots(slots, allocator);
    }
    FreeRecord(workspace->motionSetWeights, allocator);
    for (uint32_t s = workspace->stateMachineCount; s-- > 0;)
    {
        // The two arrays are allocated one after the other, so a build that failed between them
        // leaves workspaces without outputs. Each is tested on its own.
        if (workspace->stateMachineOutputs != nullptr)
            DestroyStateMachineOutput(workspace->stateMachineOutputs[s], allocator);
        if (workspace->stateMachineWorkspaces != nullptr)
            DestroyStateMachineWorkspace(workspace->stateMachineWorkspaces[s], allocator);
    }
    // The arrays go only after the loop above has destroyed the records their entries point to.
    FreeRecord(workspace->stateMachineOutputs, allocator);
    FreeRecord(workspace->stateMachineWorkspaces, allocator);
    allocator.Deallocate(workspace);
}
