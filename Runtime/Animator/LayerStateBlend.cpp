/*
 * Evaluates one layer's animation leaves into numbered slots and mixes the slots into the layer's
 * result. Slots are filled first from the current state, or from the saved snapshot of an
 * interrupted transition, then from the next state, with weights that cross-fade by the
 * transition's blend factor. Values, motions and poses are mixed separately, but slot k means the
 * same source in each of them and in the weights. During a transition the mix is also saved to the
 * layer's snapshot, which a later evaluation can use as its first slot.
 */
#include "Runtime/Animator/LayerStateBlend.h"

#include "Runtime/Animator/AvatarConstant.h"
#include "Runtime/Animator/ControllerConstant.h"
#include "Runtime/Animator/LeafClipEvaluation.h"
#include "Runtime/Animator/MotionRecordBlend.h"
#include "Runtime/AnimatorCore/Float4Math.h"
#include "Runtime/AnimatorCore/HumanPoseArithmetic.h"
#include "Runtime/AnimatorCore/HumanPoseBlend.h"
#include "Runtime/AnimatorCore/ValueArrayBlend.h"

#include <cmath>

using namespace float4math;

namespace {
/// A single slot this close to weight 1 is copied rather than blended.
const float kFullWeightTolerance = 1e-6f;

// A weight of 0.9999995 still counts as full, 0.999 is blended. A lone slot with a smaller weight
// is blended too.
bool IsSingleFullWeight(const float* weights, uint32_t count)
{
    return count == 1 && std::fabs(weights[0] - 1.0f) < kFullWeightTolerance;
}

// The index is not checked here; EvaluateLayer compares it with the motion set count first.
bool HasLeaves(const StateOutput& side, uint32_t motionSet)
{
    return side.m_MotionLeafLists[motionSet].m_Count != 0;
}

/// Translation and rotation speed of one foot: its goal carried back into the previous frame by
/// the root delta and seen from the previous foot.
void FootSpeed(const xform& delta, const xform& goal, const xform& previous, float deltaTime, float& translation,
               float& rotation)
{
    const __m128 deltaQ = Load(delta.q);
    // A planted foot gives no speed: previously at z 0.3, with a root delta of 0.1 forwards and
    // the goal now at z 0.2, it is carried to 0.3 again.
    const __m128 carried = _mm_add_ps(Load(delta.t), Rotate(deltaQ, _mm_mul_ps(Load(delta.s), Load(goal.t))));
    const __m128 inverse = Conjugate(Load(previous.q));
    Float4 d;
    Store(d, _mm_mul_ps(Rotate(inverse, _mm_sub_ps(carried, Load(previous.t))), Reciprocal(Load(previous.s))));
    // The turn into the previous foot's axes does not change the length: at scale 1, 0.02 units in
    // 0.01 s are a speed of 2.
    translation = std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z) / deltaTime;

    Float4 q;
    // What remains of the rotation after the previous foot's is taken out: the identity for a foot
    // that did not turn.
    Store(q, Normalize(QuaternionMul(inverse, QuaternionMul(deltaQ, Load(goal.q)))));
    // A w of 0 is a half turn; the small value keeps the divisions below finite.
    const float w = q.w == 0.0f ? 1e-6f : q.w;
    // Dividing by w makes q and −q give the same angle. A quarter turn about x has x / w = 1, so
    // 2·atan(1) = π/2; over 0.5 s that is about 3.14 radians per second.
    const float ax = 2.0f * std::atan(q.x / w), ay = 2.0f * std::atan(q.y / w), az = 2.0f * std::atan(q.z / w);
    rotation = std::sqrt(ax * ax + ay * ay + az * az) / deltaTime;
}
} // namespace

// Raises x and y to the left foot's translation and rotation speed, z and w to the right's. The
// caller clears them once per evaluation, so they end as the maximum over the slots of all layers.
void AccumulateFootSpeeds(MotionRecord* const* slotMotions, HumanPose* const* slotPoses, uint32_t count,
                          float deltaTime, Float4& footSpeeds)
{
    // Without time there is no speed to measure, and the division would fail; the speeds stay as
    // they are.
    if (deltaTime == 0.0f)
        return;
    for (uint32_t k = 0; k < count; ++k)
    {
        const MotionRecord& motion = *slotMotions[k];
        const HumanPose& pose = *slotPoses[k];
        float translation = 0.0f, rotation = 0.0f;
        FootSpeed(motion.m_DX, pose.m_GoalArray[0].m_X, motion.m_PrevLeftFootX, deltaTime, translation, rotation);
        // Slot weights are not considered: the fastest source decides. fmax also passes over a NaN
        // speed.
        footSpeeds.x = std::fmax(footSpeeds.x, translation);
        footSpeeds.y = std::fmax(footSpeeds.y, rotation);
        FootSpeed(motion.m_DX, pose.m_GoalArray[1].m_X, motion.m_PrevRightFootX, deltaTime, translation, rotation);
        footSpeeds.z = std::fmax(footSpeeds.z, translation);
        footSpeeds.w = std::fmax(footSpeeds.w, rotation);
    }
}

