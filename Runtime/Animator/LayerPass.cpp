/*
 * Merges the controller's layers into one set of output values, one motion record and two human
 * poses. Each layer is evaluated by EvaluateLayer into buffers that all layers share, so a layer
 * has to be merged before the next one is evaluated. The unwritten mask runs through the whole
 * loop and decides at the end which values receive defaults. Foot speeds gathered during the
 * layers then steer the feet pivot, which also carries its own state from one evaluation to the
 * next.
 */
#include "Runtime/Animator/LayerPass.h"

#include "Runtime/Animator/AnimationSet.h"
#include "Runtime/Animator/AvatarConstant.h"
#include "Runtime/Animator/ControllerConstant.h"
#include "Runtime/Animator/LayerStateBlend.h"
#include "Runtime/Animator/MotionRecordBlend.h"
#include "Runtime/AnimatorCore/Float4Math.h"
#include "Runtime/AnimatorCore/HumanPoseArithmetic.h"
#include "Runtime/AnimatorCore/HumanPoseBlend.h"
#include "Runtime/AnimatorCore/ValueArrayBlend.h"

using namespace float4math;

namespace {
/// The finger bits of a HumanPoseMask, in its second word.
const uint32_t kLeftFingersMaskBit = 1u << (57 - 32);
const uint32_t kRightFingersMaskBit = 1u << (58 - 32);

// Blends all four lanes; t is not clamped, so the caller keeps it between 0 and 1.
Float4 Lerp(const Float4& a, const Float4& b, float t)
{
    Float4 r;
    Store(r, _mm_add_ps(Load(a), _mm_mul_ps(Splat(t), _mm_sub_ps(Load(b), Load(a)))));
    return r;
}
} // namespace

// Runs once per evaluation: it first compares with the pivot and weight stored by the previous
// evaluation, then overwrites both for the next one.
void UpdateFeetPivot(const Human& human, const AvatarEvalInput& input, AvatarEvalOutput& output,
                     AvatarEvalMemory& memory, AvatarEvalWorkspace& workspace)
{
    MotionRecord& motion = *output.motion;
    if (!memory.m_FirstEval)
    {
        // Uses the weight m_Pivot was stored with, before it is recomputed below, so both points
        // divide the line between the feet in the same ratio.
        const Float4 pivot = Lerp(motion.m_PrevLeftFootX.t, motion.m_PrevRightFootX.t, memory.m_PivotWeight);
        Float4 offset;
        // An amount of 0 leaves the root motion as it is, 1 applies the whole offset.
        Store(offset, _mm_mul_ps(_mm_sub_ps(Load(memory.m_Pivot), Load(pivot)), Splat(input.feetPivotAmount)));
        // The pivot corrects the horizontal position and leaves the height of the root motion
        // alone.
        offset.y = 0.0f;
        xform& delta = motion.m_DX;
        // The offset is scaled and turned by the delta before it is added, as a point in the
        // delta's local space would be.
        Store(delta.t, _mm_add_ps(Load(delta.t), Rotate(Load(delta.q), _mm_mul_ps(Load(offset), Load(delta.s)))));
    }
    const float left = workspace.footSpeeds.x;
    const float right = workspace.footSpeeds.z;
    // Weight 0 is the left foot, 1 the right. With left speed 1 and right speed 0 it is 1.25 /
    // 1.5, about 0.83, near the resting right foot; with both at rest it is 0.25 / 0.5 = 0.5. The
    // constants also keep the divisor above 0.
    const float weight = (left + 0.25f) / (left + right + 0.5f);
    memory.m_PivotWeight = weight < 0.0f ? 0.0f : weight > 1.0f ? 1.0f : weight;
    memory.m_Pivot = Lerp(output.humanPose->m_GoalArray[0].m_X.t, output.humanPose->m_GoalArray[1].m_X.t,
                          memory.m_PivotWeight);

    // A copy takes the human scale, so the motion record keeps its unscaled translation.
    xform delta = motion.m_DX;
    Store(delta.t, _mm_mul_ps(Load(delta.t), Splat(human.m_Scale)));
    workspace.predictedAvatarX = XformMul(memory.m_AvatarX, delta);
}

