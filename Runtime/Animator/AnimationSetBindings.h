// The common value layout of all the clips a controller plays: one value slot per distinct
// animated property, varying transforms before those that hold one constant value in every clip,
// and the animation set that maps each clip's curves onto the slots. Built once per controller
// constant and clip list in the controller's allocator, read-only afterwards; main thread.
#pragma once

#include "Runtime/Animation/AnimationClipBindingConstant.h"
#include "Runtime/Animator/AnimationSet.h"
#include "Runtime/Core/Containers/dynamic_array.h"
#include "Runtime/Objects/PPtr.h"

#include <cstdint>
#include <vector>

class AnimationClip;

/// A controller's clips in the order its leaf clip indices refer to.
typedef std::vector<PPtr<AnimationClip>> AnimationClipList;

/// The kind of a transform key.
enum TransformBindingKind : uint32_t { kBindPosition = 1, kBindRotation = 2, kBindScale = 3 };

struct TransformBindingKey {
    uint32_t path = 0;
    uint32_t kind = 0;
};

struct AnimationSetBindings {
    uint32_t floatCount = 0;
    GenericBinding* floatKeys = nullptr;
    /// Object-reference keys.
    uint32_t intCount = 0;
    GenericBinding* intKeys = nullptr;
    /// The leading transform keys that vary in some clip; the others are constant in all.
    uint32_t varyingTransformCount = 0;
    uint32_t transformCount = 0;
    TransformBindingKey* transformKeys = nullptr;
    /// The values of the constant transform keys in key order: 3 per position or scale, 4 per
    /// rotation.
    uint32_t constantValueCount = 0;
    float* constantValues = nullptr;
    AnimationSet* animationSet = nullptr;
};

/// The map order of bindings: transforms (class 4) first, by kind then path hash; the others by
/// class ID, object-reference flag, custom type, path hash, script and attribute.
bool GenericBindingLess(const GenericBinding& a, const GenericBinding& b);

/// The bindings of the controller's clips, in list order; a reference that does not resolve, a
/// clip without muscle clip, and one whose bindings or curve table name curves the clip does not
/// have (logged) get an entry with a null muscle clip. Null, keeping nothing, when the allocator
/// fails.
AnimationSetBindings* BuildAnimationSetBindings(const ControllerConstant& controller,
                                                const AnimationClipList& clips,
                                                plenwick::memory::Allocator& allocator);
/// Frees the key and value arrays, the animation set and the record; null does nothing.
void DestroyAnimationSetBindings(AnimationSetBindings* bindings, plenwick::memory::Allocator& allocator);