// Returns true when the layer's values were left in the output and layerValues was not written. A
// non-null output means that slot 0 was sampled there. With several slots, or one of partial
// weight, the mix goes to layerValues and the caller lays it over the output.
bool BlendNodeValues(const ValueArray& defaults, const ValueMask& layerMask, ValueArray** slotValues,
                     const float* weights, uint32_t count, ValueArray& layerValues, ValueArray* snapshotValues,
                     ValueMask* snapshotMask, AvatarEvalOutput* output, bool additive)
{
    bool inOutput = false;
    if (IsSingleFullWeight(weights, count))
    {
        if (output != nullptr)
            inOutput = true;
        else
            CopyValueArrayMasked(*slotValues[0], layerValues, layerMask);
    }
    else if (count >= 1)
    {
        // The first leaf of layer 0 was sampled straight into the output.
        ValueArray* first = slotValues[0];
        if (output != nullptr)
            slotValues[0] = output->values;
        BlendValueArrays(additive ? nullptr : &defaults, layerValues, slotValues, weights, count, layerMask);
        // The slot table serves the other layers as well; left pointing at the output, slot 0 of
        // the next layer would be written into it.
        slotValues[0] = first;
    }
    else
        CopyValueArrayMasked(defaults, layerValues, layerMask);

    if (snapshotValues != nullptr && snapshotMask != nullptr)
    {
        // The snapshot takes the layer's values from where they stand.
        CopyValueArrayMasked(inOutput ? *output->values : layerValues, *snapshotValues, layerMask);
        // Kept with the values so that a later evaluation knows which of them the snapshot holds.
        CopyValueMask(*snapshotMask, layerMask);
    }
    return inOutput;
}

// With no slots layerMotion keeps its old contents, so the caller has to look at the leaf count
// before using it.
void BlendNodeMotions(MotionRecord* const* slotMotions, const float* weights, uint32_t count, MotionRecord& layerMotion,
                      MotionRecord* snapshot, int32_t rootBone, int32_t humanoid, const HumanPoseMask& bodyMask)
{
    if (IsSingleFullWeight(weights, count))
        CopyMotionRecord(layerMotion, *slotMotions[0], rootBone, humanoid, bodyMask);
    else if (count >= 1)
        BlendMotionRecords(layerMotion, slotMotions, weights, count, rootBone, humanoid, bodyMask);
    // Taken from the finished mix, so one record stands for all slots if the transition is
    // interrupted.
    if (snapshot != nullptr)
        CopyMotionRecord(*snapshot, layerMotion, rootBone, humanoid, bodyMask);
}

// Follows the same three cases as BlendNodeMotions but takes no body mask; the layer's mask is
// applied later, in AddLayerHumanPose.
void BlendNodeHumanPoses(HumanPose* const* slotPoses, const float* weights, uint32_t count, HumanPose& layerPose,
                         HumanPose* snapshot)
{
    if (IsSingleFullWeight(weights, count))
        CopyHumanPose(layerPose, *slotPoses[0], false);
    else if (count >= 1)
        BlendHumanPoses(layerPose, slotPoses, weights, count);
    if (snapshot != nullptr)
        CopyHumanPose(*snapshot, layerPose, false);
}