void AddLayerMotion(const MotionRecord& layerMotion, uint32_t layerIndex, float weight, bool additive,
                    MotionRecord& output, bool rootBone, bool humanoid, const HumanPoseMask& bodyMask)
{
    // Layer 0 is the base the others build on: its weight, mode and mask play no part here.
    if (layerIndex == 0)
    {
        output = layerMotion;
        return;
    }
    // Written as a negated comparison so that a NaN weight is turned away too.
    if (!(weight > 0.0f))
        return;
    if (additive)
        BlendMotionRecordAdditive(output, layerMotion, weight, rootBone ? 1 : 0, humanoid ? 1 : 0, bodyMask);
    else
        BlendMotionRecordOverride(output, layerMotion, weight, rootBone ? 1 : 0, humanoid ? 1 : 0, bodyMask);
}

void AddLayerHumanPose(const Human& human, const HumanPose& layerPose, const HumanPoseMask& bodyMask,
                       uint32_t layerIndex, float weight, bool additive, HumanPose& humanPose, HumanPose& basePose)
{
    if (layerIndex == 0)
    {
        CopyHumanPoseMasked(basePose, layerPose, bodyMask);
        CopyHumanPoseMasked(humanPose, layerPose, bodyMask);
        return;
    }
    if (!(weight > 0.0f))
        return;
    // Changed on a copy, because the layer's own mask is a shared constant.
    HumanPoseMask mask = bodyMask;
    if (!human.m_HasLeftHand)
        mask.word1 &= ~kLeftFingersMaskBit;
    if (!human.m_HasRightHand)
        mask.word1 &= ~kRightFingersMaskBit;
    // Bit 0 of the first word stands for the root and decides whether the base pose follows this
    // layer.
    const bool root = (mask.word0 & 1u) != 0;
    if (additive)
    {
        BlendHumanPoseAdditive(humanPose, layerPose, weight, mask);
        if (root)
            BlendHumanPoseAdditive(basePose, layerPose, weight, mask);
    }
    else
    {
        BlendHumanPoseOverride(humanPose, layerPose, weight, mask);
        if (root)
            BlendHumanPoseOverride(basePose, layerPose, weight, mask);
    }
}

