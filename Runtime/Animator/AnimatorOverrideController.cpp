/*
 * Plays another controller with some clips exchanged. Queries go through ResolveController, which
 * refuses a chain of overrides that loops, and are then forwarded, so nested overrides apply their
 * substitutions from the innermost outwards. The bindings for the exchanged clips are built on
 * first request and cached. A change message from the controller or a clip destroys them and is
 * passed on to this object's users, and the next request builds them again.
 */
#include "Runtime/Animator/AnimatorOverrideController.h"

#include "Runtime/Animation/AnimationClip.h"
#include "Runtime/Animator/AnimationSetBindings.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/EngineMessages.h"
#include "Runtime/Objects/MessageHandler.h"
#include "Runtime/Objects/TransferFunctions.h"

namespace {
/// Longer chains of overrides than this are taken for a loop.
const int kMaxOverrideDepth = 64;
} // namespace

AnimatorOverrideController::AnimatorOverrideController(MemoryLabel label)
    : RuntimeAnimatorController(label), m_Clips(kMemDynamicArray), m_Allocator(label), m_ControllerNode(this)
{
}

AnimatorOverrideController::~AnimatorOverrideController()
{
    ReleaseAnimationSetBindings();
    m_ControllerNode.Clear();
    m_Clips.clear();
}

IMPLEMENT_OBJECT_SERIALIZE(AnimatorOverrideController)

RuntimeAnimatorController* AnimatorOverrideController::ResolveController() const
{
    RuntimeAnimatorController* controller = m_Controller;
    // A chain of overrides that comes back here (a damaged or hand-made file) would make every
    // query recurse without end: such a controller plays as a missing one.
    RuntimeAnimatorController* link = controller;
    // The depth limit also ends loops that never return to this object, such as A to B to C to B
    // seen from A. A chain with no controller at its end passes, and the direct controller is
    // returned.
    for (int depth = 0; link != nullptr; ++depth)
    {
        if (link == this || depth == kMaxOverrideDepth)
            return nullptr;
        if (link->GetClassID() != kClassID)
            break;
        link = static_cast<AnimatorOverrideController*>(link)->m_Controller;
    }
    return controller;
}

void AnimatorOverrideController::AwakeAfterLoad(AwakeFromLoadMode mode)
{
    Super::AwakeAfterLoad(mode);
    if (RuntimeAnimatorController* controller = ResolveController())
        controller->AddUser(m_ControllerNode);
    else
        m_ControllerNode.Clear();
    NotifyObjectUsers(kOnDidModifyAnimatorController);
}

const ControllerConstant* AnimatorOverrideController::GetAsset()
{
    RuntimeAnimatorController* controller = ResolveController();
    return controller != nullptr ? controller->GetAsset() : nullptr;
}

const AnimationSetBindings* AnimatorOverrideController::GetAnimationSetBindings()
{
    // A failed build leaves the pointer null, so the next call tries again. Building can also
    // empty m_Clips, so this getter may change the object.
    if (m_AnimationSetBindings == nullptr)
        RefreshAnimationSetBindings();
    return m_AnimationSetBindings;
}

// Replaces entries in place, so count and order stay those of the controller. With the pair A to
// X, the list [A, B, A] becomes [X, B, X].
AnimationClipList AnimatorOverrideController::SubstituteClips(bool keepMissingOverrides) const
{
    RuntimeAnimatorController* controller = ResolveController();
    AnimationClipList clips = controller != nullptr ? controller->GetAnimationClips() : AnimationClipList();
    for (PPtr<AnimationClip>& clip : clips)
    {
        const AnimationClipOverride* pair = nullptr;
        // Originals are compared by instance ID, without resolving them. The first pair that
        // matches decides, even when its override is missing and a later pair names the same clip.
        for (const AnimationClipOverride& candidate : m_Clips)
            if (candidate.m_OriginalClip.GetInstanceID() == clip.GetInstanceID())
            {
                pair = &candidate;
                break;
            }
        if (pair == nullptr)
            continue;
        // For playback a missing override leaves the original clip in place; for dependencies the
        // unresolved reference itself is returned.
        if (keepMissingOverrides || static_cast<AnimationClip*>(pair->m_OverrideClip) != nullptr)
            clip = pair->m_OverrideClip;
    }
    return clips;
}

AnimationClipList AnimatorOverrideController::GetAnimationClips() const
{
    return SubstituteClips(false);
}

AnimationClipList AnimatorOverrideController::GetDependencyClips() const
{
    return SubstituteClips(true);
}

EngineString AnimatorOverrideController::StringFromID(uint32_t id) const
{
    RuntimeAnimatorController* controller = ResolveController();
    return controller != nullptr ? controller->StringFromID(id) : EngineString();
}

void AnimatorOverrideController::RefreshAnimationSetBindings()
{
    // Pointers handed out earlier by GetAnimationSetBindings are dead from here on, even if the
    // build below yields nothing.
    ReleaseAnimationSetBindings();
    RuntimeAnimatorController* controller = ResolveController();
    const ControllerConstant* constant = controller != nullptr ? controller->GetAsset() : nullptr;
    if (constant == nullptr)
    {
        // Without a controller to play every substitution is dropped.
        m_Clips.clear();
        return;
    }
    UpdateClipDependencies();
    m_AnimationSetBindings = BuildAnimationSetBindings(*constant, GetAnimationClips(), m_Allocator);
}

void AnimatorOverrideController::ReleaseAnimationSetBindings()
{
    // The bindings must go back to the allocator that built them.
    DestroyAnimationSetBindings(m_AnimationSetBindings, m_Allocator);
    m_AnimationSetBindings = nullptr;
}

void AnimatorOverrideController::OnControllerOrClipModified()
{
    ReleaseAnimationSetBindings();
    // The users (animators, overrides of this one) were bound to the bindings just destroyed and
    // to the controller's constant: they must drop their sets and rebind. Overrides never link
    // into a loop (AwakeAfterLoad links only a controller that does not lead back), so the
    // message ends.
    NotifyObjectUsers(kOnDidModifyAnimatorController);
}

void AnimatorOverrideController::InitializeClass()
{
    // Both messages share one handler, since a new controller and a changed clip alike make the
    // cached bindings out of date.
    RegisterMessageHandler<&AnimatorOverrideController::OnControllerOrClipModified>(kOnDidModifyAnimatorController);
    RegisterMessageHandler<&AnimatorOverrideController::OnControllerOrClipModified>(kOnDidModifyMotion);
}

namespace {
void InitializeClass_AnimatorOverrideController()
{
    AnimatorOverrideController::InitializeClass();
}

void CleanupClass_AnimatorOverrideController()
{
}
} // namespace

void RegisterClass_AnimatorOverrideController()
{
    // The base class has to be registered before a class can name it as its parent, and it may
    // already be there.
    if (!Object::IsClassIDRegistered(RuntimeAnimatorController::kClassID))
        RegisterClass_RuntimeAnimatorController();
    Object::RegisterClass(AnimatorOverrideController::kClassID, RuntimeAnimatorController::kClassID,
                          "AnimatorOverrideController", sizeof(AnimatorOverrideController),
                          CreateObjectOfClass<AnimatorOverrideController>, false);
}

void AddClassHook_AnimatorOverrideController()
{
    AddClassRegistrationHook(AnimatorOverrideController::kClassID, RegisterClass_AnimatorOverrideController,
                             InitializeClass_AnimatorOverrideController, nullptr,
                             CleanupClass_AnimatorOverrideController);
}