// Returns the number of slots filled. On 0 the motion and pose in layerResult may still be another
// layer's, which is why the layer pass tests the count.
int32_t EvaluateLayer(const AnimatorBindingSet& bindingSet, const AvatarEvalInput& input, uint32_t layerIndex,
                      BlendingState& layerResult, AvatarEvalMemory& memory, AvatarEvalWorkspace& workspace,
                      AvatarEvalOutput* output, AnimationSetMemory& setMemory, bool* valuesInOutput)
{
    *valuesInOutput = false;
    const AvatarConstant& avatar = *bindingSet.avatar;
    const LayerConstant* layer = bindingSet.controller->m_LayerArray[layerIndex].Get();
    ControllerMemory* controllerMemory = memory.m_ControllerMemory.Get();
    ControllerEvalWorkspace& controller = *workspace.controllerWorkspace;
    if (layer == nullptr || controllerMemory == nullptr || layer->m_StateMachineIndex >= controller.stateMachineCount ||
        layerIndex >= controllerMemory->m_LayerCount)
        return 0;
    const uint32_t machine = layer->m_StateMachineIndex;
    const uint32_t motionSet = layer->m_StateMachineMotionSetIndex;
    const StateMachineMemory* machineMemory = controllerMemory->m_StateMachineMemory.Get()[machine].Get();
    const StateMachineOutput* machineOutput = controller.stateMachineOutputs[machine];
    if (machineMemory == nullptr || machineOutput == nullptr || motionSet >= machineOutput->m_MotionSetCount)
        return 0;
    // Lives in the controller memory, one per layer, and so outlasts this evaluation, unlike the
    // shared layerResult.
    BlendingState& snapshot = controllerMemory->m_InteruptedTransitionsBlendingStateArray.Get()[layerIndex];
    const bool humanoid = AvatarConstantIsHuman(avatar);
    const bool rootBone = avatar.m_RootMotionBoneIndex != -1;
    const bool additive = layer->m_LayerBlendingMode == kLayerBlendingModeAdditive;
    const float blend = machineOutput->m_BlendFactor;
    const bool interrupted = machineMemory->m_InInterruptedTransition;
    BlendNodeSlots& slots = *controller.nodeSlots;

    // The mask is shared between layers, so the previous layer's bits have to go before this
    // layer's are gathered.
    SetValueMask(*controller.layerMask, false);
    int32_t n = 0;
    if (interrupted && slots.count > 0)
    {
        // The snapshot takes the place of the current state, whose leaves are not evaluated: at a
        // blend of 0.3 it weighs 0.7 and the next state 0.3.
        slots.weights[0] = 1.0f - blend;
        // The contents are copied into the slot, because the snapshot itself may be rewritten at
        // the end of this same call.
        CopyValueArray(*snapshot.m_DynamicValuesBlending, *slots.values[0]);
        if ((rootBone || humanoid) && slots.motions != nullptr)
            CopyMotionRecord(*slots.motions[0], *snapshot.m_MotionBlending, rootBone, humanoid, layer->m_BodyMask);
        if (humanoid && slots.humanPoses != nullptr)
            CopyHumanPose(*slots.humanPoses[0], *snapshot.m_HumanPoseBlending, false);
        CopyValueMask(*controller.clipMask, *snapshot.m_DynamicValuesBlendingMask);
        // The snapshot's values blend with the next state's, also those its leaves do not write.
        OrValueMask(*controller.layerMask, *controller.clipMask);
        // The next state's leaves start at slot 1, behind the snapshot.
        n = 1;
    }
    else
    {
        // At a blend of 0.25 the current state weighs 0.75 and the next 0.25. If one side has no
        // leaves the other counts in full, so that it does not fade against nothing.
        const float weight = HasLeaves(machineOutput->m_NextState, motionSet) ? 1.0f - blend : 1.0f;
        EvaluateLeafSet(bindingSet, input, layerIndex, additive, kCurrentStateSide, &n, workspace, output, setMemory,
                        slots.weights, weight);
    }
    const float nextWeight = HasLeaves(machineOutput->m_CurrentState, motionSet) || interrupted ? blend : 1.0f;
    EvaluateLeafSet(bindingSet, input, layerIndex, additive, kNextStateSide, &n, workspace, output, setMemory,
                    slots.weights, nextWeight);

    // While a transition runs the snapshot is renewed in each evaluation, so an interruption finds
    // the latest mix. Otherwise null is passed and the snapshot stays as it is.
    const bool inTransition = machineMemory->m_InTransition;
    // The output stands for slot 0 only when the first leaf was sampled into it, not when the
    // interrupted transition's snapshot took slot 0.
    AvatarEvalOutput* sampledInto = interrupted ? nullptr : output;
    *valuesInOutput = BlendNodeValues(*bindingSet.defaultValues, *controller.layerMask, slots.values, slots.weights,
                                      uint32_t(n), *layerResult.m_DynamicValuesBlending,
                                      inTransition ? snapshot.m_DynamicValuesBlending.Get() : nullptr,
                                      inTransition ? snapshot.m_DynamicValuesBlendingMask.Get() : nullptr, sampledInto,
                                      additive);
    if ((rootBone || humanoid) && slots.motions != nullptr && !layerResult.m_MotionBlending.IsNull())
        BlendNodeMotions(slots.motions, slots.weights, uint32_t(n), *layerResult.m_MotionBlending,
                         inTransition ? snapshot.m_MotionBlending.Get() : nullptr, rootBone, humanoid, layer->m_BodyMask);
    if (humanoid && slots.humanPoses != nullptr && !layerResult.m_HumanPoseBlending.IsNull())
    {
        BlendNodeHumanPoses(slots.humanPoses, slots.weights, uint32_t(n), *layerResult.m_HumanPoseBlending,
                            inTransition ? snapshot.m_HumanPoseBlending.Get() : nullptr);
        // Each slot's pose is paired with its own root motion and previous feet, so both tables
        // have to be there.
        if (n > 0 && slots.motions != nullptr)
            AccumulateFootSpeeds(slots.motions, slots.humanPoses, uint32_t(n), input.deltaTime, workspace.footSpeeds);
    }
    return n;
}
