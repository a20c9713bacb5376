// Everything an animator builds for its current avatar and controller, or for a one-shot sampling:
// the avatar's constant (a default generic one when there is no avatar), the evaluation records,
// the controller's constant and animation-set bindings, the clips' sampling memory and the
// bindings to the hierarchy; with the two steps that build it and the release. Main thread, while
// no job of the animator runs.
#pragma once

#include "Runtime/Animator/AnimatorBindings.h"
#include "Runtime/Animator/EvaluationRecords.h"
#include "Runtime/Transfer/RecordAllocator.h"

struct AnimationSetBindings;
struct AvatarConstant;
struct ControllerConstant;
class Transform;

struct AnimatorEvaluationSet {
    const AvatarConstant* m_AvatarConstant = nullptr;
    AvatarEvalInput* m_AvatarInput = nullptr;
    AvatarEvalOutput* m_AvatarOutput = nullptr;
    AvatarEvalMemory* m_AvatarMemory = nullptr;
    AvatarEvalWorkspace* m_AvatarWorkspace = nullptr;
    const ControllerConstant* m_ControllerConstant = nullptr;
    AnimationSetMemory* m_ClipMemory = nullptr;
    AnimatorGenericBindings* m_GenericBindings = nullptr;
    AvatarTransformBindings* m_TransformBindings = nullptr;
    const AnimationSetBindings* m_AnimationSetBindings = nullptr;
    /// The set built m_AvatarConstant itself and destroys it.
    bool m_OwnsAvatarConstant = false;
    /// Some clip of the bound controller has events. A clip that gains or loses events, or goes,
    /// tells its controller's animators, which release the set.
    bool m_ClipsHaveEvents = false;

    /// A controller is bound: the avatar memory points at its memory.
    bool IsBound() const { return m_AvatarMemory != nullptr && m_AvatarMemory->m_ControllerMemory.Get() != nullptr; }
    /// The controller workspace of a bound set, else null.
    ControllerEvalWorkspace* GetControllerWorkspace() const
    {
        return m_AvatarWorkspace != nullptr ? m_AvatarWorkspace->controllerWorkspace : nullptr;
    }
};

/// The avatar part of the set for the animator's transform: the constant (a default one, owned,
/// for null), memory, input, workspace and output, the transforms bound to the avatar skeleton
/// below the binding root (the transform matching the skeleton's root, or the animator's own), and
/// the avatar's root at the transform's world pose. The binding root in `bindingRoot`. False when
/// an allocation failed; what was made stays in the set for its release.
bool BindAvatar(const AvatarConstant* constant, Transform& transform, bool hasTransformHierarchy,
                plenwick::memory::Allocator& allocator, AnimatorEvaluationSet& set, Transform*& bindingRoot);
/// The controller part: the constant and bindings, the generic bindings below the binding root,
/// the controller's memory (from here on the set is bound), the clips' sampling memory, the
/// controller workspace, the output values and one zeroed state request per layer. False when an
/// allocation failed; the set is then not bound.
bool BindController(const ControllerConstant& controller, const AnimationSetBindings& bindings, Transform& bindingRoot,
                    bool hasTransformHierarchy, bool allowConstantOptimization,
                    plenwick::memory::Allocator& allocator, AnimatorEvaluationSet& set);
/// Destroys every record of the set with the allocator that made them and empties it.
void ReleaseEvaluationSet(AnimatorEvaluationSet& set, plenwick::memory::Allocator& allocator);
