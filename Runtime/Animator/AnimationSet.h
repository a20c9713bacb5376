// The animation set of a controller: the common value layout of all the clips a controller plays
// and, per clip, the map from those values to the clip's curves, with the per-layer masks and the
// parameters clip curves drive. Created here with empty arrays and the sizes of the blending
// buffers; the bindings of the clips fill it. Records of the controller's allocator; main thread.
#pragma once

#include "Runtime/AnimatorCore/BlendTree.h"
#include "Runtime/AnimatorCore/ValueArray.h"
#include "Runtime/Core/Containers/dynamic_array.h"
#include "Runtime/Objects/PPtrTransfer.h"
#include "Runtime/Transfer/RecordAllocator.h"

#include <cstdint>

struct ClipMuscleConstant;
struct ControllerConstant;

/// The value map of one clip.
struct AnimationSetClip {
    /// Null for a clip that is missing or has no muscle clip.
    const ClipMuscleConstant* muscleClip = nullptr;
    /// The clip's index in the controller's clip list, -1 until bound.
    int32_t listIndex = -1;
    /// How many of the clip's curves the evaluation needs.
    uint32_t curveCount = 0;
    /// Per value slot of each type, the clip curve that animates it or -1.
    int16_t* positionMap = nullptr;
    int16_t* rotationMap = nullptr;
    int16_t* scaleMap = nullptr;
    int16_t* floatMap = nullptr;
    int16_t* objectReferenceMap = nullptr;
    /// The objects the clip's object-reference curves take.
    const dynamic_array<PPtr<Object>>* pptrCurveMapping = nullptr;
};

struct AnimationSet {
    /// Clip evaluations the controller may need at once: twice the most leaves any of its blend
    /// trees can have active at once, and 2 when that is 0.
    uint32_t maxClipSlots = 0;
    uint32_t layerCount = 0;
    uint32_t clipCount = 0;
    uint32_t parameterCount = 0;
    /// Float index of the gravity-weight value, -1 for none.
    int32_t gravityWeightIndex = -1;
    int32_t objectTableStride = -1;
    /// One per clip of the controller's list.
    AnimationSetClip* clipBindings = nullptr;
    /// Per controller parameter, the float value that animates it or -1.
    int32_t* parameterValueIndices = nullptr;
    /// Per layer, the values it may write (null until built).
    ValueMask** layerMasks = nullptr;
    ValueArrayConstant* valueConstant = nullptr;
};

/// The set for the controller's layers and parameters and `clipCount` clips, with unbound clip
/// entries, parameter indices of -1, null layer masks and maxClipSlots from the blend trees of
/// every state of every layer's state machine. Null, keeping nothing, when the allocator fails.
AnimationSet* CreateAnimationSet(const ControllerConstant& controller, uint32_t clipCount,
                                 plenwick::memory::Allocator& allocator);
/// Destroys the layer masks, the value maps of every clip entry, the entries, the parameter
/// indices, the mask array and the value constant, then the record; null does nothing.
void DestroyAnimationSet(AnimationSet* set, plenwick::memory::Allocator& allocator);

/// The blend-tree clip lengths by leaf index, from the set's clip entries: a muscle clip's stop
/// minus start time, 0 for an entry without. `lengths` holds the set's clip count.
BlendTreeContext FillBlendTreeContext(const AnimationSet& set, float* lengths);
