// What connects an animator's evaluation to the objects of its hierarchy: the walk that gives
// every transform its path hash, the transforms that receive the avatar skeleton's nodes (with a
// hierarchy) or the world poses of the few transforms an optimised hierarchy still exposes, the
// bound properties of the controller's curves with the value layout and defaults they give the
// evaluation, and the watching that drops a destroyed target from the records. Built, read and
// destroyed on the main thread; the records are read by the animator's jobs while it waits.
#pragma once

#include "Runtime/Animation/AnimationBindingCache.h"
#include "Runtime/Animator/EvaluationRecords.h"
#include "Runtime/Core/Containers/dynamic_array.h"

#include <cstdint>

class Transform;
struct AnimationSetBindings;
struct AvatarConstant;
struct ControllerConstant;

/// How CollectHierarchyPaths gives each transform its skeleton index: the avatar-skeleton node
/// whose identifier is the path hash, or the position of the path hash among the avatar's node
/// name hashes.
enum HierarchySkeletonMode { kSkeletonIndexByNode, kSkeletonIndexByName };

struct HierarchyPathEntry {
    /// The hash of the path below the root; the root's is 0.
    uint32_t pathHash = 0;
    Transform* transform = nullptr;
    /// -1 for none.
    int32_t skeletonIndex = -1;
};
typedef dynamic_array<HierarchyPathEntry> HierarchyPaths;

/// An exposed transform of an optimised hierarchy and the node whose world pose it takes.
struct ExposedTransform {
    Transform* transform = nullptr;
    int32_t skeletonIndex = -1;
    int32_t poseIndex = -1;
};

struct AvatarTransformBindings {
    /// The avatar skeleton's node count with a hierarchy, 0 without.
    uint32_t nodeCount = 0;
    /// Per node, the transform that receives it, or null.
    Transform** nodeTransforms = nullptr;
    /// What to notify after writing: position and rotation when a node is bound.
    uint32_t changedFlags = 0;
    uint32_t exposedCount = 0;
    ExposedTransform* exposedTransforms = nullptr;
};

struct AnimatorGenericBindings {
    /// With a hierarchy one per bound transform key; 0 without.
    uint32_t transformCount = 0;
    /// Kind 1 position, 2 rotation, 3 scale; the target is the transform or null.
    GenericBoundValue* transformBindings = nullptr;
    /// One per float key of the controller's clips, in key order.
    uint32_t floatCount = 0;
    GenericBoundValue* floatBindings = nullptr;
    /// One per object-reference key.
    uint32_t intCount = 0;
    GenericBoundValue* intBindings = nullptr;
    /// 3 for every bound position or rotation, 11 for every bound scale.
    uint32_t changedFlags = 0;
    AnimatorBindingSet* bindingSet = nullptr;
    /// The constant-pose optimisation dropped every constant transform key.
    uint8_t allConstantsSkipped = 0;
    /// The ordinal, among the bindings of its kind, of the binding of the root; -1 for none.
    int32_t rootPositionIndex = -1;
    int32_t rootRotationIndex = -1;
    int32_t rootScaleIndex = -1;
};

/// Appends the transform's entry (path hash ~runningRegister), then its descendants' depth first in
/// child order, each continuing the register with "/" (not below the root) and its name. The root
/// starts with the register 0xFFFFFFFF.
void CollectHierarchyPaths(Transform& transform, uint32_t runningRegister, HierarchyPaths& entries,
                           const AvatarConstant& avatar, HierarchySkeletonMode mode);

/// With a hierarchy: the transforms of the hierarchy that receive the human bones and their
/// ancestors in the avatar skeleton (a generic avatar binds none). Null when the allocator fails.
AvatarTransformBindings* BuildAvatarTransformBindings(Transform& root, const AvatarConstant& avatar,
                                                      plenwick::memory::Allocator& allocator);
/// Without a hierarchy: the direct children of the root that name an avatar node, each taking the
/// world pose of that node, or of its skinned mesh's root bone.
AvatarTransformBindings* BuildExposedTransformBindings(Transform& root, const AvatarConstant& avatar,
                                                       plenwick::memory::Allocator& allocator);
/// Stops watching the targets, then frees the record; null does nothing.
void DestroyAvatarTransformBindings(AvatarTransformBindings* bindings, plenwick::memory::Allocator& allocator);

/// The bound properties and transforms of the controller's curves below the root, the binding set
/// that sizes the animator's values, and its default values read from the scene. With the
/// optimisation allowed, trailing constant transform keys whose values the scene already holds
/// get neither a binding nor a value. Null when the allocator fails.
AnimatorGenericBindings* BuildAnimatorGenericBindings(const AnimationSetBindings& clipBindings, Transform& root,
                                                      const AvatarConstant& avatar,
                                                      const ControllerConstant& controller,
                                                      bool allowConstantOptimization,
                                                      plenwick::memory::Allocator& allocator,
                                                      bool hasTransformHierarchy);
/// Stops watching the targets, then frees the bindings and the binding set; null does nothing.
void DestroyAnimatorGenericBindings(AnimatorGenericBindings* bindings, plenwick::memory::Allocator& allocator);

/// Each node's translation, rotation and scale into the value slots the map gives it.
void CopyPoseToValueArray(const Skeleton& skeleton, const SkeletonPose& pose, const SkeletonNodeValueMap& map,
                          ValueArray& values);
