/*
 * Allocates a controller's animation set with its arrays sized but unbound, releases it again, and
 * derives blend-tree clip lengths from it. CreateAnimationSet takes the layer and parameter counts
 * from the controller constant and hands a half-built set to DestroyAnimationSet when an
 * allocation fails, so both must use the same allocator. Until the clip entries are bound,
 * FillBlendTreeContext reports every length as 0.
 */
#include "Runtime/Animator/AnimationSet.h"

#include "Runtime/Animation/ClipMuscleConstant.h"
#include "Runtime/Animator/ControllerConstant.h"

#include <new>

using plenwick::memory::Allocator;
using plenwick::memory::NewRecordArray;

namespace {
// Takes the maximum over single blend trees, not a sum: trees with 3 and 5 active leaves give 5.
uint32_t MaxActiveLeavesOfController(const ControllerConstant& controller)
{
    uint32_t most = 0;
    for (const OffsetPtr<LayerConstant>& layer : controller.m_LayerArray)
    {
        // The index is tested before it is used below, so a layer with no state machine, or with
        // an index past the array, adds nothing.
        if (layer.IsNull() || layer->m_StateMachineIndex == kNoStateMachine ||
            layer->m_StateMachineIndex >= controller.m_StateMachineArray.count)
            continue;
        const StateMachineConstant* machine = controller.m_StateMachineArray[layer->m_StateMachineIndex].Get();
        if (machine == nullptr)
            continue;
        for (const OffsetPtr<StateConstant>& state : machine->m_StateConstantArray)
        {
            if (state.IsNull())
                continue;
            for (const OffsetPtr<BlendTreeConstant>& tree : state->m_BlendTreeConstantArray)
                if (!tree.IsNull())
                {
                    const uint32_t leaves = MaxActiveLeaves(*tree);
                    if (leaves > most)
                        most = leaves;
                }
        }
    }
    return most;
}
} // namespace

AnimationSet* CreateAnimationSet(const ControllerConstant& controller, uint32_t clipCount, Allocator& allocator)
{
    AnimationSet* set = nullptr;
    if (!NewRecordArray(allocator, 1, set))
        return nullptr;
    set->layerCount = controller.m_LayerArray.count;
    set->clipCount = clipCount;
    const ValueArrayConstant* parameters = controller.m_Values.Get();
    set->parameterCount = parameters != nullptr ? parameters->m_ValueArray.count : 0;
    if (!NewRecordArray(allocator, set->clipCount, set->clipBindings) ||
        !NewRecordArray(allocator, set->parameterCount, set->parameterValueIndices) ||
        !NewRecordArray(allocator, set->layerCount, set->layerMasks))
    {
        DestroyAnimationSet(set, allocator);
        return nullptr;
    }
    for (uint32_t i = 0; i < set->parameterCount; ++i)
        set->parameterValueIndices[i] = -1;
    const uint32_t leaves = MaxActiveLeavesOfController(controller);
    // 3 leaves give 6 slots. Above 0x7FFFFFFF the doubling would wrap in 32 bits, so the count
    // saturates instead.
    set->maxClipSlots = leaves == 0 ? 2 : (leaves > 0x7FFFFFFFu ? 0xFFFFFFFFu : 2 * leaves);
    return set;
}

void DestroyAnimationSet(AnimationSet* set, Allocator& allocator)
{
    if (set == nullptr)
        return;
    // The array checks are needed because a failed creation arrives here with its counts set but
    // some arrays still null.
    if (set->layerMasks != nullptr)
        for (uint32_t i = 0; i < set->layerCount; ++i)
            DestroyValueMask(set->layerMasks[i], allocator);
    if (set->clipBindings != nullptr)
        for (uint32_t i = 0; i < set->clipCount; ++i)
        {
            AnimationSetClip& clip = set->clipBindings[i];
            // Only the maps belong to the set; muscleClip and pptrCurveMapping are borrowed and
            // stay untouched.
            allocator.Deallocate(clip.positionMap);
            allocator.Deallocate(clip.rotationMap);
            allocator.Deallocate(clip.scaleMap);
            allocator.Deallocate(clip.floatMap);
            allocator.Deallocate(clip.objectReferenceMap);
        }
    allocator.Deallocate(set->clipBindings);
    allocator.Deallocate(set->parameterValueIndices);
    allocator.Deallocate(set->layerMasks);
    DestroyValueArrayConstant(set->valueConstant, allocator);
    allocator.Deallocate(set);
}

BlendTreeContext FillBlendTreeContext(const AnimationSet& set, float* lengths)
{
    for (uint32_t i = 0; i < set.clipCount; ++i)
    {
        const ClipMuscleConstant* clip = set.clipBindings != nullptr ? set.clipBindings[i].muscleClip : nullptr;
        // A clip that starts at 0.5 and stops at 2.0 has length 1.5.
        lengths[i] = clip != nullptr ? clip->m_StopTime - clip->m_StartTime : 0.0f;
    }
    return BlendTreeContext{lengths, set.clipCount};
}
