/*
 * Builds and tears down the records an animator evaluates with, all held in one set. BindAvatar
 * has to succeed first: it makes the avatar records and finds the binding root, which the caller
 * passes on to BindController for the controller half. Linking the controller memory into the
 * avatar memory is what makes a set bound, so it comes last. After a failure, whatever was already
 * stored stays in the set until ReleaseEvaluationSet frees it.
 */
#include "Runtime/Animator/AnimatorEvaluationSet.h"

#include "Runtime/Animation/ClipSampling.h"
#include "Runtime/Animator/AnimationSetBindings.h"
#include "Runtime/Animator/AvatarConstant.h"
#include "Runtime/Animator/ControllerConstant.h"
#include "Runtime/Animator/EvaluationRecordCreation.h"
#include "Runtime/Objects/Transform.h"

using plenwick::memory::Allocator;

namespace {
/// The transform below the animator's that best matches the avatar skeleton, or the animator's.
Transform& FindBindingRoot(const AvatarConstant& avatar, Transform& transform, bool hasTransformHierarchy)
{
    const Skeleton* skeleton = avatar.m_AvatarSkeleton.Get();
    if (skeleton == nullptr || skeleton->m_NodeCount == 0)
        return transform;
    // Matching by names reads one name hash per node.
    if (!hasTransformHierarchy && avatar.m_SkeletonNameIDArray.count < skeleton->m_NodeCount)
        return transform;
    Transform* found =
        FindSkeletonRoot(*skeleton, avatar.m_SkeletonNameIDArray.begin(), transform, hasTransformHierarchy);
    // A skeleton that matches nowhere is no error: binding goes on from the animator's own
    // transform.
    return found != nullptr ? *found : transform;
}
} // namespace

bool BindAvatar(const AvatarConstant* constant, Transform& transform, bool hasTransformHierarchy, Allocator& allocator,
                AnimatorEvaluationSet& set, Transform*& bindingRoot)
{
    bindingRoot = nullptr;
    if (constant == nullptr)
    {
        constant = CreateAvatarConstant(nullptr, nullptr, nullptr, nullptr, nullptr, -1, xform(), allocator);
        if (constant == nullptr)
            return false;
        set.m_OwnsAvatarConstant = true;
    }
    set.m_AvatarConstant = constant;
    // The set must come in empty, as its pointers are overwritten unread. The chain stops at the
    // first null, so members after it stay null and the release can tell what was made.
    if ((set.m_AvatarMemory = CreateAvatarEvalMemory(allocator)) == nullptr ||
        (set.m_AvatarInput = CreateAvatarEvalInput(allocator)) == nullptr ||
        (set.m_AvatarWorkspace = CreateAvatarEvalWorkspace(*constant, allocator)) == nullptr ||
        (set.m_AvatarOutput = CreateAvatarEvalOutput(*constant, hasTransformHierarchy, allocator)) == nullptr)
        return false;
    Transform& root = FindBindingRoot(*constant, transform, hasTransformHierarchy);
    set.m_TransformBindings = hasTransformHierarchy ? BuildAvatarTransformBindings(root, *constant, allocator)
                                                    : BuildExposedTransformBindings(root, *constant, allocator);
    if (set.m_TransformBindings == nullptr)
        return false;
    bindingRoot = &root;

    // The pose comes from the animator's own transform, even when the binding root lies below it.
    // Position (1, 2, 3) is stored as (1, 2, 3, 0) and scale (2, 2, 2) as (2, 2, 2, 1).
    Vector3f position;
    Quaternionf rotation;
    transform.GetPositionAndRotation(position, rotation);
    const Vector3f scale = transform.GetWorldScaleLossy();
    xform& avatarX = set.m_AvatarMemory->m_AvatarX;
    avatarX.t = Float4{position.x, position.y, position.z, 0.0f};
    avatarX.q = Float4{rotation.x, rotation.y, rotation.z, rotation.w};
    avatarX.s = Float4{scale.x, scale.y, scale.z, 1.0f};
    return true;
}

