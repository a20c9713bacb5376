// Posing a hierarchy as a clip would at one time, outside any playback (the native side of the
// game object's SampleAnimation), and finding the transform below an animator that best matches
// an avatar's skeleton. Transforms are matched by the CRC-32 of their names and paths: a path
// hash continues the parent's running register with "/" (not after the root, whose register is
// 0xFFFFFFFF) and the child's name, and is the register's complement. Main thread only; nothing
// is logged.
#pragma once

#include <cstdint>

class AnimationClip;
class Component;
class GameObject;
class Transform;
struct Skeleton;

/// The animator's one-shot sampling of a clip at an unwrapped time; true when it sampled.
typedef bool (*AnimatorClipSampler)(Component& animator, AnimationClip& clip, float time);
/// Installed by the animator; null (the default) leaves every game object to the legacy path.
void SetAnimatorClipSampler(AnimatorClipSampler sampler);

/// Samples every curve of the clip with two keys or more that binds below the game object, at
/// `time` folded into the clip's range by `wrapMode`; an object with an animator that sampled the
/// clip is left to it.
void SampleAnimation(GameObject& gameObject, AnimationClip& clip, float time, int wrapMode);

/// The register after the path separator (unless `parentRegister` is the root's) and `name`.
uint32_t AppendPathHash(uint32_t parentRegister, const char* name);
/// The first child of `transform`, searched cyclically from child `firstChild`, whose path hash
/// is `wantedHash`, with its register in `childRegister`; null when none is.
Transform* FindChildByPathHash(Transform& transform, uint32_t parentRegister, uint32_t wantedHash, uint32_t& childRegister,
                               int firstChild);
/// For every node after `parentNode` whose parent it is, 1 plus the count below the child of
/// `transform` at that node's path, when there is such a child.
int CountMatchedSkeletonNodes(Transform& transform, const Skeleton& skeleton, int parentNode, uint32_t parentRegister);
/// The pairs of a direct child of `transform` and a node whose name hash equals the child's.
int CountMatchedChildNames(Transform& transform, const Skeleton& skeleton, const uint32_t* nameHashes);

/// The transform at or below `root` that matches the skeleton best (by path hashes when
/// `matchByPath`, else by the names of its children), the first one met depth first on ties;
/// null when nothing matches.
Transform* FindSkeletonRoot(const Skeleton& skeleton, const uint32_t* nameHashes, Transform& root, bool matchByPath);