// Expects the controller workspace, and an animation set whenever there is a controller with
// state-machine memory. Without those two the values in the output are not touched.
void EvaluateLayerPass(const AnimatorBindingSet& bindingSet, const AvatarEvalInput& input, AvatarEvalOutput& output,
                       AvatarEvalMemory& memory, AvatarEvalWorkspace& workspace, AnimationSetMemory& setMemory)
{
    const AvatarConstant& avatar = *bindingSet.avatar;
    const bool humanoid = AvatarConstantIsHuman(avatar);
    const bool rootBone = avatar.m_RootMotionBoneIndex != -1;
    const bool motionNeeded = (humanoid || rootBone) && output.motion != nullptr;
    const bool posesNeeded = humanoid && output.humanPose != nullptr && output.basePose != nullptr;
    ControllerEvalWorkspace& controller = *workspace.controllerWorkspace;

    // Every value starts as unwritten; what is still marked after the last layer gets its default.
    SetValueMask(*controller.unwrittenMask, true);
    controller.playbackCount = 0;
    if (motionNeeded)
        InitMotionRecord(*output.motion);
    // The layers raise these speeds by maximum, so they have to restart from 0 in each evaluation.
    if (humanoid)
        workspace.footSpeeds = Float4{};

    const ControllerConstant* constant = bindingSet.controller;
    ControllerMemory* controllerMemory = memory.m_ControllerMemory.Get();
    if (constant != nullptr && controllerMemory != nullptr && !controllerMemory->m_StateMachineMemory.IsNull())
    {
        const AnimationSet& set = *bindingSet.animationSet;
        BlendingState& result = controller.layerResult;
        // The smaller count keeps the index valid in both the constant and the memory.
        const uint32_t layerCount =
            controllerMemory->m_LayerCount < constant->m_LayerArray.count ? controllerMemory->m_LayerCount
                                                                          : constant->m_LayerArray.count;
        for (uint32_t i = 0; i < layerCount; ++i)
        {
            const LayerConstant* layer = constant->m_LayerArray[i].Get();
            if (layer == nullptr || layer->m_StateMachineIndex == kNoStateMachine ||
                layer->m_StateMachineIndex >= controllerMemory->m_StateMachineCount)
                continue;
            const StateMachineMemory* machineMemory =
                controllerMemory->m_StateMachineMemory.Get()[layer->m_StateMachineIndex].Get();
            float weight = 1.0f;
            if (i != 0)
            {
                // Layers above 0 multiply their set weight by the motion set's automatic weight:
                // 0.5 and 0.8 give 0.4. Without an automatic weight the product is 0 and the layer
                // stays silent.
                const bool hasAutoWeight =
                    machineMemory != nullptr && layer->m_StateMachineMotionSetIndex < machineMemory->m_MotionSetCount;
                weight = controllerMemory->m_LayerWeights.Get()[i] *
                         (hasAutoWeight ? machineMemory->m_MotionSetAutoWeightArray.Get()[layer->m_StateMachineMotionSetIndex]
                                        : 0.0f);
            }
            const bool additive = layer->m_LayerBlendingMode == kLayerBlendingModeAdditive;

            bool inOutput = false;
            // Called even for a layer of weight 0, since it also updates the transition snapshot
            // and the foot speeds. Layer 0 alone is given the output, as a higher layer sampling
            // into it would overwrite the layers below.
            const int32_t leaves = EvaluateLayer(bindingSet, input, i, result, memory, workspace, i == 0 ? &output : nullptr,
                                                 setMemory, &inOutput);
            // Has to follow EvaluateLayer, which rebuilds the layer mask.
            if (set.layerMasks != nullptr && set.layerMasks[i] != nullptr)
                AndValueMask(*controller.layerMask, *set.layerMasks[i]);

            // This can be true for layer 0 alone, so replacing the unwritten mask loses no earlier
            // layer's record. Values sampled into the output but masked out count as unwritten,
            // and a higher layer or the defaults replace them.
            if (inOutput)
            {
                CopyValueMask(*controller.unwrittenMask, *controller.layerMask);
                InvertValueMask(*controller.unwrittenMask);
            }
            else
                BlendValueArrayLayer(*bindingSet.defaultValues, *result.m_DynamicValuesBlending, *controller.layerMask,
                                     weight, layer->m_LayerBlendingMode, *output.values, *controller.unwrittenMask);

            // A layer above layer 0 that evaluated no leaf holds another layer's motion and pose in
            // the shared result buffers: it adds nothing.
            const bool contributes = leaves > 0 || i == 0;
            if (motionNeeded && contributes && !result.m_MotionBlending.IsNull())
            {
                // Reached without leaves by layer 0 alone; the shared buffer then holds no result
                // of this layer, so the output is reset instead.
                if (leaves == 0)
                    InitMotionRecord(*output.motion);
                else
                    AddLayerMotion(*result.m_MotionBlending, i, weight, additive, *output.motion,
                                   rootBone && bindingSet.layerRootBoneFlags != nullptr &&
                                       bindingSet.layerRootBoneFlags[i] != 0,
                                   humanoid, layer->m_BodyMask);
            }
            if (posesNeeded && contributes && !result.m_HumanPoseBlending.IsNull())
            {
                if (leaves == 0)
                {
                    ResetHumanPose(*output.humanPose);
                    ResetHumanPose(*output.basePose);
                }
                else
                    AddLayerHumanPose(*avatar.m_Human, *result.m_HumanPoseBlending, layer->m_BodyMask, i, weight,
                                      additive, *output.humanPose, *output.basePose);
            }
        }

        // Comes before the parameters are copied back, so that copy reads finished values.
        CopyValueArrayMasked(*bindingSet.defaultValues, *output.values, *controller.unwrittenMask);
        ValueArray* parameters = controllerMemory->m_Values.Get();
        if (parameters != nullptr && constant->m_Values.Get() != nullptr && set.parameterValueIndices != nullptr)
            CopyValuesByBinding(*bindingSet.valueConstant, *output.values, *constant->m_Values, *parameters,
                                set.parameterValueIndices);
    }

    // Last, because it needs the merged motion and pose and then changes the merged root motion.
    if (posesNeeded && motionNeeded)
        UpdateFeetPivot(*avatar.m_Human, input, output, memory, workspace);
}