bool BindController(const ControllerConstant& controller, const AnimationSetBindings& bindings, Transform& bindingRoot,
                    bool hasTransformHierarchy, bool allowConstantOptimization, Allocator& allocator,
                    AnimatorEvaluationSet& set)
{
    // Call this only after BindAvatar returned true: the avatar's constant, workspace, input and
    // output are dereferenced below without a check.
    if (set.m_AvatarMemory == nullptr || bindings.animationSet == nullptr)
        return false;
    // Both are borrowed: the release does not destroy them, so they must outlive their use by the
    // set.
    set.m_ControllerConstant = &controller;
    set.m_AnimationSetBindings = &bindings;
    const AvatarConstant& avatar = *set.m_AvatarConstant;
    set.m_GenericBindings = BuildAnimatorGenericBindings(bindings, bindingRoot, avatar, controller,
                                                         allowConstantOptimization, allocator, hasTransformHierarchy);
    if (set.m_GenericBindings == nullptr)
        return false;
    const AnimatorBindingSet& bindingSet = *set.m_GenericBindings->bindingSet;
    const AnimationSet& animationSet = *bindings.animationSet;
    // The controller memory is linked last: a set is bound only with all of its records.
    ControllerMemory* memory =
        CreateControllerMemory(controller, avatar, animationSet, *bindingSet.valueConstant, allocator);
    if (memory == nullptr)
        return false;
    // Clip memory, workspace and values enter the set before they are tested, so the release finds
    // those that were made when another one failed.
    set.m_ClipMemory = CreateAnimationSetMemory(animationSet, set.m_GenericBindings->allConstantsSkipped, allocator);
    ControllerEvalWorkspace* workspace =
        CreateControllerEvalWorkspace(controller, avatar, animationSet, *bindingSet.valueConstant, allocator);
    set.m_AvatarWorkspace->controllerWorkspace = workspace;
    set.m_AvatarOutput->values = CreateValueArray(*bindingSet.valueConstant, allocator);
    const uint32_t layers = controller.m_LayerArray.count;
    bool made = set.m_ClipMemory != nullptr && workspace != nullptr && set.m_AvatarOutput->values != nullptr &&
                plenwick::memory::NewRecordArray(allocator, layers, set.m_AvatarInput->stateRequests);
    if (!made)
    {
        // The set does not point at this memory yet, so the release would miss it.
        DestroyControllerMemory(memory, allocator);
        return false;
    }
    set.m_AvatarMemory->m_ControllerMemory.Set(memory);
    return true;
}

void ReleaseEvaluationSet(AnimatorEvaluationSet& set, Allocator& allocator)
{
    DestroyAnimationSetMemory(set.m_ClipMemory, allocator);
    DestroyAnimatorGenericBindings(set.m_GenericBindings, allocator);
    DestroyAvatarTransformBindings(set.m_TransformBindings, allocator);
    // The controller workspace, the values and the controller memory are reached through avatar
    // records, so each is destroyed before the record that holds its pointer.
    if (set.m_AvatarWorkspace != nullptr)
        DestroyControllerEvalWorkspace(set.m_AvatarWorkspace->controllerWorkspace, allocator);
    if (set.m_AvatarOutput != nullptr)
        DestroyValueArray(set.m_AvatarOutput->values, allocator);
    DestroyAvatarEvalOutput(set.m_AvatarOutput, allocator);
    DestroyAvatarEvalInput(set.m_AvatarInput, allocator);
    if (set.m_AvatarMemory != nullptr)
        DestroyControllerMemory(set.m_AvatarMemory->m_ControllerMemory.Get(), allocator);
    DestroyAvatarEvalMemory(set.m_AvatarMemory, allocator);
    DestroyAvatarEvalWorkspace(set.m_AvatarWorkspace, allocator);
    // A constant the caller passed in is left alone; only the default one made by BindAvatar goes.
    if (set.m_OwnsAvatarConstant)
        DestroyAvatarConstant(const_cast<AvatarConstant*>(set.m_AvatarConstant), allocator);
    set = AnimatorEvaluationSet();
}
