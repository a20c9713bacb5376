// Creation of the records an animator evaluates with, around its avatar constant and its
// controller's constant and animation set: the output, the avatar workspace, the clip sampling
// memory, the controller's memory and workspace and the per-leaf slots. Which records exist
// depends on the avatar: humanoid (a human whose skeleton has nodes), or generic with or without a
// root-motion bone. Every create allocates only through the allocator it is given and, when an
// allocation fails, gives null keeping nothing; every destroy takes the same allocator, ignores
// null and frees in the reverse order of creation. Main thread, while the animator does not
// evaluate.
#pragma once

#include "Runtime/Animator/EvaluationRecords.h"

#include <cstdint>

struct AnimationSet;
struct AvatarConstant;
struct ControllerConstant;

AvatarEvalWorkspace* CreateAvatarEvalWorkspace(const AvatarConstant& avatar, plenwick::memory::Allocator& allocator);
void DestroyAvatarEvalWorkspace(AvatarEvalWorkspace* workspace, plenwick::memory::Allocator& allocator);

/// The values array is the caller's to fill.
AvatarEvalOutput* CreateAvatarEvalOutput(const AvatarConstant& avatar, bool hasTransformHierarchy,
                                         plenwick::memory::Allocator& allocator);
void DestroyAvatarEvalOutput(AvatarEvalOutput* output, plenwick::memory::Allocator& allocator);

/// One sampling memory per clip entry with a muscle clip, for the entry's curve count when
/// `useBoundCurveCount` is 1, else for all the clip's curves; and one sample buffer for them all.
AnimationSetMemory* CreateAnimationSetMemory(const AnimationSet& set, int32_t useBoundCurveCount,
                                             plenwick::memory::Allocator& allocator);
void DestroyAnimationSetMemory(AnimationSetMemory* memory, plenwick::memory::Allocator& allocator);

/// The state machines' memories, the layer weights at their defaults, the parameters at their
/// default values and per layer the blend source of an interrupted transition, for the animator's
/// value constant `values`.
ControllerMemory* CreateControllerMemory(const ControllerConstant& controller, const AvatarConstant& avatar,
                                         const AnimationSet& set, const ValueArrayConstant& values,
                                         plenwick::memory::Allocator& allocator);
void DestroyControllerMemory(ControllerMemory* memory, plenwick::memory::Allocator& allocator);

/// State-machine scratch and outputs, slots and playback entries for the set's maxClipSlots, the
/// layer result and the clip and layer masks for the animator's value constant `values`.
ControllerEvalWorkspace* CreateControllerEvalWorkspace(const ControllerConstant& controller,
                                                       const AvatarConstant& avatar, const AnimationSet& set,
                                                       const ValueArrayConstant& values,
                                                       plenwick::memory::Allocator& allocator);
void DestroyControllerEvalWorkspace(ControllerEvalWorkspace* workspace, plenwick::memory::Allocator& allocator);

/// The slot arrays: value arrays, motion records when `withMotion`, human poses when `humanoid`,
/// weights; every record pointer null for the caller to fill.
BlendNodeSlots* CreateBlendNodeSlots(uint32_t slotCount, bool withMotion, bool humanoid,
                                     plenwick::memory::Allocator& allocator);
/// Frees the arrays, not the records they point at.
void DestroyBlendNodeSlots(BlendNodeSlots* slots, plenwick::memory::Allocator& allocator);
