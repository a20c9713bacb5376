// An animator's one-shot sampling of a single clip: a controller of one state playing the clip is
// built in the sampling allocator, bound to the hierarchy, evaluated at one time and written into
// the scene. The set stays in the sampling allocator until the next sampling or the next release.
// Main thread only.
#include "Runtime/Animator/Animator.h"

#include "Runtime/Animation/AnimationClip.h"
#include "Runtime/Animation/ClipMuscleConstant.h"
#include "Runtime/Animator/AnimationSetBindings.h"
#include "Runtime/Animator/AnimatorWriteBack.h"
#include "Runtime/Animator/Avatar.h"
#include "Runtime/Animator/AvatarConstant.h"
#include "Runtime/Animator/AvatarPasses.h"
#include "Runtime/Animator/ControllerConstant.h"
#include "Runtime/Animator/LeafClipEvaluation.h"
#include "Runtime/Animator/MuscleClipPose.h"
#include "Runtime/AnimatorCore/ClipSampler.h"
#include "Runtime/AnimatorCore/HumanPoseArithmetic.h"
#include "Runtime/AnimatorCore/HumanPoseToSkeleton.h"
#include "Runtime/AnimatorCore/NameId.h"
#include "Runtime/Objects/Transform.h"

namespace {
/// A controller of one layer (the whole body, no skeleton mask) whose state machine has one
/// looping state playing clip 0; null when the allocator fails.
ControllerConstant* BuildOneClipController(AnimationClip& clip, plenwick::memory::Allocator& allocator)
{
    BlendTreeConstant* tree = CreateSingleClipBlendTree(0, allocator);
    if (tree == nullptr)
        return nullptr;
    const uint32_t nameId = ComputeNameId(clip.GetName());
    StateConstant* state =
        CreateStateConstant(nullptr, 0, 1.0f, true, false, 0.0f, &tree, 1, nameId, nameId, 0, true, allocator);
    StateMachineConstant* machine =
        state != nullptr ? CreateStateMachineConstant(&state, 1, 0, nullptr, 0, 1, allocator) : nullptr;
    LayerConstant* layer = machine != nullptr ? CreateLayerConstant(0, 0, allocator) : nullptr;
    if (layer == nullptr)
        return nullptr;
    InitFullHumanPoseMask(layer->m_BodyMask);
    layer->m_DefaultWeight = 1.0f;
    ValueArrayConstant* parameters = CreateValueArrayConstant(kFloatValueType, 0, allocator);
    ValueArray* defaults = parameters != nullptr ? CreateValueArray(*parameters, allocator) : nullptr;
    if (defaults == nullptr)
        return nullptr;
    return CreateControllerConstant(1, &layer, 1, &machine, parameters, defaults, allocator);
}

/// A humanoid's neutral pose retargeted with the identity root, written into the set's skeleton
/// pose and from there into the avatar-bound transforms, all of which hear of it. Nothing for
/// another avatar.
void WriteNeutralHumanPose(AnimatorEvaluationSet& set, Transform& root)
{
    const AvatarConstant& avatar = *set.m_AvatarConstant;
    AvatarEvalOutput& output = *set.m_AvatarOutput;
    AvatarEvalWorkspace& workspace = *set.m_AvatarWorkspace;
    if (!AvatarConstantIsHuman(avatar) || output.humanPose == nullptr || output.skeletonPose == nullptr ||
        workspace.humanLocalPose == nullptr || workspace.humanGlobalPose == nullptr)
        return;
    HumanPose neutral;
    ResetHumanPose(neutral);
    HumanPoseToSkeletonPose(*avatar.m_Human, neutral, nullptr, xform(), *output.humanPose, *workspace.humanLocalPose,
                            *workspace.humanGlobalPose);
    WriteHumanSkeletonPose(avatar, output, *set.m_AvatarMemory, workspace);
    WriteSkeletonPoseToTransforms(*set.m_TransformBindings, *output.skeletonPose);
    SendAvatarTransformChanged(root, *set.m_TransformBindings, false, ~0u);
}
} // namespace

bool Animator::Sample(Motion& motion, float time)
{
    if (!motion.IsDerivedFrom(AnimationClip::kClassID))
        return false;
    AnimationClip& clip = static_cast<AnimationClip&>(motion);
    if (!clip.IsAnimatorClip())
        return false;
    GameObject* gameObject = GetGameObject();
    Transform* transform = gameObject != nullptr ? gameObject->QueryTransform() : nullptr;
    if (transform == nullptr)
        return false;

    ReleaseSampleSet();
    const Avatar* avatar = m_Avatar;
    const AvatarConstant* avatarConstant = avatar != nullptr ? avatar->GetAsset() : nullptr;
    Transform* bindingRoot = nullptr;
    if (!BindAvatar(avatarConstant, *transform, m_HasTransformHierarchy, m_SampleAllocator, m_SampleSet, bindingRoot))
        return false;
    const ClipMuscleConstant* muscle = clip.GetMuscleClip();
    if (muscle == nullptr || muscle->m_Clip.IsNull())
    {
        // A humanoid stands in its neutral pose; either way the caller samples the curves itself.
        WriteNeutralHumanPose(m_SampleSet, *transform);
        return false;
    }

    ControllerConstant* controller = BuildOneClipController(clip, m_SampleAllocator);
    const AnimationClipList clips(1, PPtr<AnimationClip>(&clip));
    const AnimationSetBindings* bindings =
        controller != nullptr ? BuildAnimationSetBindings(*controller, clips, m_SampleAllocator) : nullptr;
    if (bindings == nullptr || !BindController(*controller, *bindings, *bindingRoot, m_HasTransformHierarchy,
                                               m_AllowConstantClipSamplingOptimization, m_SampleAllocator, m_SampleSet))
        return false;

    AnimatorEvaluationSet& set = m_SampleSet;
    const AnimationSet& animationSet = *bindings->animationSet;
    const AnimatorBindingSet& bindingSet = *set.m_GenericBindings->bindingSet;
    ControllerEvalWorkspace& workspace = *set.GetControllerWorkspace();
    ValueArray& values = *set.m_AvatarOutput->values;
    const AnimationSetClip& clipBinding = animationSet.clipBindings[0];
    ClipSampleState* sampleState = set.m_ClipMemory->clipMemories[0];
    if (clipBinding.muscleClip == nullptr || sampleState == nullptr)
        return false;
    float* samples = set.m_ClipMemory->clipOutput->m_Values;
    SampleClip(*muscle->m_Clip, time, *sampleState, samples);
    SetValueMask(*workspace.clipMask, false);
    CopyClipSamplesToValues(*bindingSet.defaultValues, clipBinding, samples, animationSet.objectTableStride, values,
                            *workspace.clipMask);
    const AvatarConstant& avatarRecord = *set.m_AvatarConstant;
    AvatarEvalOutput& output = *set.m_AvatarOutput;
    const bool humanoid = AvatarConstantIsHuman(avatarRecord) && output.humanPose != nullptr && output.basePose != nullptr;
    if (humanoid)
    {
        GetHumanPoseFromClipValues(*muscle, samples, *output.humanPose);
        CopyHumanPose(*output.basePose, *output.humanPose, false);
        EvaluateRetargetPass(avatarRecord, *set.m_AvatarInput, output, *set.m_AvatarMemory, *set.m_AvatarWorkspace,
                             controller);
        WriteSkeletonPose(avatarRecord, *set.m_AvatarInput, output, *set.m_AvatarMemory, *set.m_AvatarWorkspace,
                          controller);
    }
    const ControllerMemory* memory = set.m_AvatarMemory->m_ControllerMemory.Get();
    if (ValueArray* parameterValues = memory->m_Values.Get())
        if (controller->m_Values.Get() != nullptr && animationSet.parameterValueIndices != nullptr)
            CopyValuesByBinding(*bindingSet.valueConstant, values, *controller->m_Values, *parameterValues,
                                animationSet.parameterValueIndices);

    if (humanoid && output.skeletonPose != nullptr)
        WriteSkeletonPoseToTransforms(*set.m_TransformBindings, *output.skeletonPose);
    WriteTransformValues(*set.m_GenericBindings, values, nullptr);
    SendGenericTransformChanged(*transform, *set.m_GenericBindings, *set.m_TransformBindings, false);
    ApplyFloatValues(*set.m_GenericBindings, values);
    // A property write may have switched a game object and released the sampling set.
    if (m_SampleSet.m_GenericBindings != nullptr)
        ApplyObjectReferenceValues(*m_SampleSet.m_GenericBindings, *m_SampleSet.m_AvatarOutput->values);
    return true;
}
